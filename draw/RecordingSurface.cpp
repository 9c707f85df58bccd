#include "draw/RecordingSurface.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>
#include <utility>

#include "draw/ShiftJis.h"

namespace morvant {
namespace {

std::string_view styleName(PenStyle style) {
    switch (style) {
        case PenStyle::Solid: return "solid";
        case PenStyle::Dash: return "dash";
        case PenStyle::Dot: return "dot";
        case PenStyle::DashDot: return "dashdot";
    }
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

// The writers below put their text at `p` and return where it ends; the
// caller has made room for it.

template <size_t N>
char* put(char* p, const char (&literal)[N]) {
    std::memcpy(p, literal, N - 1);
    return p + N - 1;
}

char* put(char* p, std::string_view s) {
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Decimal, as std::to_chars writes it; the coordinates of a picture mostly
// have up to four digits.
[[gnu::always_inline]] inline char* putInt(char* p, int v) {
    unsigned u = static_cast<unsigned>(v);
    if (v < 0) {
        *p++ = '-';
        u = 0u - u;
    }
    if (u < 10) {
        *p = static_cast<char>('0' + u);
        return p + 1;
    }
    if (u < 100) {
        std::memcpy(p, kPairs + 2 * u, 2);
        return p + 2;
    }
    if (u < 1000) {
        *p = static_cast<char>('0' + u / 100);
        std::memcpy(p + 1, kPairs + 2 * (u % 100), 2);
        return p + 3;
    }
    if (u < 10000) {
        std::memcpy(p, kPairs + 2 * (u / 100), 2);
        std::memcpy(p + 2, kPairs + 2 * (u % 100), 2);
        return p + 4;
    }
    return std::to_chars(p, p + 10, u).ptr;
}

[[gnu::always_inline]] inline char* putPoint(char* p, Point at) {
    *p++ = '[';
    p = putInt(p, at.x);
    *p++ = ',';
    p = putInt(p, at.y);
    *p++ = ']';
    return p;
}

// `{"op":"<op>","from":[x,y],"to":[x,y]`, the start of a line, box or clip.
template <size_t N>
[[gnu::always_inline]] inline char* putSpan(char* p, const char (&opStart)[N], Point from, Point to) {
    p = put(p, opStart);
    p = put(p, ",\"from\":");
    p = putPoint(p, from);
    p = put(p, ",\"to\":");
    return putPoint(p, to);
}

char* putColour(char* p, Colour c) {
    static constexpr char kHex[] = "0123456789abcdef";
    p[0] = '"';
    p[1] = '#';
    for (int i = 0; i < 6; ++i) p[2 + i] = kHex[(c >> (20 - 4 * i)) & 15];
    p[8] = '"';
    return p + 9;
}

}  // namespace

// Buffers of surfaces gone, for the thread's next ones.
struct SpareBuffer {
    std::unique_ptr<char[]> buffer;
    size_t capacity = 0;
};
thread_local SpareBuffer spareBuffer;

RecordingSurface::~RecordingSurface() {
    if (capacity_ > spareBuffer.capacity) spareBuffer = {std::move(buffer_), capacity_};
}

const std::string& RecordingSurface::text() const {
    if (!textCurrent_) {
        text_.assign(buffer_.get(), used_);
        textCurrent_ = true;
    }
    return text_;
}

std::vector<std::string> RecordingSurface::lines() const {
    const std::string& all = text();
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end = all.find('\n'); end != std::string::npos; end = all.find('\n', start)) {
        out.emplace_back(all, start, end - start);
        start = end + 1;
    }
    return out;
}

char* RecordingSurface::room(size_t bytes) {
    if (capacity_ - used_ < bytes) {
        // Room for a whole pass at once; its pages cost nothing until written.
        const size_t wanted = std::max({used_ + bytes, 2 * capacity_, size_t{4} << 20});
        if (buffer_ == nullptr && spareBuffer.capacity >= wanted) {
            buffer_ = std::move(spareBuffer.buffer);
            capacity_ = std::exchange(spareBuffer.capacity, 0);
        } else {
            std::unique_ptr<char[]> larger = std::make_unique_for_overwrite<char[]>(wanted);
            if (used_ > 0) std::memcpy(larger.get(), buffer_.get(), used_);
            buffer_ = std::move(larger);
            capacity_ = wanted;
        }
    }
    return buffer_.get() + used_;
}

void RecordingSurface::append(std::string_view s) { commit(put(room(s.size()), s)); }

std::string_view RecordingSurface::penTail() {
    if (tailSize_ == 0 || !(pen_ == tailPen_)) {
        char* p = tail_;
        p = put(p, ",\"colour\":");
        p = putColour(p, pen_.colour);
        p = put(p, ",\"width\":");
        p = putInt(p, pen_.width);
        p = put(p, ",\"style\":\"");
        p = put(p, styleName(pen_.style));
        p = put(p, "\"}\n");
        tailSize_ = static_cast<size_t>(p - tail_);
        tailPen_ = pen_;
    }
    return {tail_, tailSize_};
}

const std::string& RecordingSurface::jsonText(std::string_view sjis) {
    auto found = texts_.find(sjis);
    if (found != texts_.end()) return found->second;
    if (texts_.size() >= 4096) texts_.clear();  // a program's texts are few; anything else is not kept
    std::string json;
    appendJsonString(json, sjisToUtf8(sjis));
    return texts_.emplace(std::string(sjis), std::move(json)).first->second;
}

void RecordingSurface::setMapping(int windowW, int windowH, int viewportW, int viewportH) {
    char* p = lineRoom();
    p = put(p, "{\"op\":\"mapping\",\"window\":");
    p = putPoint(p, {windowW, windowH});
    p = put(p, ",\"viewport\":");
    p = putPoint(p, {viewportW, viewportH});
    p = put(p, "}\n");
    commit(p);
}

Pen RecordingSurface::selectPen(const Pen& pen) {
    Pen old = pen_;
    pen_ = pen;
    return old;
}

Brush RecordingSurface::selectBrush(const Brush& brush) {
    Brush old = brush_;
    brush_ = brush;
    return old;
}

Font RecordingSurface::selectFont(const Font& font) {
    Font old = font_;
    font_ = font;
    return old;
}

void RecordingSurface::lineTo(Point to) {
    line(position_, to);
    position_ = to;
}

void RecordingSurface::line(Point from, Point to) {
    const std::string_view tail = penTail();
    char* p = lineRoom();
    p = putSpan(p, "{\"op\":\"line\"", from, to);
    // The whole tail buffer in one fixed-size copy: the line's room holds it.
    static_assert(sizeof tail_ + 80 <= kLineRoom);
    std::memcpy(p, tail_, sizeof tail_);
    commit(p + tail.size());
}

void RecordingSurface::setPixel(Point at, Colour colour) {
    if (pixelTailSize_ == 0 || colour != pixelTailColour_) {
        char* t = put(pixelTail_, ",\"colour\":");
        t = putColour(t, colour);
        t = put(t, "}\n");
        pixelTailSize_ = static_cast<size_t>(t - pixelTail_);
        pixelTailColour_ = colour;
    }
    char* p = lineRoom();
    p = put(p, "{\"op\":\"pixel\",\"at\":");
    p = putPoint(p, at);
    std::memcpy(p, pixelTail_, sizeof pixelTail_);
    commit(p + pixelTailSize_);
}

void RecordingSurface::rectangle(Point from, Point to) {
    char* p = lineRoom();
    p = putSpan(p, "{\"op\":\"rect\"", from, to);
    p = put(p, ",\"colour\":");
    p = putColour(p, brush_.colour);
    commit(put(p, "}\n"));
}

void RecordingSurface::textOut(Point at, std::string_view sjis) {
    const std::string& json = jsonText(sjis);
    char* p = room(json.size() + kLineRoom);
    p = put(p, "{\"op\":\"text\",\"at\":");
    p = putPoint(p, at);
    p = put(p, ",\"text\":");
    p = put(p, json);
    p = put(p, ",\"height\":");
    p = putInt(p, font_.height);
    p = put(p, ",\"width\":");
    p = putInt(p, font_.width);
    p = put(p, ",\"angle\":");
    p = putInt(p, font_.angle / 10);
    p = put(p, ",\"colour\":");
    p = putColour(p, textColour_);
    commit(align_ == TextAlign::TopLeft ? put(p, ",\"align\":\"top-left\"}\n") : put(p, ",\"align\":\"baseline\"}\n"));
}

void RecordingSurface::selectClipRect(Point from, Point to) {
    char* p = lineRoom();
    static_assert(sizeof(FormattedClip::text) <= kLineRoom);
    for (const FormattedClip& known : clips_) {
        if (known.size != 0 && known.from == from && known.to == to) {
            std::memcpy(p, known.text, sizeof known.text);
            commit(p + known.size);
            return;
        }
    }
    char* end = put(putSpan(p, "{\"op\":\"clip\"", from, to), "}\n");
    FormattedClip& entry = clips_[nextClip_];
    nextClip_ = (nextClip_ + 1) % std::size(clips_);
    entry.from = from;
    entry.to = to;
    entry.size = static_cast<size_t>(end - p);
    std::memcpy(entry.text, p, sizeof entry.text);
    commit(end);
}

void HeadlessWindow::beep() {
    ++beeps_;
    if (recorder_ != nullptr) recorder_->recordBeep();
}

void HeadlessWindow::flashCaption() {
    ++flashes_;
    if (recorder_ != nullptr) recorder_->recordFlash();
}

}  // namespace morvant
