#pragma once
// The numbers of the readout under the mouse: each curve's gain and phase at
// exactly the cursor's frequency, computed from the model (not read off the
// picture), the phase moved onto the turn of the curve drawn under the cursor,
// and the sampled locus point nearest the mouse.

#include <array>
#include <limits>
#include <span>

#include "model/Circuit.h"

namespace morvant {

struct CurveReading {
    bool shown = false;     // false: the curve is hidden; the other fields are left as they are
    double beta = 0.0;      // feedback ratio of the curve
    Complex response;       // Af at s = j 6.2831854 hz, exactly as a drawing pass computes it
    GainPhase value;        // convertResponse(response); the phase is the raw one, not unwrapped
};

struct Readout {
    double hz = 0.0;                                   // the cursor's frequency [Hz]
    std::array<CurveReading, kCurveCount> curves{};    // index = curve index (colour slot)
};

// Every curve of `circuit` at frequency `hz` (any value; a non-positive or
// non-finite one gives whatever the model gives, possibly non-finite numbers).
Readout readoutAt(const Circuit& circuit, double hz);

// `rawPhaseDeg` moved by whole turns (360 degrees) to the turn nearest
// `referenceDeg`, the drawn curve's unwrapped phase near the same frequency, so
// the readout shows the phase the curve under it shows. A non-finite argument
// returns rawPhaseDeg unchanged.
double phaseNearReference(double rawPhaseDeg, double referenceDeg);

// One drawn point of a phase curve, as the drawing pass plotted it.
struct DrawnPhasePoint {
    double hz = 0.0;        // frequency [Hz]
    double phaseDeg = 0.0;  // the unwrapped phase drawn there [degrees]
};

// The drawn phase of the point nearest `hz` in log frequency, the reference
// for phaseNearReference (neighbouring points of a drawn curve differ by a few
// degrees, far less than half a turn). `points` in rising frequency; NaN when
// empty or hz is not positive.
double drawnPhaseNear(std::span<const DrawnPhasePoint> points, double hz);

// One sampled point of a locus curve, in the caller's coordinates.
struct LocusSample {
    double hz = 0.0;  // frequency of the sample [Hz]
    double re = 0.0;  // real part (across)
    double im = 0.0;  // imaginary part (up)
};

struct LocusCurve {
    int curveIndex = 0;                    // colour slot, handed back in the pick
    std::span<const LocusSample> samples;  // the points as drawn
};

struct LocusPick {
    int curveIndex = -1;   // -1: no finite sample at all
    int sampleIndex = -1;  // index into that curve's samples
    double distance = std::numeric_limits<double>::infinity();  // in scaled units
    bool found() const { return curveIndex >= 0; }
};

// The sample of all `curves` nearest (re, im), the distance measured after
// multiplying the real offsets by reScale and the imaginary ones by imScale
// (pixels per unit, so that "nearest" is what the eye sees). Non-finite samples
// are skipped; ties go to the earlier curve, then the earlier sample.
LocusPick nearestLocusSample(std::span<const LocusCurve> curves, double re, double im, double reScale = 1.0,
                             double imScale = 1.0);

}  // namespace morvant
