/*
 * Computes the logarithmic sweep, each point's gain and phase, and phase unwrapping over state the
 * caller owns. The caller runs startSweep, then seedPhaseUnwrap for sweeps other than the
 * design's, then gainAndPhase and unwrapPhase for each point in rising frequency, because
 * unwrapPhase compares each phase with the one before it.
 */
#include "curves/Response.h"

#include <cmath>

#include "model/PhaseBranch.h"

namespace morvant {

void startSweep(SweepState& s, const GraphDescriptor& d) {
    // The same ratio applies at every step: freqMin 10, freqMax 1e5 and 400 points give a log10
    // step of 4/400 = 0.01, a ratio of about 1.0233.
    s.sweepRatio = std::pow(10.0, std::log10(d.freqMax / d.freqMin) / static_cast<double>(d.pointCount));
    s.sweepFrequency = d.freqMin;
    // Equal ends would give a ratio of exactly 1 and a sweep that never ends.
    s.sweepValid = d.freqMin < d.freqMax && d.pointCount > 0 && s.sweepRatio > 1.0;
}

void gainAndPhase(SweepState& s, const Complex& response) {
    GainPhase g = convertResponse(response);
    s.gainDb = g.gainDb;
    s.phaseDeg = g.phaseDeg;
}

void unwrapPhase(UnwrapState& u, double& phase) {
    double step = phase - u.previousRawPhase;
    u.previousRawPhase = phase;
    // A jump against the direction of the previous step is a wrap through +-180.
    if (u.previousPhaseStep <= 0.0 && step > 330.0) ++u.wrapsDown;
    // Every wrap counted so far on the curve applies, not only this one: a raw step from -178 to
    // 179 counts a wrap and yields 179 - 360 = -181.
    phase = phase - 360.0 * u.wrapsDown;
    if (u.previousPhaseStep > 0.0 && step < -330.0) ++u.wrapsUp;
    phase = phase + 360.0 * u.wrapsUp;
    // The raw step is stored, so the next direction test compares raw phases.
    u.previousPhaseStep = step;
}

bool isDesignSweep(const GraphDescriptor& d) {
    const SweepRange design;
    return d.freqMin == design.freqMin && d.freqMax == design.freqMax && d.pointCount == design.pointCount;
}

void seedPhaseUnwrap(UnwrapState& u, const CurveResponse& response, const SweepState& s) {
    if (!s.sweepValid) return;
    const double first = s.sweepFrequency;
    const double below = first / s.sweepRatio;
    const double twoBelow = below / s.sweepRatio;
    const double rawFirst = convertResponse(response.at(first)).phaseDeg;
    double rawBelow = convertResponse(response.at(below)).phaseDeg;
    const double rawTwoBelow = convertResponse(response.at(twoBelow)).phaseDeg;
    double followedBelow = followedPhaseDeg(response.amplifier, response.derived, response.beta, below);
    double stepBelow = rawBelow - rawTwoBelow;
    if (!std::isfinite(rawBelow) || !std::isfinite(stepBelow)) {
        // No direction to carry over: start flat on the first point's own turn.
        rawBelow = rawFirst;
        followedBelow = followedPhaseDeg(response.amplifier, response.derived, response.beta, first);
        stepBelow = 0.0;
    }
    // This is the number of whole turns between the followed and the raw phase: followed -370
    // against raw -10 rounds to -1, so wrapsDown starts at 1.
    const double turns = std::isfinite(followedBelow) ? std::round((followedBelow - rawBelow) / 360.0) : 0.0;
    u.wrapsDown = turns < 0.0 ? static_cast<int>(-turns) : 0;
    u.wrapsUp = turns > 0.0 ? static_cast<int>(turns) : 0;
    u.previousRawPhase = rawBelow;
    u.previousPhaseStep = stepBelow;
}

}  // namespace morvant
