#include "axes/AxisFrame.h"

#include <cmath>
#include <cstring>

#include "axes/LinearAxes.h"
#include "axes/LogAxes.h"
#include "axes/NumberFormat.h"
#include "draw/Primitives.h"

namespace morvant {
namespace {

struct AxisSide {
    int kind;
    double& min;
    double& max;
    bool (*drawLinear)(PlotViewport&, char);
    bool (*drawLog)(PlotViewport&, char);
};

int drawAxisSide(PlotViewport& v, const AxisSide& side, char letter) {
    if (side.kind == 2) {
        if (std::fabs(side.max - side.min) > 1800.0) return kScaleOver;
        if (!(std::fabs(side.min) <= kMaxPhaseDegrees && std::fabs(side.max) <= kMaxPhaseDegrees)) return kScaleOver;
    }
    switch (side.kind) {
        case 0: case 1: case 2: case 4: case 5:
            if (!(side.max - side.min > 0.0)) return kEmptyRange;
            return side.drawLinear(v, letter) ? kAxesDrawn : kEmptyRange;
        case 3:
            if (side.max <= 0.0 || side.min <= 0.0) return kLogRangeNotPositive;
            if (!(side.max - side.min > 0.0)) return kEmptyRange;
            return side.drawLog(v, letter) ? kAxesDrawn : kEmptyRange;
        default:
            return kAxesDrawn;  // no axis on this side, and no fault
    }
}

int byteLength(const char* text) { return static_cast<int>(std::strlen(text)); }

void drawCaptions(const PlotViewport& v) {
    int xLen = byteLength(v.xCaption);
    if (v.frameLayout == 1) {
        drawPlainText(v.left + v.width / 2 - 4 * xLen, v.bottom + 20, v.xCaption, 0, 0);
    } else if (v.frameLayout == 0) {
        // Inside the lower right corner of the panel, on a white box.
        int x0 = v.left + v.width - 8 * xLen + 6;
        filledBox(x0, v.bottom - 18, v.left + v.width - 8, v.bottom - 2, 7);
        drawPlainText(x0, v.bottom - 18, v.xCaption, 0, 0);
    }
    if (v.frameLayout == 0 || v.frameLayout == 1)
        drawPlainText(v.left - 48, v.bottom - v.height / 2 + 4 * byteLength(v.yCaption), v.yCaption, 0, 1);
}

}  // namespace

int drawAxes(PlotViewport& v, char xLetter, char yLetter) {
    if (v.xMin == 0.0 && v.xMax == 0.0) return kNoXRange;
    if (v.yMin == 0.0 && v.yMax == 0.0) return kNoYRange;
    int code = drawAxisSide(v, {v.xKind, v.xMin, v.xMax, drawLinearXAxis, drawLogXAxis}, xLetter);
    if (code != kAxesDrawn) return code;
    code = drawAxisSide(v, {v.yKind, v.yMin, v.yMax, drawLinearYAxis, drawLogYAxis}, yLetter);
    if (code != kAxesDrawn) return code;
    drawCaptions(v);
    return kAxesDrawn;
}

}  // namespace morvant
