#include "draw/PlotViewport.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "draw/Primitives.h"

namespace morvant {

namespace {

// log10 of the last argument it was asked for. Every curve point maps its x
// through both panels of a graph with the same range ends, so most of the
// logarithms a pass needs are ones it has just computed.
class Log10Memo {
public:
    double operator()(double v) {
        // NaN never equals itself and is computed afresh; -0 and +0 share -inf.
        if (!(v == argument_)) {
            argument_ = v;
            value_ = std::log10(v);
        }
        return value_;
    }

private:
    double argument_ = 1.0;
    double value_ = 0.0;
};

struct AxisLogs {
    Log10Memo value, min, max;
};
AxisLogs xLogs;
AxisLogs yLogs;

double axisPosition(AxisKind kind, double value, double min, double max, AxisLogs& logs) {
    if (kind == AxisKind::Logarithmic) return (logs.value(value) - logs.min(min)) / (logs.max(max) - logs.min(min));
    return (value - min) / (max - min);
}

std::uint64_t bitsOf(double v) { return std::bit_cast<std::uint64_t>(v); }

// The last mapping of each direction with all it depended on, bit for bit:
// both panels of a two-panel graph map every curve point's x alike.
struct MappedCoordinate {
    AxisKind kind = static_cast<AxisKind>(-1);
    std::uint64_t value = 0, min = 0, max = 0;
    int extent = 0;  // the panel's width or height
    int offset = 0;  // the result: logical units from the panel's left or bottom edge
    bool matches(AxisKind k, double v, double lo, double hi, int size) const {
        return kind == k && value == bitsOf(v) && min == bitsOf(lo) && max == bitsOf(hi) && extent == size;
    }
    void store(AxisKind k, double v, double lo, double hi, int size, int scaled) {
        kind = k;
        value = bitsOf(v);
        min = bitsOf(lo);
        max = bitsOf(hi);
        extent = size;
        offset = scaled;
    }
};
MappedCoordinate lastX;
MappedCoordinate lastY;

}  // namespace

int worldToLogicalX(const PlotViewport& v, double x) {
    if (!lastX.matches(v.xKind, x, v.xMin, v.xMax, v.width)) {
        double t = axisPosition(v.xKind, x, v.xMin, v.xMax, xLogs);
        lastX.store(v.xKind, x, v.xMin, v.xMax, v.width, saturateLogical(std::floor(v.width * t + 0.5)));
    }
    return v.left + lastX.offset;
}

int worldToLogicalY(const PlotViewport& v, double y) {
    if (!lastY.matches(v.yKind, y, v.yMin, v.yMax, v.height)) {
        double t = axisPosition(v.yKind, y, v.yMin, v.yMax, yLogs);
        lastY.store(v.yKind, y, v.yMin, v.yMax, v.height, saturateLogical(std::floor(v.height * t + 0.5)));
    }
    return v.bottom - lastY.offset;
}

void moveToPoint(const DrawContext& dc, PlotViewport& v, double x, double y, ColourSlot colour, int slot) {
    int px = worldToLogicalX(v, x);
    int py = worldToLogicalY(v, y);
    v.lastX[slot] = px;
    v.lastY[slot] = py;
    // The starting dot keeps the screen pen width also on paper.
    moveLineDot(dc, px, py, colour, v.penWidth, kCopyPen);
}

void lineToPoint(const DrawContext& dc, PlotViewport& v, double x, double y, ColourSlot colour, int slot) {
    int px = worldToLogicalX(v, x);
    int py = worldToLogicalY(v, y);
    drawSegment(dc, v, v.lastX[slot], v.lastY[slot], px, py, colour, slot);
    v.lastX[slot] = px;
    v.lastY[slot] = py;
}

void drawSegment(const DrawContext& dc, PlotViewport& v, int x1, int y1, int x2, int y2, ColourSlot colour,
                 int /*slot*/) {
    // Styles 4 and above (patterned curve pens, no line) belong to graph kinds
    // this program never draws.
    if (v.penStyle < 0 || v.penStyle >= 4) return;
    int width = v.penWidth;
    if (dc.printing) width = saturateLogical(dc.printMagnification * 5.0);
    penSegment(dc, x1, y1, x2, y2, colour, width, static_cast<PenStyle>(v.penStyle));
}

}  // namespace morvant
