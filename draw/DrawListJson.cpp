/*
 * Serialises draw operations as JSON lines through small writers that advance a pointer in stack
 * buffers. appendLine picks the writer for each operation. Text goes through appendText, because
 * its string length has no bound. Every other operation goes through LineWriter's fixed buffer.
 * writeDrawList joins the lines with newlines.
 */
#include "draw/DrawListJson.h"

#include <charconv>
#include <cstring>

namespace morvant {
namespace {

// The writers below put their text at `p` and return where it ends; the
// caller has made room for it.

template <size_t N>
char* put(char* p, const char (&literal)[N]) {
    // N - 1 drops the literal's terminating NUL.
    std::memcpy(p, literal, N - 1);
    return p + N - 1;
}

char* put(char* p, std::string_view s) {
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

// Decimal, as std::to_chars writes it.
char* putInt(char* p, int v) { return std::to_chars(p, p + 12, v).ptr; }

char* putPoint(char* p, Point at) {
    *p++ = '[';
    // putInt is given 12 chars of room, enough for any 32-bit int with its sign.
    p = putInt(p, at.x);
    *p++ = ',';
    p = putInt(p, at.y);
    *p++ = ']';
    return p;
}

// `{"op":"<op>","from":[x,y],"to":[x,y]`, the start of a line, box or clip.
template <size_t N>
char* putSpan(char* p, const char (&opStart)[N], Point from, Point to) {
    p = put(p, opStart);
    p = put(p, ",\"from\":");
    p = putPoint(p, from);
    p = put(p, ",\"to\":");
    return putPoint(p, to);
}

char* putColour(char* p, Colour c) {
    static constexpr char kHex[] = "0123456789abcdef";
    // The colour is written with a leading comma, so it always follows another field.
    p = put(p, ",\"colour\":\"#");
    // Nibbles are taken from the highest of the low 24 bits down: 0x0077bb writes 0, 0, 7, 7, b,
    // b, and bits above 24 are ignored.
    for (int i = 0; i < 6; ++i) *p++ = kHex[(c >> (20 - 4 * i)) & 15];
    *p++ = '"';
    return p;
}

std::string_view styleName(PenStyle style) {
    switch (style) {
        case PenStyle::Solid: return "solid";
        case PenStyle::Dash: return "dash";
        case PenStyle::Dot: return "dot";
        case PenStyle::DashDot: return "dashdot";
    }
    // A value outside the four named styles is written as solid.
    return "solid";
}

void appendJsonString(std::string& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char ch : utf8) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    out += '"';
}

// Room for any line but a text's.
constexpr size_t kLineRoom = 192;

// Every operation but text fits a fixed buffer.
struct LineWriter {
    // The buffer is sized for any line but a text's, so no line allocates on its own.
    char buffer[kLineRoom];
    char* p = buffer;

    void operator()(const MappingOp& op) {
        p = put(p, "{\"op\":\"mapping\",\"window\":");
        p = putPoint(p, op.window);
        p = put(p, ",\"viewport\":");
        p = putPoint(p, op.viewport);
        p = put(p, "}");
    }
    void operator()(const LineOp& op) {
        p = putSpan(p, "{\"op\":\"line\"", op.from, op.to);
        p = putColour(p, op.colour);
        p = put(p, ",\"width\":");
        p = putInt(p, op.width);
        p = put(p, ",\"style\":\"");
        p = put(p, styleName(op.style));
        p = put(p, "\"}");
    }
    void operator()(const PixelOp& op) {
        p = put(p, "{\"op\":\"pixel\",\"at\":");
        p = putPoint(p, op.at);
        p = putColour(p, op.colour);
        p = put(p, "}");
    }
    void operator()(const RectOp& op) {
        p = putSpan(p, "{\"op\":\"rect\"", op.from, op.to);
        p = putColour(p, op.colour);
        p = put(p, "}");
    }
    void operator()(const ClipOp& op) { p = put(putSpan(p, "{\"op\":\"clip\"", op.from, op.to), "}"); }
    void operator()(const BeepOp&) { p = put(p, "{\"op\":\"beep\"}"); }
    void operator()(const FlashOp&) { p = put(p, "{\"op\":\"flash\"}"); }
    // This is not reached through appendLine, which sends text to appendText before visiting.
    void operator()(const TextOp&) {}  // written by appendText
    std::string_view text() const { return {buffer, static_cast<size_t>(p - buffer)}; }
};

void appendText(std::string& out, const TextOp& op) {
    char head[kLineRoom];
    char* p = put(head, "{\"op\":\"text\",\"at\":");
    p = putPoint(p, op.at);
    p = put(p, ",\"text\":");
    // The head is flushed before the text, whose escaped length has no fixed bound.
    out.append(head, p);
    appendJsonString(out, op.text);
    char tail[kLineRoom];
    p = put(tail, ",\"height\":");
    p = putInt(p, op.height);
    p = put(p, ",\"width\":");
    p = putInt(p, op.width);
    p = put(p, ",\"angle\":");
    p = putInt(p, op.angle);
    p = putColour(p, op.colour);
    // Any alignment other than TopLeft is written as baseline.
    p = op.align == TextAlign::TopLeft ? put(p, ",\"align\":\"top-left\"}") : put(p, ",\"align\":\"baseline\"}");
    out.append(tail, p);
}

void appendLine(std::string& out, const DrawOp& op) {
    if (const TextOp* text = std::get_if<TextOp>(&op)) {
        appendText(out, *text);
        return;
    }
    LineWriter writer;
    std::visit(writer, op);
    out += writer.text();
}

}  // namespace

void writeDrawList(std::string& out, std::span<const DrawOp> ops) {
    // The reservation guesses 96 bytes per line; longer output still grows the string as needed.
    out.reserve(out.size() + 96 * ops.size());
    for (const DrawOp& op : ops) {
        appendLine(out, op);
        out += '\n';
    }
}

std::string drawListText(std::span<const DrawOp> ops) {
    std::string out;
    writeDrawList(out, ops);
    return out;
}

std::string drawOpLine(const DrawOp& op) {
    std::string out;
    // This gives the same line writeDrawList writes, without the trailing newline.
    appendLine(out, op);
    return out;
}

}  // namespace morvant
