#include "draw/Primitives.h"

#include <cmath>
#include <cstdlib>


namespace morvant {
namespace {

int truncToInt(double v) {
    if (!(v > -2147483648.0)) return v != v ? 0 : -2147483647 - 1;
    if (v >= 2147483647.0) return 2147483647;
    return static_cast<int>(v);
}

Point device(const DrawContext& dc, int x, int y) { return {toDeviceX(dc, x), toDeviceY(dc, y)}; }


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
    RopScope(Surface& s, RasterOp rop) : surface_(s), old_(s.rasterOp()) { s.setRasterOp(rop); }
    ~RopScope() { surface_.setRasterOp(old_); }

private:
    Surface& surface_;
    RasterOp old_;
};

}  // namespace

// The screen's scale is exactly 1, which leaves every coordinate as it is.
int toDeviceX(const DrawContext& dc, int x) { return dc.printScaleX == 1.0 ? x : truncToInt(x * dc.printScaleX); }
int toDeviceY(const DrawContext& dc, int y) { return dc.printScaleY == 1.0 ? y : truncToInt(y * dc.printScaleY); }

void moveTo(const DrawContext& dc, int x, int y) { dc.surface.moveTo(device(dc, x, y)); }

void lineDot(const DrawContext& dc, int x, int y, ColourSlot colour, int width, PenStyle style, RasterOp rop) {
    Surface& s = dc.surface;
    RopScope ropScope(s, rop);
    PenScope penScope(s, Pen{style, width, dc.palette[colour]});
    Point end = device(dc, x, y);
    s.lineTo(end);
    s.setPixel(end, dc.palette[colour]);
}

void moveLineDot(const DrawContext& dc, int x, int y, ColourSlot colour, int width, RasterOp rop) {
    moveTo(dc, x, y);
    lineDot(dc, x, y, colour, width, PenStyle::Solid, rop);
}

void segment(const DrawContext& dc, int x1, int y1, int x2, int y2, ColourSlot colour, int width, PenStyle style,
             RasterOp rop) {
    Surface& s = dc.surface;
    PenScope penScope(s, Pen{style, width, dc.palette[colour]});
    RopScope ropScope(s, rop);
    Point end = device(dc, x2, y2);
    s.line(device(dc, x1, y1), end);
    s.setPixel(end, dc.palette[colour]);
}

void penSegment(const DrawContext& dc, int x1, int y1, int x2, int y2, ColourSlot colour, int width, PenStyle style) {
    segment(dc, x1, y1, x2, y2, colour, width, style, kCopyPen);
}

void filledBox(const DrawContext& dc, int x1, int y1, int x2, int y2, ColourSlot colour) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    Surface& s = dc.surface;
    PenScope penScope(s, Pen{PenStyle::Solid, 1, dc.palette[colour]});
    Brush oldBrush = s.selectBrush(Brush{dc.palette[colour]});
    {
        RopScope ropScope(s, kCopyPen);
        s.rectangle(device(dc, x1, y1), device(dc, x2 + 1, y2 + 1));
    }
    s.selectBrush(oldBrush);
}

namespace {

// The anchor of a text drawn `scale` times larger about the centre of the box
// it has at its own size: a cell `cellWidth` wide a byte and `cellHeight`
// high at either size (as the font gets them, in whole units), running right
// from its top left (direction 0) or up from its baseline (direction 1, the
// glyphs left of it).
Point scaledTextAnchor(int x, int y, size_t bytes, Point ownCell, Point scaledCell, int direction) {
    const double length = static_cast<double>(bytes) * (scaledCell.x - ownCell.x) / 2.0;
    const double thickness = (scaledCell.y - ownCell.y) / 2.0;
    if (direction == 0) return {truncToInt(x - length), truncToInt(y - thickness)};
    return {truncToInt(x + thickness), truncToInt(y + length)};
}

}  // namespace

void drawText(const DrawContext& dc, int x, int y, std::string_view sjis, double widthFactor, double heightFactor,
              ColourSlot colour, int direction) {
    Surface& s = dc.surface;
    Font font{truncToInt(16.0 * heightFactor * dc.printScaleY), truncToInt(8.0 * widthFactor * dc.printScaleX),
              direction == 0 ? 0 : 900};
    const double scale = dc.lecture.textScale;
    if (scale != 1.0) {
        // 講義モード draws on the screen only, where a cell is in logical units.
        const Point ownCell{font.width, font.height};
        font.height = truncToInt(16.0 * heightFactor * scale * dc.printScaleY);
        font.width = truncToInt(8.0 * widthFactor * scale * dc.printScaleX);
        const Point at = scaledTextAnchor(x, y, sjis.size(), ownCell, {font.width, font.height}, direction);
        x = at.x;
        y = at.y;
    }
    Font oldFont = s.selectFont(font);
    s.setTransparentBackground();
    s.setTextColour(dc.palette[colour]);
    s.setTextAlign(direction == 0 ? TextAlign::TopLeft : TextAlign::Baseline);
    s.textOut(device(dc, x, y), sjis);
    s.selectFont(oldFont);
}

void alertUser(const DrawContext& dc) {
    WindowLink* window = dc.window;
    if (window == nullptr) return;
    window->beep();
    for (int i = 0; i < 100; ++i) window->flashCaption();
}

void dottedLine(const DrawContext& dc, int x1, int y1, int x2, int y2, ColourSlot colour, int width, int pattern) {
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
            moveLineDot(dc, px, py, colour, width, kCopyPen);
        }
    }
}

}  // namespace morvant
