#include "axes/LogAxes.h"

#include <cmath>
#include <string>
#include <vector>

#include "axes/NumberFormat.h"
#include "draw/Primitives.h"

namespace morvant {
namespace {

bool widenToDecades(double& min, double& max) {
    max = std::pow(10.0, std::ceil(std::log10(max)));
    min = std::pow(10.0, std::floor(std::log10(min)));
    double decades = std::log10(max / min);
    return std::isfinite(min) && std::isfinite(max) && min > 0.0 && decades > 0.5 && decades <= kMaxDecades;
}

void decadeLine(const DrawContext& dc, int x1, int y1, int x2, int y2) {
    penSegment(dc, x1, y1, x2, y2, ColourSlot::Black, dc.printing ? 8 : 1, PenStyle::Solid);
}

void minorLine(const DrawContext& dc, int x1, int y1, int x2, int y2) {
    if (dc.printing)
        dottedLine(dc, x1, y1, x2, y2, ColourSlot::Black, 6, 0xCCCC);
    else
        dottedLine(dc, x1, y1, x2, y2, ColourSlot::Black, 0, 0x1111);
}

// A tick label's width in logical units: the text is drawn 0.9 of the 8-unit
// character cell wide; the blank a label without prefix letter ends in shows nothing.
constexpr double kLabelCharWidth = 8.0 * 0.9;

double tickLabelWidth(double value, char inputLetter) {
    const std::string text = tickLabelText(value, inputLetter);
    const size_t last = text.find_last_not_of(' ');
    return kLabelCharWidth * static_cast<double>(last == std::string::npos ? 0 : last + 1);
}

// Which decades of a horizontal axis get a label: every decade while each
// label and a character's gap fit before the next (the program's own
// sweeps always do); else every second, third, sixth, ninth ... decade, those
// whose power of ten is a multiple of the step, so that every third one is a
// prefix letter's 1 (1m, 1, 1k). `decades` + 1 labels from `min` up.
int decadeLabelStep(double min, int decades, double decadeWidth, char inputLetter) {
    std::vector<double> widths;
    widths.reserve(static_cast<size_t>(decades) + 1);
    double v = min;
    for (int i = 0; i <= decades; ++i, v *= 10.0) widths.push_back(tickLabelWidth(v, inputLetter));
    const long firstPower = std::lround(std::log10(min));
    for (int step = 1;; step = step < 3 ? step + 1 : step + 3) {
        // Past the last decade at most one label is left: nothing can touch.
        if (step > decades) return step;
        bool apart = true;
        for (int i = 0; i + step <= decades && apart; ++i)
            if ((firstPower + i) % step == 0) apart = widths[static_cast<size_t>(i)] + kLabelCharWidth <= step * decadeWidth;
        if (apart) return step;
    }
}

}  // namespace

namespace {

enum class Direction { Horizontal, Vertical };

// One decade walk: a horizontal axis moves right from `left`, a vertical one up
// from `bottom`, as the linear axes do.
bool drawLogAxis(const DrawContext& dc, PlotViewport& vp, Direction dir, char inputLetter) {
    bool horizontal = dir == Direction::Horizontal;
    double& min = horizontal ? vp.xMin : vp.yMin;
    double& max = horizontal ? vp.xMax : vp.yMax;
    if (!widenToDecades(min, max)) return false;
    double l = std::log10(max / min);
    int n = static_cast<int>(l);
    double d = (horizontal ? vp.width : vp.height) / l;
    double v = min;
    double p = horizontal ? vp.left : vp.bottom;
    int top = vp.bottom - vp.height;
    int right = vp.left + vp.width;
    const int labelStep = horizontal ? decadeLabelStep(min, n, d, inputLetter) : 1;
    const long firstPower = std::lround(std::log10(min));
    for (int i = 0; i <= n; ++i) {
        int at = saturateLogical(p);
        if (horizontal) {
            decadeLine(dc, at, vp.bottom, at, top);
            if ((firstPower + i) % labelStep == 0)
                drawTickLabel(dc, saturateLogical(p - 8), vp.bottom, v, 0.9, 0.9, ColourSlot::Black, inputLetter);
        } else {
            decadeLine(dc, vp.left, at, right, at);
            int w = 8 * static_cast<int>(tickLabelText(v, '\0').size());
            int rise = v == min ? 13 : v == max ? 3 : 8;
            drawTickLabel(dc, vp.left - 4 - w, saturateLogical(p - rise), v, 0.9, 0.9, ColourSlot::Black, '\0');
        }
        if (!(v == max || i == n)) {
            for (int j = 2; j <= 9; ++j) {
                double offset = std::log10(static_cast<double>(j)) * d;
                // Minor lines run top to bottom, which fixes where their pattern starts.
                if (horizontal) {
                    int x = saturateLogical(p + offset);
                    minorLine(dc, x, top, x, vp.bottom);
                } else {
                    int y = saturateLogical(p - offset);
                    minorLine(dc, vp.left, y, right, y);
                }
            }
        }
        v = v * 10.0;
        p = horizontal ? p + d : p - d;
    }
    return true;
}

}  // namespace

bool drawLogXAxis(const DrawContext& dc, PlotViewport& v, char inputLetter) {
    return drawLogAxis(dc, v, Direction::Horizontal, inputLetter);
}

bool drawLogYAxis(const DrawContext& dc, PlotViewport& v, char inputLetter) {
    return drawLogAxis(dc, v, Direction::Vertical, inputLetter);
}

}  // namespace morvant
