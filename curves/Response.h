#pragma once
// The numbers behind every frequency-response curve: the logarithmic sweep,
// one evaluation of the response, gain and phase, and phase unwrapping. The
// state they move is handed in; nothing here is process-wide.

#include "graph/GraphDescriptor.h"
#include "model/Circuit.h"

namespace morvant {

struct SweepState {
    double sweepRatio = 0.0;      // factor between neighbouring frequencies
    double sweepFrequency = 0.0;  // frequency of the current point [Hz]
    bool sweepValid = false;      // false: the descriptor's range yields no points
    double gainDb = 0.0;          // converted values of the current point
    double phaseDeg = 0.0;
};

// Phase-unwrap memory. The counters live for one curve; the two doubles carry
// over from curve to curve and from one drawing to the next.
struct UnwrapState {
    int wrapsDown = 0;               // upward jumps counted: each lowers by 360
    int wrapsUp = 0;                 // downward jumps counted: each raises by 360
    double previousRawPhase = 0.0;   // degrees
    double previousPhaseStep = 0.0;  // degrees
};

// The response one curve draws: Af of an amplifier for one feedback ratio.
struct CurveResponse {
    AmplifierConstants amplifier;
    AmplifierDerived derived;  // deriveAmplifier(amplifier)
    double beta = 0.0;         // feedback ratio, 0.01 is 1 %
    // Af at s = (0, 6.2831854 hz).
    Complex at(double hz) const { return feedbackGainAt(amplifier, derived, beta, Complex(0.0, kTwoPi * hz)); }
};

// sweepRatio = 10^(log10(freqMax / freqMin) / pointCount); sweepFrequency = freqMin.
// A range whose start is not below its end, a point count below 1, or a ratio
// that would not advance the frequency yields no points.
void startSweep(SweepState& s, const GraphDescriptor& d);
inline void nextSweepFrequency(SweepState& s) { s.sweepFrequency = s.sweepFrequency * s.sweepRatio; }
// sweepFrequency <= freqMax on a valid sweep.
inline bool sweepContinues(const SweepState& s, const GraphDescriptor& d) {
    return s.sweepValid && s.sweepFrequency <= d.freqMax;
}

// Stores convertResponse into gainDb and phaseDeg.
void gainAndPhase(SweepState& s, const Complex& response);

// Corrects `phase` in place by the wraps counted so far on this curve.
void unwrapPhase(UnwrapState& u, double& phase);

// Clears the wrap counters at the start of a curve.
inline void resetPhaseUnwrap(UnwrapState& u) {
    u.wrapsDown = 0;
    u.wrapsUp = 0;
}

// Whether the descriptor sweeps the design's range with the design's point
// count: its curves are unwrapped exactly as the classic program does, from
// the memory the previous drawing left.
bool isDesignSweep(const GraphDescriptor& d);

// For a curve of any other sweep, after startSweep and before its first
// point: the unwrap memory as if the sweep had come up from below on the turn
// the curve is followed on (model/PhaseBranch.h). The previous raw phase and
// step are those of the frequencies one and two sweep steps below the first,
// the wrap counters the turns of the followed phase one step below; from there
// unwrapPhase goes on as always, so that a narrowed sweep draws a piece of the
// curve the design's sweep draws (wherever its steps turn the phase well under
// the wrap threshold). A sweep that yields no points leaves the memory alone.
void seedPhaseUnwrap(UnwrapState& u, const CurveResponse& response, const SweepState& s);

}  // namespace morvant
