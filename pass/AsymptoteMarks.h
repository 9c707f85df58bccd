#pragma once
// 漸近線: the straight-line (Bode) approximations students draw by hand, over
// the gain and phase plots of each shown curve, dashed in the curve's colour.
// The gain: the midband level (the peak gain) with +20 dB/decade below the
// slow pole's corner and -20 dB/decade above the fast one's, the corners at
// |p| / 2 pi of the gain's two poles (model/PoleZero.h). The phase: the low
// end's phase (the zero at the origin) with a -90 degree ramp for each pole,
// from a decade below its corner to a decade above it.

#include <vector>

#include "curves/CurveState.h"
#include "graph/GraphKind.h"
#include "model/Circuit.h"

namespace morvant {

// A vertex of an asymptote: frequency [Hz] and gain [dB] or phase [degrees].
struct AsymptotePoint {
    double hz = 0.0;
    double value = 0.0;
};

// The two polylines of one curve over [freqMin, freqMax], each vertex where
// the straight lines break (and the two ends), rising in frequency; the
// corners are the poles' frequencies. Empty when the stage with this ratio is
// not stable (a pole in the right half-plane has no such asymptotes) or the
// poles are not finite.
struct CurveAsymptotes {
    std::vector<AsymptotePoint> gain;
    std::vector<AsymptotePoint> phase;
    double lowerCornerHz = 0.0;
    double upperCornerHz = 0.0;
    double midbandDb = 0.0;
    double lowerCornerDeg = 0.0;  // the phase line at each corner
    double upperCornerDeg = 0.0;
};
CurveAsymptotes curveAsymptotes(const Circuit& circuit, double beta);

// The half-height of the tick that marks a corner [logical units].
inline constexpr int kCornerTickHalf = 5;

// Draws every shown curve's asymptotes on the kind's gain and phase panels
// (none on the locus or the pole-zero plane), clipped to each plot area.
void drawAsymptotes(const Circuit& circuit, const GraphKind& kind, CurveContext& pass);

}  // namespace morvant
