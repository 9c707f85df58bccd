#pragma once
// Plot viewports: one rectangular plot area each, with the world ranges of its
// axes, where it lies in the 640 x 480 logical space, its captions, the curve pen
// settings and the last plotted position of every curve slot.

#include "graph/GraphDescriptor.h"

namespace morvant {

inline constexpr int kCurveSlots = 26;

struct PlotViewport {
    double xMin = 0.0, xMax = 0.0;  // world x at the left and right edges
    double yMin = 0.0, yMax = 0.0;  // world y at the bottom and top edges
    double xDivisions = 0.0, yDivisions = 0.0;  // fixed-division axes (kinds 0 and 5)
    double startX = 0.0;  // a point whose x equals this exactly starts a new curve
    int xKind = 0, yKind = 0;  // axis kinds; 3 is logarithmic, the rest linear
    int frameLayout = 0;
    int left = 0;    // logical x of the left edge
    int bottom = 0;  // logical y of the bottom edge (y grows downwards)
    int width = 0;
    int height = 0;
    int lastX[kCurveSlots] = {};     // logical position of each slot's last point
    int lastY[kCurveSlots] = {};
    double prevY[kCurveSlots] = {};  // world y where each slot's curve last started
    int lineMode = 0;
    int penStyle = 0;  // 0..3 solid, dash, dot, dash-dot
    int penWidth = 0;  // curve pen width on screen
    int markerKind = 0;
    int dotPattern = 0;
    int markerSize = 0;
    char xCaption[40] = {};  // Shift-JIS
    char yCaption[40] = {};
};

extern PlotViewport singleViewport;  // graph ids 2..98
extern PlotViewport upperViewport;   // upper panel of two-panel graphs
extern PlotViewport lowerViewport;   // lower panel of two-panel graphs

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

// Starts a curve in `slot` at the point: records it and draws a dot there.
void moveToPoint(PlotViewport& v, double x, double y, int colour, int slot);
// A segment from the slot's last position to the point, which it records.
void lineToPoint(PlotViewport& v, double x, double y, int colour, int slot);
// One segment with the viewport's pen settings (wider pen while printing).
void drawSegment(PlotViewport& v, int x1, int y1, int x2, int y2, int colour, int slot);
// Pen defaults into the descriptor (dot pattern 0xAAAA, marker size 2), then its
// six pen settings into all three viewports.
void copyPenSettings(GraphDescriptor& d);

}  // namespace morvant
