#include "axes/LogAxes.h"

#include <cmath>

#include "axes/NumberFormat.h"
#include "draw/Primitives.h"
#include "shell/DisplayState.h"

namespace morvant {
namespace {

bool widenToDecades(double& min, double& max) {
    max = std::pow(10.0, std::ceil(std::log10(max)));
    min = std::pow(10.0, std::floor(std::log10(min)));
    double decades = std::log10(max / min);
    return std::isfinite(min) && std::isfinite(max) && min > 0.0 && decades > 0.5 && decades <= kMaxDecades;
}

void decadeLine(int x1, int y1, int x2, int y2) {
    penSegment(x1, y1, x2, y2, 0, displayState.printing == 1 ? 8 : 1, PenStyle::Solid);
}

void minorLine(int x1, int y1, int x2, int y2) {
    if (displayState.printing == 1)
        dottedLine(x1, y1, x2, y2, 0, 6, 0xCCCC);
    else
        dottedLine(x1, y1, x2, y2, 0, 0, 0x1111);
}

}  // namespace

bool drawLogXAxis(PlotViewport& vp, char inputLetter) {
    if (!widenToDecades(vp.xMin, vp.xMax)) return false;
    double l = std::log10(vp.xMax / vp.xMin);
    int n = static_cast<int>(l);
    double d = vp.width / l;
    double v = vp.xMin;
    double p = vp.left;
    int top = vp.bottom - vp.height;
    for (int i = 0; i <= n; ++i) {
        int x = saturateLogical(p);
        decadeLine(x, vp.bottom, x, top);
        drawTickLabel(saturateLogical(p - 8), vp.bottom, v, 0.9, 0.9, 0, inputLetter);
        if (!(v == vp.xMax || i == n)) {
            // Minor lines run top to bottom, which fixes where their pattern starts.
            for (int j = 2; j <= 9; ++j) {
                int mx = saturateLogical(p + std::log10(static_cast<double>(j)) * d);
                minorLine(mx, top, mx, vp.bottom);
            }
        }
        v = v * 10.0;
        p = p + d;
    }
    return true;
}

bool drawLogYAxis(PlotViewport& vp, char /*inputLetter*/) {
    if (!widenToDecades(vp.yMin, vp.yMax)) return false;
    double l = std::log10(vp.yMax / vp.yMin);
    int n = static_cast<int>(l);
    double d = vp.height / l;
    double v = vp.yMin;
    double p = vp.bottom;
    int right = vp.left + vp.width;
    for (int i = 0; i <= n; ++i) {
        int y = saturateLogical(p);
        decadeLine(vp.left, y, right, y);
        int w = 8 * static_cast<int>(tickLabelText(v, '\0').size());
        int rise = v == vp.yMin ? 13 : v == vp.yMax ? 3 : 8;
        drawTickLabel(vp.left - 4 - w, saturateLogical(p - rise), v, 0.9, 0.9, 0, '\0');
        if (!(v == vp.yMax || i == n)) {
            for (int j = 2; j <= 9; ++j) {
                int my = saturateLogical(p - std::log10(static_cast<double>(j)) * d);
                minorLine(vp.left, my, right, my);
            }
        }
        v = v * 10.0;
        p = p - d;
    }
    return true;
}

}  // namespace morvant
