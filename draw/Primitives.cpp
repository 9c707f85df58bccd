#include "draw/Primitives.h"

#include <cmath>
#include <cstdlib>

#include "shell/DisplayState.h"

namespace morvant {
namespace {

int truncToInt(double v) {
    if (!(v > -2147483648.0)) return v != v ? 0 : -2147483647 - 1;
    if (v >= 2147483647.0) return 2147483647;
    return static_cast<int>(v);
}

Point device(int x, int y) { return {toDeviceX(x), toDeviceY(y)}; }

Colour slotColour(int slot) { return displayState.colours[slot & 15]; }

// Selects an object for the length of one primitive and puts the old one back.
class PenScope {
public:
    PenScope(Surface& s, const Pen& pen) : surface_(s), old_(s.selectPen(pen)) {}
    ~PenScope() { surface_.selectPen(old_); }

private:
    Surface& surface_;
    Pen old_;
};

class RopScope {
public:
    RopScope(Surface& s, int rop) : surface_(s), old_(s.rasterOp()) { s.setRasterOp(rop); }
    ~RopScope() { surface_.setRasterOp(old_); }

private:
    Surface& surface_;
    int old_;
};

}  // namespace

// The screen's scale is exactly 1, which leaves every coordinate as it is.
int toDeviceX(int x) { return displayState.printScaleX == 1.0 ? x : truncToInt(x * displayState.printScaleX); }
int toDeviceY(int y) { return displayState.printScaleY == 1.0 ? y : truncToInt(y * displayState.printScaleY); }

void moveTo(int x, int y) { displayState.dc->moveTo(device(x, y)); }

void lineDot(int x, int y, int colour, int width, PenStyle style, int rop) {
    Surface& s = *displayState.dc;
    RopScope ropScope(s, rop);
    PenScope penScope(s, Pen{style, width, slotColour(colour)});
    Point end = device(x, y);
    s.lineTo(end);
    s.setPixel(end, slotColour(colour));
}

void moveLineDot(int x, int y, int colour, int width, int rop) {
    moveTo(x, y);
    lineDot(x, y, colour, width, PenStyle::Solid, rop);
}

void segment(int x1, int y1, int x2, int y2, int colour, int width, PenStyle style, int rop) {
    Surface& s = *displayState.dc;
    PenScope penScope(s, Pen{style, width, slotColour(colour)});
    RopScope ropScope(s, rop);
    Point end = device(x2, y2);
    s.line(device(x1, y1), end);
    s.setPixel(end, slotColour(colour));
}

void penSegment(int x1, int y1, int x2, int y2, int colour, int width, PenStyle style) {
    segment(x1, y1, x2, y2, colour, width, style, kCopyPen);
}

void filledBox(int x1, int y1, int x2, int y2, int colour) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    Surface& s = *displayState.dc;
    PenScope penScope(s, Pen{PenStyle::Solid, 1, slotColour(colour)});
    Brush oldBrush = s.selectBrush(Brush{slotColour(colour)});
    {
        RopScope ropScope(s, kCopyPen);
        s.rectangle(device(x1, y1), device(x2 + 1, y2 + 1));
    }
    s.selectBrush(oldBrush);
}

void drawText(int x, int y, std::string_view sjis, double widthFactor, double heightFactor, int colour,
              int direction) {
    Surface& s = *displayState.dc;
    Font font{truncToInt(16.0 * heightFactor * displayState.printScaleY),
              truncToInt(8.0 * widthFactor * displayState.printScaleX), direction == 0 ? 0 : 900};
    Font oldFont = s.selectFont(font);
    s.setTransparentBackground();
    s.setTextColour(slotColour(colour));
    s.setTextAlign(direction == 0 ? TextAlign::TopLeft : TextAlign::Baseline);
    s.textOut(device(x, y), sjis);
    s.selectFont(oldFont);
}

void alertUser() {
    WindowLink* window = displayState.mainWindow;
    if (window == nullptr) return;
    window->beep();
    for (int i = 0; i < 100; ++i) window->flashCaption();
}

void dottedLine(int x1, int y1, int x2, int y2, int colour, int width, int pattern) {
    int dx = x2 - x1;
    int dy = y2 - y1;
    int n = std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy);
    // Only the steps whose pattern bit is set draw, so only they are visited:
    // the pattern's set bits, in order, in every run of 16 steps.
    int setSteps[16];
    int setCount = 0;
    for (int k = 0; k < 16; ++k)
        if ((pattern & (0x8000 >> k)) != 0) setSteps[setCount++] = k;
    for (long long run = 0; run <= n; run += 16) {
        for (int j = 0; j < setCount; ++j) {
            const long long i = run + setSteps[j];
            if (i > n) return;
            // A line whose ends coincide is the single point at its start.
            double t = n == 0 ? 0.0 : static_cast<double>(i) / n;
            int px = truncToInt(x1 + t * dx);
            int py = truncToInt(y1 + t * dy);
            moveLineDot(px, py, colour, width, kCopyPen);
        }
    }
}

}  // namespace morvant
