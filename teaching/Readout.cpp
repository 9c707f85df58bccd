/*
 * Computes the readout's numbers from the model and lines them up with the drawing. readoutAt
 * evaluates each shown curve at one frequency. drawnPhaseNear picks the drawn phase nearest that
 * frequency, and phaseNearReference moves a raw phase onto that turn. nearestLocusSample matches a
 * point to the nearest drawn locus sample.
 */
#include "teaching/Readout.h"

#include <algorithm>
#include <cmath>

#include "model/VectorState.h"

namespace morvant {

Readout readoutAt(const Circuit& circuit, double hz) {
    clearUpperVectorState();
    Readout r;
    r.hz = hz;
    // The amplifier is derived once and shared by every curve. Hidden curves get only shown and
    // beta; their response and value keep their defaults.
    const AmplifierDerived derived = deriveAmplifier(circuit.amplifier);
    const Complex s = programFrequency(hz);
    for (size_t i = 0; i < r.curves.size(); ++i) {
        const FeedbackCurve& fc = circuit.curves[i];
        CurveReading& c = r.curves[i];
        c.shown = fc.shown;
        c.beta = fc.ratio;
        if (!fc.shown) continue;
        c.response = feedbackGainAt(circuit.amplifier, derived, fc.ratio, s);
        c.value = convertResponse(c.response);
    }
    return r;
}

double phaseNearReference(double rawPhaseDeg, double referenceDeg) {
    if (!std::isfinite(rawPhaseDeg) || !std::isfinite(referenceDeg)) return rawPhaseDeg;
    // For example, a raw phase of 170 with a reference of -190 gives round(-1) = -1 turn, so -190
    // is returned. std::round takes an exact half turn away from zero.
    const double turns = std::round((referenceDeg - rawPhaseDeg) / 360.0);
    return rawPhaseDeg + 360.0 * turns;
}

double drawnPhaseNear(std::span<const DrawnPhasePoint> points, double hz) {
    if (points.empty() || !(hz > 0.0)) return std::numeric_limits<double>::quiet_NaN();
    // lower_bound finds the first point at or above hz. Below the first point or past the last,
    // the end point's phase is used.
    const auto after = std::lower_bound(points.begin(), points.end(), hz,
                                        [](const DrawnPhasePoint& p, double f) { return p.hz < f; });
    if (after == points.begin()) return after->phaseDeg;
    if (after == points.end()) return points.back().phaseDeg;
    const auto before = after - 1;
    // Nearer in log frequency: compare hz / before with after / hz.
    return hz * hz < before->hz * after->hz ? before->phaseDeg : after->phaseDeg;
}

LocusPick nearestLocusSample(std::span<const LocusCurve> curves, double re, double im, double reScale,
                             double imScale) {
    LocusPick pick;
    double bestSquared = std::numeric_limits<double>::infinity();
    for (const LocusCurve& curve : curves) {
        for (size_t i = 0; i < curve.samples.size(); ++i) {
            const double dx = (curve.samples[i].re - re) * reScale;
            const double dy = (curve.samples[i].im - im) * imScale;
            const double squared = dx * dx + dy * dy;
            // The strict < keeps the first of equal distances, which gives the earlier-curve, then
            // earlier-sample tie rule.
            if (!std::isfinite(squared) || !(squared < bestSquared)) continue;
            bestSquared = squared;
            pick.curveIndex = curve.curveIndex;
            pick.sampleIndex = static_cast<int>(i);
        }
    }
    if (pick.found()) pick.distance = std::sqrt(bestSquared);
    return pick;
}

}  // namespace morvant
