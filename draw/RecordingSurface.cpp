#include "draw/RecordingSurface.h"

#include <charconv>

#include "draw/ShiftJis.h"

namespace morvant {
namespace {

const char* styleName(PenStyle style) {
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

}  // namespace

std::vector<std::string> RecordingSurface::lines() const {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end = text_.find('\n'); end != std::string::npos; end = text_.find('\n', start)) {
        out.emplace_back(text_, start, end - start);
        start = end + 1;
    }
    return out;
}

void RecordingSurface::appendInt(int v) {
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    text_.append(buffer, result.ptr);
}

void RecordingSurface::appendPoint(Point p) {
    text_ += '[';
    appendInt(p.x);
    text_ += ',';
    appendInt(p.y);
    text_ += ']';
}

void RecordingSurface::appendColour(Colour c) {
    static constexpr char kHex[] = "0123456789abcdef";
    char buffer[9] = {'"', '#'};
    for (int i = 0; i < 6; ++i) buffer[2 + i] = kHex[(c >> (20 - 4 * i)) & 15];
    buffer[8] = '"';
    text_.append(buffer, sizeof buffer);
}

void RecordingSurface::setMapping(int windowW, int windowH, int viewportW, int viewportH) {
    text_ += "{\"op\":\"mapping\",\"window\":";
    appendPoint({windowW, windowH});
    text_ += ",\"viewport\":";
    appendPoint({viewportW, viewportH});
    text_ += "}\n";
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
    text_ += "{\"op\":\"line\",\"from\":";
    appendPoint(from);
    text_ += ",\"to\":";
    appendPoint(to);
    text_ += ",\"colour\":";
    appendColour(pen_.colour);
    text_ += ",\"width\":";
    appendInt(pen_.width);
    text_ += ",\"style\":\"";
    text_ += styleName(pen_.style);
    text_ += "\"}\n";
}

void RecordingSurface::setPixel(Point at, Colour colour) {
    text_ += "{\"op\":\"pixel\",\"at\":";
    appendPoint(at);
    text_ += ",\"colour\":";
    appendColour(colour);
    text_ += "}\n";
}

void RecordingSurface::rectangle(Point from, Point to) {
    text_ += "{\"op\":\"rect\",\"from\":";
    appendPoint(from);
    text_ += ",\"to\":";
    appendPoint(to);
    text_ += ",\"colour\":";
    appendColour(brush_.colour);
    text_ += "}\n";
}

void RecordingSurface::textOut(Point at, std::string_view sjis) {
    text_ += "{\"op\":\"text\",\"at\":";
    appendPoint(at);
    text_ += ",\"text\":";
    appendJsonString(text_, sjisToUtf8(sjis));
    text_ += ",\"height\":";
    appendInt(font_.height);
    text_ += ",\"width\":";
    appendInt(font_.width);
    text_ += ",\"angle\":";
    appendInt(font_.angle / 10);
    text_ += ",\"colour\":";
    appendColour(textColour_);
    text_ += align_ == TextAlign::TopLeft ? ",\"align\":\"top-left\"}\n" : ",\"align\":\"baseline\"}\n";
}

void RecordingSurface::selectClipRect(Point from, Point to) {
    text_ += "{\"op\":\"clip\",\"from\":";
    appendPoint(from);
    text_ += ",\"to\":";
    appendPoint(to);
    text_ += "}\n";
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
