/*
 * Turns a logical point into a readout. Over a frequency plot, the x offset maps logarithmically
 * to a frequency. Over the locus, the point is scaled to world units and matched to the nearest
 * drawn sample. Both paths end in readoutOnDrawnTurns, which puts each shown phase on its drawn
 * turn.
 */
#include "teaching/ReadoutPick.h"

#include <cmath>
#include <vector>

#include "model/PhaseBranch.h"

namespace morvant {

Readout readoutOnDrawnTurns(const Circuit& circuit, double hz, const DrawnCurves& drawn) {
    Readout readout = readoutAt(circuit, hz);
    for (int i = 0; i < kCurveCount; ++i) {
        CurveReading& c = readout.curves[i];
        if (!c.shown) continue;
        const double reference = drawn.phases[i].empty() ? followedPhaseDeg(circuit, c.beta, hz)
                                                         : drawnPhaseNear(drawn.phases[i], hz);
        c.value.phaseDeg = phaseNearReference(c.value.phaseDeg, reference);
    }
    return readout;
}

bool PickArea::contains(double x, double y) const {
    // Because y grows downwards, bottom is the largest y, so the area spans bottom - height up to
    // bottom.
    return width > 0 && height > 0 && x >= left && x <= left + width && y <= bottom && y >= bottom - height;
}

PointReadout readoutOverFrequencyAxis(const Circuit& circuit, const PickArea& area, double x, double y,
                                      const DrawnCurves& drawn) {
    PointReadout result;
    if (!area.contains(x, y) || !(area.xMin > 0.0) || !(area.xMax > area.xMin)) return result;
    const double decades = std::log10(area.xMax) - std::log10(area.xMin);
    // For example, xMin 10 and xMax 1e5 span 4 decades, so x at left + width/2 gives 10^(1 + 2) =
    // 1000 Hz.
    const double hz = std::pow(10.0, std::log10(area.xMin) + (x - area.left) / area.width * decades);
    result.found = std::isfinite(hz) && hz > 0.0;
    if (result.found) result.readout = readoutOnDrawnTurns(circuit, hz, drawn);
    return result;
}

PointReadout readoutOverLocus(const Circuit& circuit, const PickArea& area, double x, double y,
                              const DrawnCurves& drawn) {
    PointReadout result;
    if (!area.contains(x, y) || !(area.xMax > area.xMin) || !(area.yMax > area.yMin)) return result;
    // These are logical units per world unit on each axis, so distances compare as drawn. im
    // counts up from bottom because y grows down.
    const double reScale = area.width / (area.xMax - area.xMin), imScale = area.height / (area.yMax - area.yMin);
    const double re = area.xMin + (x - area.left) / reScale;
    const double im = area.yMin + (area.bottom - y) / imScale;
    std::vector<LocusCurve> curves;
    for (int i = 0; i < kCurveCount; ++i)
        if (!drawn.locus[i].empty()) curves.push_back({i, drawn.locus[i]});
    const LocusPick pick = nearestLocusSample(curves, re, im, reScale, imScale);
    if (!pick.found()) return result;
    result.found = true;
    result.locusCurve = pick.curveIndex;
    // The readout is taken at the picked sample's frequency, not at the cursor's. pick.curveIndex
    // indexes drawn.locus directly because each LocusCurve carried its slot i.
    result.readout = readoutOnDrawnTurns(circuit, drawn.locus[pick.curveIndex][pick.sampleIndex].hz, drawn);
    return result;
}

}  // namespace morvant
