/*
 * Draws the two axes of one plot area and then its captions, and reports the first fault as an
 * AxisResult code. drawAxes rejects a range whose two ends are both zero. It then passes each side
 * to drawAxisSide as an AxisSide: the side's kind, references to its range, and its linear and log
 * drawers. drawAxisSide checks the range against the kind and calls the matching drawer. The x
 * side always goes before the y side, and a fault stops the sequence, so a y fault leaves the x
 * grid already drawn. Captions come last, and only when both sides succeed.
 */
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
    AxisKind kind;
    double& min;
    double& max;
    bool (*drawLinear)(const DrawContext&, PlotViewport&, char);
    bool (*drawLog)(const DrawContext&, PlotViewport&, char);
};

int drawAxisSide(const DrawContext& dc, PlotViewport& v, const AxisSide& side, char letter) {
    if (side.kind == AxisKind::Phase) {
        // A phase span over 1800 degrees is a scale fault before any widening: min -1000 and max
        // 900 span 1900, giving kScaleOver.
        if (std::fabs(side.max - side.min) > 1800.0) return kScaleOver;
        // The negated form also rejects NaN ends, because every comparison with NaN is false.
        if (!(std::fabs(side.min) <= kMaxPhaseDegrees && std::fabs(side.max) <= kMaxPhaseDegrees)) return kScaleOver;
    }
    switch (side.kind) {
        case AxisKind::FixedDivisions:
        case AxisKind::Gain:
        case AxisKind::Phase:
        case AxisKind::Locus:
        case AxisKind::FixedDivisionsB:
            // Written as a negated test so that equal ends, reversed ends and NaN all give
            // kEmptyRange.
            if (!(side.max - side.min > 0.0)) return kEmptyRange;
            return side.drawLinear(dc, v, letter) ? kAxesDrawn : kEmptyRange;
        case AxisKind::Logarithmic:
            // The sign test comes before the empty-range test, so min -1 with max -2 reports
            // kLogRangeNotPositive rather than kEmptyRange.
            if (side.max <= 0.0 || side.min <= 0.0) return kLogRangeNotPositive;
            if (!(side.max - side.min > 0.0)) return kEmptyRange;
            return side.drawLog(dc, v, letter) ? kAxesDrawn : kEmptyRange;
        default:
            return kAxesDrawn;  // no axis on this side, and no fault
    }
}

// Counts bytes, not characters, so a two-byte character counts as 2 and takes two 8-unit cells.
int byteLength(const char* text) { return static_cast<int>(std::strlen(text)); }

void drawCaptions(const DrawContext& dc, const PlotViewport& v) {
    constexpr ColourSlot black = ColourSlot::Black;
    int xLen = byteLength(v.xCaption);
    if (v.frameLayout == FrameLayout::OnePanel) {
        // Centres the caption under the panel: half of its 8-unit-per-byte width is 4 * xLen. For
        // left 50, width 400 and 10 bytes, x = 50 + 200 - 40 = 210.
        drawPlainText(dc, v.left + v.width / 2 - 4 * xLen, v.bottom + 20, v.xCaption, black, 0);
    } else if (v.frameLayout == FrameLayout::TwoPanels) {
        // Inside the lower right corner of the panel, on a white box.
        int x0 = v.left + v.width - 8 * xLen + 6;
        // The box's right edge stays 8 units inside the panel, whatever the caption's length.
        filledBox(dc, x0, v.bottom - 18, v.left + v.width - 8, v.bottom - 2, ColourSlot::White);
        drawPlainText(dc, x0, v.bottom - 18, v.xCaption, black, 0);
    }
    // Upward text has its baseline at the y given, so adding half its length (4 per byte) centres
    // it vertically. Layouts other than these two get no captions.
    if (v.frameLayout == FrameLayout::TwoPanels || v.frameLayout == FrameLayout::OnePanel)
        drawPlainText(dc, v.left - 48, v.bottom - v.height / 2 + 4 * byteLength(v.yCaption), v.yCaption, black, 1);
}

}  // namespace

int drawAxes(const DrawContext& dc, PlotViewport& v, char xLetter, char yLetter) {
    // Tested before anything is drawn, so these two faults leave the picture untouched.
    if (v.xMin == 0.0 && v.xMax == 0.0) return kNoXRange;
    if (v.yMin == 0.0 && v.yMax == 0.0) return kNoYRange;
    int code = drawAxisSide(dc, v, {v.xKind, v.xMin, v.xMax, drawLinearXAxis, drawLogXAxis}, xLetter);
    if (code != kAxesDrawn) return code;
    code = drawAxisSide(dc, v, {v.yKind, v.yMin, v.yMax, drawLinearYAxis, drawLogYAxis}, yLetter);
    if (code != kAxesDrawn) return code;
    drawCaptions(dc, v);
    return kAxesDrawn;
}

}  // namespace morvant
