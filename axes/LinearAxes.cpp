/*
 * Draws a linear axis as a full grid. drawLinearAxis picks the viewport's fields for one direction
 * and takes a step from axisStep, which may widen min and max in place through references.
 * walkIsSane then guards the loop. The walk goes from min towards max in steps, drawing a grid
 * line and a tick label at each value and moving the pixel position by width or height times step
 * over range. niceStep and phaseStep, also used by axisStep, give the automatic ranges.
 */
#include "axes/LinearAxes.h"

#include <cmath>

#include "axes/NumberFormat.h"
#include "draw/Primitives.h"
#include "shell/DisplayState.h"

namespace morvant {
namespace {

enum class Direction { Horizontal, Vertical };

// Step for the axis kind; the automatic kinds widen [min, max].
double axisStep(int kind, double& min, double& max, double& divisions) {
    // phaseStep returns 0 for an out-of-limit range, and walkIsSane then rejects that step.
    if (kind == 2) return phaseStep(min, max);
    if (kind == 0 || kind == 5) {
        // Zero divisions are written back as 1, so the step becomes the whole range. These kinds
        // never widen the range.
        if (divisions == 0.0) divisions = 1.0;
        return (max - min) / divisions;
    }
    return niceStep(min, max);
}

bool walkIsSane(double min, double max, double step) {
    // min + step > min rejects a step too small to change min in floating point, which would
    // otherwise loop for ever.
    return std::isfinite(min) && std::isfinite(max) && std::isfinite(step) && step > 0.0 &&
           min + step > min && (max - min) / step <= kMaxGridLines;
}

bool isEmphasised(int kind, double v, double min, double max) {
    // Kind 4 emphasises only the zero line. Other kinds also emphasise min, and any value within
    // 0.1% of max, because of the sums accumulated along the walk.
    if (kind == 4) return v == 0.0;
    return v == min || v == 0.0 || std::fabs(v - max) <= 0.001 * std::fabs(max);
}

void drawGridLine(int kind, double v, double min, double max, int x1, int y1, int x2, int y2) {
    bool printing = displayState.printing == 1;
    if (isEmphasised(kind, v, min, max)) {
        // Emphasised lines are width 8 when printing and width 1 on screen.
        penSegment(x1, y1, x2, y2, 0, printing ? 8 : 1, PenStyle::Solid);
    } else if (printing) {
        dottedLine(x1, y1, x2, y2, 0, 6, 0xCCCC);
    } else if (kind == 4) {
        dottedLine(x1, y1, x2, y2, 0, 0, 0x5555);
    } else {
        penSegment(x1, y1, x2, y2, 0, 0, PenStyle::Dot);
    }
}

// Lifts the label at the range minimum, lowers the one at the maximum.
int labelRise(double v, double min, double max) {
    if (v == min) return 13;
    if (v == max) return 3;
    return 8;
}

bool drawLinearAxis(PlotViewport& vp, Direction dir, char inputLetter) {
    bool horizontal = dir == Direction::Horizontal;
    int kind = horizontal ? vp.xKind : vp.yKind;
    double& min = horizontal ? vp.xMin : vp.yMin;
    double& max = horizontal ? vp.xMax : vp.yMax;
    double& divisions = horizontal ? vp.xDivisions : vp.yDivisions;
    double step = axisStep(kind, min, max, divisions);
    if (!walkIsSane(min, max, step)) return false;

    double v = min;
    double p = horizontal ? vp.left : vp.bottom;
    double endTolerance = horizontal ? 0.0001 : 0.00001;
    // A second bound on the walk, in addition to the walkIsSane line count.
    int guard = static_cast<int>(kMaxGridLines) + 2;
    do {
        int at = saturateLogical(p);
        if (horizontal) {
            drawGridLine(kind, v, min, max, at, vp.bottom, at, vp.bottom - vp.height);
            drawTickLabel(at - 8, vp.bottom, v, 0.9, 0.9, 0, inputLetter);
        } else {
            drawGridLine(kind, v, min, max, vp.left, at, vp.left + vp.width, at);
            int w = 8 * static_cast<int>(tickLabelText(v, '\0').size());
            drawTickLabel(vp.left - 4 - w, saturateLogical(p - labelRise(v, min, max)), v, 0.9, 0.9, 0, '\0');
        }
        v = v + step;
        // With min -1 and step 0.2, the fifth sum can be a tiny nonzero value instead of 0.
        // Snapping it makes that line emphasised and labelled "0".
        if (0.0001 * std::fabs(step) > std::fabs(v)) v = 0.0;  // the line near zero is exactly zero
        if (horizontal)
            p = p + vp.width * step / (max - min);
        else
            p = p - vp.height * step / (max - min);
    } while (v <= max + endTolerance * std::fabs(max) && --guard > 0);
    return true;
}

}  // namespace

double niceStep(double& min, double& max) {
    double r = max - min;
    double step = 0.0;
    bool found = false;
    for (double c : {1.0, 2.0, 5.0}) {
        // For range 7, c = 1 gives step 1 and 7 steps, which is accepted. For range 30, c = 1
        // gives 3 steps and c = 2 gives 1.5, but c = 5 gives step 5 and 6 steps.
        step = c * std::pow(10.0, std::floor(std::log10(r / c)));
        double n = r / step;
        if (n >= 4.3 && n < 8.6) {
            found = true;
            break;
        }
    }
    // When no candidate gives 4.3 to 8.6 steps, the step of 5 is used anyway.
    if (!found) step = 5.0 * std::pow(10.0, std::floor(std::log10(r / 5.0)));
    const double askedMin = min;
    const double askedMax = max;
    // Rounds outward to whole steps: 0.3 to 7.2 with step 1 becomes 0 to 8.
    min = std::floor(min / step) * step;
    max = std::ceil(max / step) * step;
    // Where a step is a few units in the last place of the bounds (a range
    // typed by hand, never the program's own), the rounded quotient can land
    // on a whole number just inside the range: one more step keeps the range
    // asked for inside the axis.
    if (min > askedMin) min = (std::floor(askedMin / step) - 1.0) * step;
    if (max < askedMax) max = (std::ceil(askedMax / step) + 1.0) * step;
    return step;
}

namespace {

// Both ends start at 0, so zero always stays inside. For 30 to 100 with unit 90, the result is 0
// to 180.
void widenToMultiples(double& min, double& max, double unit) {
    double lo = 0.0;
    if (min < 0.0) {
        lo = -unit;
        while (min < lo) lo -= unit;
    }
    double hi = 0.0;
    if (max > 0.0) {
        hi = unit;
        while (max > hi) hi += unit;
    }
    min = lo;
    max = hi;
}

}  // namespace

double phaseStep(double& min, double& max) {
    // The bounds are left untouched here; without this check the widening loops could run for
    // millions of passes.
    if (!(std::fabs(min) <= kMaxPhaseDegrees && std::fabs(max) <= kMaxPhaseDegrees)) return 0.0;
    double rawMin = min;
    double rawMax = max;
    widenToMultiples(min, max, 90.0);
    double s = max - min;
    // -100 to 45 widens to -180 to 90, a span of 270, so the step is 90.
    if (s <= 180.0) return 30.0;
    if (s <= 540.0) return 90.0;
    if (s <= 1080.0) return 180.0;
    if (s <= 1800.0) return 360.0;
    // Restores the asked bounds so that the 180 widening starts from them and not from the 90
    // result.
    min = rawMin;
    max = rawMax;
    widenToMultiples(min, max, 180.0);
    return 180.0;
}

bool drawLinearXAxis(PlotViewport& v, char inputLetter) { return drawLinearAxis(v, Direction::Horizontal, inputLetter); }

// The input letter is ignored.
bool drawLinearYAxis(PlotViewport& v, char /*inputLetter*/) {
    // Vertical labels always take the zero character, which reads as blank.
    return drawLinearAxis(v, Direction::Vertical, '\0');
}

}  // namespace morvant
