#include "draw/PlotViewport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "draw/Primitives.h"
#include "draw/SegmentClip.h"
#include "text/DoubleChars.h"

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

std::uint64_t bitsOf(double v) { return bitCast<std::uint64_t>(v); }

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

const std::vector<int>& worldToLogicalXs(const PlotViewport& v, std::span<const double> xs) {
    static struct {
        AxisKind kind = static_cast<AxisKind>(-1);
        std::uint64_t min = 0, max = 0;
        int left = 0, width = 0;
        std::vector<double> xs;
        std::vector<int> columns;
    } last;
    // Compared bit for bit, as the single mappings are: comparing is far
    // cheaper than the division each mapping takes.
    const bool same = last.kind == v.xKind && last.min == bitsOf(v.xMin) && last.max == bitsOf(v.xMax) &&
                      last.left == v.left && last.width == v.width && last.xs.size() == xs.size() &&
                      std::equal(xs.begin(), xs.end(), last.xs.begin(),
                                 [](double a, double b) { return bitsOf(a) == bitsOf(b); });
    if (!same) {
        last.kind = v.xKind;
        last.min = bitsOf(v.xMin);
        last.max = bitsOf(v.xMax);
        last.left = v.left;
        last.width = v.width;
        last.xs.assign(xs.begin(), xs.end());
        last.columns.resize(xs.size());
        for (size_t k = 0; k < xs.size(); ++k) last.columns[k] = worldToLogicalX(v, xs[k]);
    }
    return last.columns;
}

void moveToPoint(const DrawContext& dc, PlotViewport& v, double x, double y, ColourSlot colour, int slot) {
    const int px = worldToLogicalX(v, x);
    moveToLogical(dc, v, px, worldToLogicalY(v, y), colour, slot);
}

void lineToPoint(const DrawContext& dc, PlotViewport& v, double x, double y, ColourSlot colour, int slot) {
    const int px = worldToLogicalX(v, x);
    lineToLogical(dc, v, px, worldToLogicalY(v, y), colour, slot);
}

void moveToLogical(const DrawContext& dc, PlotViewport& v, int px, int py, ColourSlot colour, int slot) {
    v.lastX[slot] = px;
    v.lastY[slot] = py;
    // The starting dot keeps the screen pen width also on paper.
    moveLineDot(dc, px, py, colour, std::max(v.penWidth, dc.lecture.curveWidth), kCopyPen);
}

void lineToLogical(const DrawContext& dc, PlotViewport& v, int px, int py, ColourSlot colour, int slot) {
    drawSegment(dc, v, v.lastX[slot], v.lastY[slot], px, py, colour, slot);
    v.lastX[slot] = px;
    v.lastY[slot] = py;
}

namespace {

// A broken curve: dashes of kDashOn units every kDashPeriod units of the curve's
// length. A pen pattern would start afresh at each of the curve's short
// segments and look solid, so the curve is cut into pieces here and each piece
// is drawn or left out by how far the curve has run.
constexpr double kDashOn = 6.0;
constexpr double kDashPeriod = 10.0;
constexpr double kDashPiece = 2.0;
// Only the part of a segment near the picture is cut (a curve near a pole
// jumps 1e8 units): at most this far outside the 640 x 480 logical picture.
constexpr double kDashMargin = 1000.0;
constexpr double kPictureWidth = 640.0, kPictureHeight = 480.0;

// Clips the segment from a to b (as t in [0, 1]) to the box around the picture;
// false when nothing of it lies inside.
bool clipToDashBox(double ax, double ay, double bx, double by, double& t0, double& t1) {
    return clipSegmentToBox(ax, ay, bx, by, -kDashMargin, -kDashMargin, kPictureWidth + kDashMargin,
                            kPictureHeight + kDashMargin, t0, t1) &&
           t0 < t1;
}

void brokenSegment(const DrawContext& dc, PlotViewport& v, int x1, int y1, int x2, int y2, ColourSlot colour,
                   int width, int slot) {
    const double length = std::hypot(double(x2) - x1, double(y2) - y1);
    double& travel = v.dashTravel[slot];
    double t0 = 0.0, t1 = 0.0;
    if (length > 0.0 && clipToDashBox(x1, y1, x2, y2, t0, t1)) {
        const int pieces = std::max(1, int(std::ceil((t1 - t0) * length / kDashPiece)));
        for (int k = 0; k < pieces; ++k) {
            const double a = t0 + (t1 - t0) * k / pieces, b = t0 + (t1 - t0) * (k + 1) / pieces;
            if (std::fmod(travel + a * length, kDashPeriod) >= kDashOn) continue;
            penSegment(dc, int(std::lround(x1 + a * (x2 - x1))), int(std::lround(y1 + a * (y2 - y1))),
                       int(std::lround(x1 + b * (x2 - x1))), int(std::lround(y1 + b * (y2 - y1))), colour, width,
                       PenStyle::Solid);
        }
    }
    // Far segments only add to the run, so the dashes stay even across a jump.
    travel = std::isfinite(length) ? std::fmod(travel + length, kDashPeriod) : 0.0;
}

}  // namespace

void drawSegment(const DrawContext& dc, PlotViewport& v, int x1, int y1, int x2, int y2, ColourSlot colour,
                 int slot) {
    // Styles 4 and above (patterned curve pens, no line) belong to graph kinds
    // this program never draws.
    if (v.penStyle < 0 || v.penStyle >= 4) return;
    int width = std::max(v.penWidth, dc.lecture.curveWidth);
    if (dc.printing) width = saturateLogical(dc.printMagnification * 5.0);
    if (v.brokenCurve && slot >= 0 && slot < kCurveSlots) {
        brokenSegment(dc, v, x1, y1, x2, y2, colour, width, slot);
        return;
    }
    penSegment(dc, x1, y1, x2, y2, colour, width, static_cast<PenStyle>(v.penStyle));
}

}  // namespace morvant
