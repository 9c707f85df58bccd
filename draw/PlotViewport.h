#pragma once
// Plot viewports: one rectangular plot area each, with the world ranges of its
// axes, where it lies in the 640 x 480 logical space, its captions, the curve pen
// settings and the last plotted position of every curve slot.

#include <span>
#include <vector>

#include "draw/DrawContext.h"

namespace morvant {

// Curve slots of a viewport: 0 the gain curve (or the locus), 1 the phase
// curve. The curves of a pass take turns in them, each starting afresh.
inline constexpr int kCurveSlots = 2;

// How an axis is divided and labelled. Values outside the list draw no axis.
enum class AxisKind : int {
    FixedDivisions = 0,   // linear, a given number of divisions
    Gain = 1,             // linear, a round step chosen for the range [dB]
    Phase = 2,            // linear in multiples of 30, 90, 180 or 360 degrees
    Logarithmic = 3,      // decades with minor lines at 2..9
    Locus = 4,            // linear, round step, only zero emphasised, dotted grid
    FixedDivisionsB = 5,  // as FixedDivisions, the narrow single-panel width
};

// Where the plot areas of a graph lie: two panels one above the other, or one.
// Other values (a fuzzed viewport) place no captions.
enum class FrameLayout : int {
    TwoPanels = 0,
    OnePanel = 1,
};

struct PlotViewport {
    double xMin = 0.0, xMax = 0.0;  // world x at the left and right edges
    double yMin = 0.0, yMax = 0.0;  // world y at the bottom and top edges
    double xDivisions = 0.0, yDivisions = 0.0;  // fixed-division axes (kinds 0 and 5)
    double startX = 0.0;  // a point whose x equals this exactly starts a new curve
    AxisKind xKind = AxisKind::FixedDivisions, yKind = AxisKind::FixedDivisions;
    FrameLayout frameLayout = FrameLayout::TwoPanels;
    int left = 0;    // logical x of the left edge
    int bottom = 0;  // logical y of the bottom edge (y grows downwards)
    int width = 0;
    int height = 0;
    int lastX[kCurveSlots] = {};     // logical position of each slot's last point
    int lastY[kCurveSlots] = {};
    double prevY[kCurveSlots] = {};  // world y where each slot's curve last started
    int penStyle = 0;  // 0..3 solid, dash, dot, dash-dot
    bool brokenCurve = false;            // curves drawn in dashes that run on from segment to segment
    double dashTravel[kCurveSlots] = {};  // length each slot's broken curve has run [logical units]
    int penWidth = 0;  // curve pen width on screen
    int dotPattern = 0;
    char xCaption[40] = {};  // Shift-JIS
    char yCaption[40] = {};
};

// The plot areas a graph draws in.
struct GraphViewports {
    PlotViewport single;  // the plot area of one-panel graphs
    PlotViewport upper;   // upper panel of two-panel graphs
    PlotViewport lower;   // lower panel of two-panel graphs
};

// Clamps a double to a logical coordinate far outside any surface but safe to
// scale and add to; NaN goes far to the left/top so that it is clipped away.
// Inline: it runs several times for every curve point.
inline int saturateLogical(double v) {
    constexpr double kFar = 1.0e8;
    if (v != v) return static_cast<int>(-kFar);
    if (v < -kFar) return static_cast<int>(-kFar);
    if (v > kFar) return static_cast<int>(kFar);
    return static_cast<int>(v);
}

// left + floor(width * t + 0.5), t the position of x in the x range (log10 on kind 3).
int worldToLogicalX(const PlotViewport& v, double x);
// bottom - floor(height * t + 0.5): larger values lie higher.
int worldToLogicalY(const PlotViewport& v, double y);
// worldToLogicalX of every x. The answer is kept until the next call: curves
// drawn over the same xs and x range (a time axis shared by every curve and
// both panels) map them once.
const std::vector<int>& worldToLogicalXs(const PlotViewport& v, std::span<const double> xs);

// Starts a curve in `slot` at the point: records it and draws a dot there.
void moveToPoint(const DrawContext& dc, PlotViewport& v, double x, double y, ColourSlot colour, int slot);
// A segment from the slot's last position to the point, which it records.
void lineToPoint(const DrawContext& dc, PlotViewport& v, double x, double y, ColourSlot colour, int slot);
// The same two for a point already in logical units.
void moveToLogical(const DrawContext& dc, PlotViewport& v, int px, int py, ColourSlot colour, int slot);
void lineToLogical(const DrawContext& dc, PlotViewport& v, int px, int py, ColourSlot colour, int slot);
// One segment with the viewport's pen settings (wider pen while printing).
void drawSegment(const DrawContext& dc, PlotViewport& v, int x1, int y1, int x2, int y2, ColourSlot colour, int slot);

}  // namespace morvant
