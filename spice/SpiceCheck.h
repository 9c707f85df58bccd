#pragma once
// The program's formula checked against ngspice: both netlists of a circuit
// through one AC analysis each, compared point by point with the pure model
// at exactly the simulator's angular frequencies, 2 pi f.

#include <string>
#include <vector>

#include "model/Circuit.h"
#include "model/Complex.h"
#include "spice/MarkSeries.h"
#include "spice/Netlist.h"

namespace morvant {

// The model's circuit agrees with the model when every curve's largest
// relative difference is at most this.
inline constexpr double kSpiceAgreement = 1e-9;

// The largest of one kind of difference over a curve, and where.
struct LargestDifference {
    double value = 0.0;  // NaN when a point was not finite
    double atHz = 0.0;   // [Hz], the simulator's frequency where it occurs
};

struct CurveCheck {
    int curve = 0;                    // index into Circuit::curves
    double ratio = 0.0;               // its beta
    std::vector<Complex> simulated;   // H_spice at each of CircuitCheck::frequencies
    LargestDifference relative;       // |H_spice - H_model| / |H_model|
    LargestDifference decibels;       // |20 log10 |H_spice| - 20 log10 |H_model|| [dB]
    LargestDifference degrees;        // |arg(H_spice / H_model)| [degrees], 0..180
    double departsAtHz = 0.0;         // [Hz] lowest frequency where relative > 1 %, 0 if none
};

// One netlist's analysis against the model.
struct CircuitCheck {
    std::vector<double> frequencies;  // [Hz], the simulator's own points
    std::vector<CurveCheck> curves;   // one per shown curve, in drawing order
};

enum class SpiceStatus {
    Agrees,           // the model's circuit within kSpiceAgreement on every curve
    Disagrees,        // ran, but some curve differs by more (or by NaN)
    BadInput,         // the circuit cannot be checked (spiceInputProblem)
    SimulatorFailed,  // ngspice missing, or it refused or could not solve a netlist
};

struct SpiceCheck {
    SpiceStatus status = SpiceStatus::BadInput;
    Message message;  // why, for BadInput and SimulatorFailed
    std::string version;    // "ngspice-39", empty when it could not be loaded
    CircuitCheck model;     // modelNetlist's analysis
    CircuitCheck full;      // fullCircuitNetlist's analysis
    double simulatorRounding = 0.0;  // simulatorRounding() over model.frequencies
    double seconds = 0.0;   // wall time of the whole check [s]
};

// Writes both netlists, runs them, compares. Serialised with every other use
// of ngspice (see spice/Ngspice.h); never throws, never prints.
SpiceCheck checkAgainstSpice(const Circuit& circuit);

// The model's gain Af for beta at s = j 2 pi f with the exact 2 pi (not the
// program's 6.2831854): what the simulator's point at f stands for.
Complex modelGainAtSimulatorFrequency(const Circuit& circuit, double beta, double hz);

// The relative rounding error to expect from the simulator's nodal solution
// of the model's circuit at these frequencies [Hz]: the double epsilon times
// the largest ratio of the coupling capacitor's admittance |2 pi f C_c| to the
// admittance of the two nodes it joins, |Y_drain + Y_gate| (at least 1). A
// coupling capacitor that is nearly a short makes the solver subtract nearly
// equal numbers; the model's formula, in impedances, does not. About 1e-14
// for the design's circuit; 1e-6 with C_c near 1 F and small C_o and C_in.
double simulatorRounding(const Circuit& circuit, const std::vector<double>& frequencies);

// Compares simulated values at `frequencies` with the model; the curve's
// differences are the largest over all points (NaN if any point is not finite).
CurveCheck compareCurve(const Circuit& circuit, int curve, const std::vector<double>& frequencies,
                        std::vector<Complex> simulated);

// The renderer's exit status: 0 agrees, 1 disagrees, 2 bad input or the
// simulator failed.
int verifyExitCode(const SpiceCheck& check);

// The renderer's table for --verify (English, lines ending in '\n'): per curve
// the largest relative difference and its frequency, the same in dB and in
// degrees, and where it first exceeds 1 %, for the model's circuit and for
// the full circuit; then the verdict, which says when a difference is within
// ten times simulatorRounding (the simulator's, not the model's). On failure,
// the one-line message.
std::string verifyTable(const SpiceCheck& check);

// One line for the window's panel, in Japanese: the verdict, the largest
// relative difference, the simulator's version and the time taken.
std::string spiceVerdictJapanese(const SpiceCheck& check);

// How far the full circuit departs from the model, in Japanese for the
// window's panel: a heading, then per shown curve its ratio, the frequency
// where the relative difference first exceeds 1 % and the gain difference
// (full circuit minus model) at the simulator's points nearest 1 MHz and
// 10 MHz ("—" where the sweep does not reach them). Lines end in '\n'; empty
// unless the simulator ran.
std::string fullCircuitDeparturesJapanese(const Circuit& circuit, const SpiceCheck& check);

// The check's simulated points as marks over the drawn curves: the model's
// circuit and the full circuit, each shown curve with its ratio. Empty unless
// the simulator ran (Agrees or Disagrees).
SpiceMarks spiceMarksOf(const Circuit& circuit, const SpiceCheck& check);

}  // namespace morvant
