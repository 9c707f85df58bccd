#include "plot/Response.h"

#include <cmath>

namespace morvant {

void startSweep(SweepState& s, const GraphDescriptor& d) {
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
    phase = phase - 360.0 * u.wrapsDown;
    if (u.previousPhaseStep > 0.0 && step < -330.0) ++u.wrapsUp;
    phase = phase + 360.0 * u.wrapsUp;
    u.previousPhaseStep = step;
}

}  // namespace morvant
