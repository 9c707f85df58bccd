#pragma once
// What feedback bought, per curve: the midband gain, the two -3 dB corners, the
// bandwidth and its product with the gain, the feedback factor |1 - beta A_0|
// and the single-pole rule of thumb's corners. Everything is found on the pure
// model (closedLoopGain's own angular frequency 6.2831854 f), never on a
// sweep's points, so the figures do not depend on the sweep's point count.

#include <limits>
#include <vector>

#include "model/Circuit.h"

namespace morvant {

// Why a value exists or does not. Values that are computed from others carry
// the status of the first missing one (a bandwidth with its lower corner below
// the sweep is BelowSweep).
enum class ValueStatus {
    Found,           // the number is valid
    BelowSweep,      // the gain does not fall 3.0103 dB before freqMin
    AboveSweep,      // the gain does not fall 3.0103 dB before freqMax
    PeakAtRangeEnd,  // the gain is highest at freqMin or freqMax: no midband inside
    Pole,            // the feedback cancels the loop at the peak (a pole on the frequency axis)
    NonFinite,       // the gain, or the value itself, is not finite
    InvalidSweep,    // freqMin, freqMax are not 0 < freqMin < freqMax < inf
};

struct AnnotatedValue {
    double value = std::numeric_limits<double>::quiet_NaN();  // NaN unless status is Found
    ValueStatus status = ValueStatus::NonFinite;
    bool exists() const { return status == ValueStatus::Found; }
    bool operator==(const AnnotatedValue&) const = default;
};

struct CurveAnnotation {
    int curveIndex = -1;                // colour slot of the curve; -1 for the open loop
    double beta = 0.0;                  // feedback ratio
    AnnotatedValue midbandGainDb;       // peak of 20 log10 |Af| inside [freqMin, freqMax] [dB]
    AnnotatedValue midbandHz;           // where that peak lies [Hz]
    AnnotatedValue lowerHz;             // gain 10 log10(2) dB below the peak, below it [Hz]
    AnnotatedValue upperHz;             // the same above the peak [Hz]
    AnnotatedValue bandwidthHz;         // upperHz - lowerHz [Hz]
    AnnotatedValue gainBandwidthHz;     // |Af| at the peak (linear) * bandwidthHz [Hz]
    AnnotatedValue feedbackFactorDb;    // 20 log10 |1 - beta A_0| [dB]; A_0 = deriveAmplifier's midbandGain
    AnnotatedValue predictedLowerHz;    // open-loop lowerHz / |1 - beta A_0| [Hz]
    AnnotatedValue predictedUpperHz;    // open-loop upperHz * |1 - beta A_0| [Hz]
    bool loopGainAboveOne = false;      // beta A_0 >= 1: positive feedback stronger than unity at
                                        // midband; the circuit would latch, the figures describe the drawn curve
};

struct CircuitAnnotations {
    double midbandGainA0 = 0.0;             // A_0 = -gm R' (negative)
    CurveAnnotation openLoop;               // beta = 0, whether or not such a curve is shown
    std::vector<CurveAnnotation> curves;    // the shown curves, in drawing order
};

// The corners lie this far below the peak: 20 log10(sqrt 2) = 10 log10(2), a
// factor of 1/sqrt(2) in magnitude (half the power), the textbook's "3.0103 dB".
inline constexpr double kCornerDropDb = 3.0102999566398120;

// Annotations of one curve of `circuit` with feedback ratio `beta`, searched in
// [sweep.freqMin, sweep.freqMax]. Accuracy: the peak gain to 1e-9 dB, the
// corners to 1e-12 relative, the peak's frequency to 1e-9 relative wherever the
// peak is symmetric in log frequency (as this amplifier's is; see the .cpp).
// The predictions need the open-loop curve: pass it (curveIndex -1, beta 0) or
// nullptr to leave them NonFinite. Never throws; any constants or beta.
CurveAnnotation annotateCurve(const Circuit& circuit, double beta, int curveIndex, const CurveAnnotation* openLoop);

// Annotations of every shown curve of `circuit`, plus the open loop.
CircuitAnnotations annotateCircuit(const Circuit& circuit);

// One line of Japanese (UTF-8) for the window, saying why a value is missing;
// empty for Found.
const char* statusMessageJa(ValueStatus status);

// The same as a short English phrase for the renderer; empty for Found.
const char* statusMessageEn(ValueStatus status);

}  // namespace morvant
