#pragma once
// Which turn of the phase a curve is on. The phase graphs unwrap the design's
// sweep point by point (curves/Response.h); a sweep over another range starts
// on the turn the curve has when it is followed continuously from the
// design's first frequency, and the readouts state their phases on that same
// turn, so that every sweep and every box shows a piece of one curve.

#include "model/Circuit.h"

namespace morvant {

// The first frequency of the design's sweep [Hz]. A curve's turns are counted
// from there, where its phase is the raw one (within +-180 degrees).
inline constexpr double kPhaseBranchStartHz = SweepRange{}.freqMin;

// The phase of Af for `beta` at `hz` on the turn reached by following the
// curve continuously from kPhaseBranchStartHz (up or down in frequency): the
// raw phase convertResponse gives there plus whole turns, to the bit. The
// curve is followed in small steps of log frequency, halved where the phase
// turns fast; points where the response is not finite are stepped over. A
// frequency that is not positive and finite, or a phase there that is not
// finite, gives the raw phase.
double followedPhaseDeg(const AmplifierConstants& k, const AmplifierDerived& d, double beta, double hz);
double followedPhaseDeg(const Circuit& circuit, double beta, double hz);

}  // namespace morvant
