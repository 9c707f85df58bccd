#include "draw/RecordingSurface.h"

#include <cstdio>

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

std::string colourText(Colour c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%06x", static_cast<unsigned>(c & 0xffffff));
    return buffer;
}

std::string pointText(Point p) { return "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "]"; }

std::string jsonString(std::string_view utf8) {
    std::string out = "\"";
    for (char ch : utf8) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

}  // namespace

std::string RecordingSurface::text() const {
    std::string out;
    for (const std::string& line : lines_) {
        out += line;
        out += '\n';
    }
    return out;
}

void RecordingSurface::setMapping(int windowW, int windowH, int viewportW, int viewportH) {
    lines_.push_back("{\"op\":\"mapping\",\"window\":" + pointText({windowW, windowH}) +
                     ",\"viewport\":" + pointText({viewportW, viewportH}) + "}");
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
    lines_.push_back("{\"op\":\"line\",\"from\":" + pointText(from) + ",\"to\":" + pointText(to) +
                     ",\"colour\":\"" + colourText(pen_.colour) + "\",\"width\":" + std::to_string(pen_.width) +
                     ",\"style\":\"" + styleName(pen_.style) + "\"}");
}

void RecordingSurface::setPixel(Point at, Colour colour) {
    lines_.push_back("{\"op\":\"pixel\",\"at\":" + pointText(at) + ",\"colour\":\"" + colourText(colour) + "\"}");
}

void RecordingSurface::rectangle(Point from, Point to) {
    lines_.push_back("{\"op\":\"rect\",\"from\":" + pointText(from) + ",\"to\":" + pointText(to) +
                     ",\"colour\":\"" + colourText(brush_.colour) + "\"}");
}

void RecordingSurface::textOut(Point at, std::string_view sjis) {
    lines_.push_back("{\"op\":\"text\",\"at\":" + pointText(at) + ",\"text\":" + jsonString(sjisToUtf8(sjis)) +
                     ",\"height\":" + std::to_string(font_.height) + ",\"width\":" + std::to_string(font_.width) +
                     ",\"angle\":" + std::to_string(font_.angle / 10) + ",\"colour\":\"" + colourText(textColour_) +
                     "\",\"align\":\"" + (align_ == TextAlign::TopLeft ? "top-left" : "baseline") + "\"}");
}

void RecordingSurface::selectClipRect(Point from, Point to) {
    lines_.push_back("{\"op\":\"clip\",\"from\":" + pointText(from) + ",\"to\":" + pointText(to) + "}");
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
