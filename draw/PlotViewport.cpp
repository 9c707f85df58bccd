#include "draw/PlotViewport.h"

#include <cmath>

#include "draw/Primitives.h"
#include "shell/DisplayState.h"

namespace morvant {

PlotViewport singleViewport;
PlotViewport upperViewport;
PlotViewport lowerViewport;

int saturateLogical(double v) {
    constexpr double kFar = 1.0e8;
    if (v != v) return static_cast<int>(-kFar);
    if (v < -kFar) return static_cast<int>(-kFar);
    if (v > kFar) return static_cast<int>(kFar);
    return static_cast<int>(v);
}

namespace {

double axisPosition(int kind, double value, double min, double max) {
    if (kind == 3) return (std::log10(value) - std::log10(min)) / (std::log10(max) - std::log10(min));
    return (value - min) / (max - min);
}

}  // namespace

int worldToLogicalX(const PlotViewport& v, double x) {
    double t = axisPosition(v.xKind, x, v.xMin, v.xMax);
    return v.left + saturateLogical(std::floor(v.width * t + 0.5));
}

int worldToLogicalY(const PlotViewport& v, double y) {
    double t = axisPosition(v.yKind, y, v.yMin, v.yMax);
    return v.bottom - saturateLogical(std::floor(v.height * t + 0.5));
}

void moveToPoint(PlotViewport& v, double x, double y, int colour, int slot) {
    int px = worldToLogicalX(v, x);
    int py = worldToLogicalY(v, y);
    v.lastX[slot] = px;
    v.lastY[slot] = py;
    // The starting dot keeps the screen pen width also on paper.
    moveLineDot(px, py, colour, v.penWidth, kCopyPen);
}

void lineToPoint(PlotViewport& v, double x, double y, int colour, int slot) {
    int px = worldToLogicalX(v, x);
    int py = worldToLogicalY(v, y);
    drawSegment(v, v.lastX[slot], v.lastY[slot], px, py, colour, slot);
    v.lastX[slot] = px;
    v.lastY[slot] = py;
}

void drawSegment(PlotViewport& v, int x1, int y1, int x2, int y2, int colour, int /*slot*/) {
    // Styles 4 and above (patterned curve pens, no line) belong to graph kinds
    // this program never draws.
    if (v.penStyle < 0 || v.penStyle >= 4) return;
    int width = v.penWidth;
    if (displayState.printing == 1) width = saturateLogical(displayState.printMagnification * 5.0);
    penSegment(x1, y1, x2, y2, colour, width, static_cast<PenStyle>(v.penStyle));
}

void copyPenSettings(GraphDescriptor& d) {
    if (d.markerSize == 0) d.markerSize = 2;
    if (d.dotPattern == 0) d.dotPattern = 0xAAAA;
    for (PlotViewport* v : {&singleViewport, &upperViewport, &lowerViewport}) {
        v->lineMode = d.lineMode;
        v->penStyle = d.penStyle;
        v->penWidth = d.penWidth;
        v->markerKind = d.markerKind;
        v->dotPattern = d.dotPattern;
        v->markerSize = d.markerSize;
    }
}

}  // namespace morvant
