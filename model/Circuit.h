#pragma once
// The circuit as a value: everything a drawing pass draws from. Its default is
// the design's circuit, so a default-constructed Circuit draws the classic
// pictures. Nothing here touches drawing state.

#include <array>

#include "model/Amplifier.h"

namespace morvant {

// The logarithmic sweep: pointCount steps from freqMin towards freqMax [Hz].
struct SweepRange {
    double freqMin = 0.1;
    double freqMax = 1.0e7;
    int pointCount = 250;
    bool operator==(const SweepRange&) const = default;
};

// The axis ranges of the four graphs.
struct AxisRanges {
    double gainMin = -10.0, gainMax = 40.0;            // [dB]
    double phaseMin = -360.0, phaseMax = 0.0;          // [degrees]
    double locusRealMin = -80.0, locusRealMax = 0.0;   // locus real axis
    double locusImagMin = -40.0, locusImagMax = 40.0;  // locus imaginary axis
    bool operator==(const AxisRanges&) const = default;
};

// One curve of the family: its feedback ratio beta (0.01 is 1 %) and whether it
// is drawn. Curve i always uses colour slot and legend row i.
struct FeedbackCurve {
    double ratio = 0.0;
    bool shown = true;
    bool operator==(const FeedbackCurve&) const = default;
};

inline constexpr int kCurveCount = 6;

// The input of the square-wave response (方形波応答): what the signal
// generator is set to.
struct SquareWaveInput {
    double frequencyHz = 100.0;
    double amplitudeV = 1.0;  // the wave swings between +amplitudeV and -amplitudeV
    bool operator==(const SquareWaveInput&) const = default;
};

struct Circuit {
    AmplifierConstants amplifier;
    // In drawing order: 0, 1, 3, 10, 30 and 100 %.
    std::array<FeedbackCurve, kCurveCount> curves = {{{0.0}, {0.01}, {0.03}, {0.1}, {0.3}, {1.0}}};
    SweepRange sweep;
    AxisRanges axes;
    SquareWaveInput squareWave;
    bool operator==(const Circuit&) const = default;
};

// The design's circuit.
inline Circuit designCircuit() { return Circuit{}; }

// R', C_o, R_in, A_0 and C_in of the given constants, in the order listed.
AmplifierDerived deriveAmplifier(const AmplifierConstants& k);

// A(s) of the amplifier without feedback. Inline: every curve point of a pass
// evaluates it, and the sweep's loop is its caller.
inline Complex amplifierGainAt(const AmplifierConstants& k, const AmplifierDerived& d, const Complex& s) {
    // The drain node: R' in parallel with C_o.
    Complex z1 = d.loadResistance / (1.0 + (d.loadResistance * d.outputCapacitance) * s);
    Complex g = (-k.transconductance) * z1;
    Complex zc = 1.0 / (k.couplingCapacitance * s);
    // The following gate: R_in in parallel with the Miller-multiplied C_in.
    Complex z2 = d.nextGateResistance / (1.0 + (d.nextGateResistance * d.inputCapacitance) * s);
    return (z2 / ((z1 + zc) + z2)) * g;
}

// Af(s) = A / (1 - beta A).
inline Complex feedbackGainAt(const AmplifierConstants& k, const AmplifierDerived& d, double beta, const Complex& s) {
    Complex a = amplifierGainAt(k, d, s);
    Complex denominator = 1.0 - (beta * a);
    return a / denominator;
}

// The program's own 2 pi and pi, in every conversion between frequency and
// angular frequency and between radians and degrees.
inline constexpr double kTwoPi = 6.2831854;
inline constexpr double kPi = 3.1415927;

// s = j omega with the program's own 2 pi: the angular frequency every curve
// is drawn at for a frequency f in Hz.
Complex programFrequency(double hz);

// Af at frequency hz for beta, exactly as a drawing pass computes it.
Complex closedLoopGain(const Circuit& circuit, double beta, double hz);

// Gain and phase of a response as the curves are drawn, to the bit: the same
// operations in the same order, the product with 180 before the division by
// the program's pi.
struct GainPhase {
    double gainDb = 0.0;    // 20 log10(hypot(re, im)) [dB]
    double phaseDeg = 0.0;  // atan2(im, re) * 180 / kPi [degrees]: within +-179.99999734089107
    bool operator==(const GainPhase&) const = default;
};
GainPhase convertResponse(const Complex& response);

}  // namespace morvant
