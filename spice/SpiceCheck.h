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

// The square-wave response (model/SquareWave) checked against ngspice's
// transient analysis of the model's circuit driven by the same square wave
// from rest. The simulator's edges last TransientRun::edge, starting at the
// model's edge times, and the model's answer is averaged to match (see
// averagedOverEdge in the source): the finite edge leaves no difference.

// The transient agrees when every curve's largest difference is at most this
// fraction of its full scale (the largest |output| over the run).
inline constexpr double kTransientAgreement = 1e-6;

struct TransientCurveCheck {
    int curve = 0;
    double ratio = 0.0;
    double fullScale = 0.0;          // max |model| over the simulator's times [V]
    LargestDifference difference;    // |y_spice - y_model| / fullScale, atHz holding the time [s]
};

struct TransientCheck {
    SpiceStatus status = SpiceStatus::BadInput;
    Message message;
    std::string version;
    TransientRun run;
    std::vector<double> times;  // [s], the simulator's own points
    std::vector<TransientCurveCheck> curves;
    double seconds = 0.0;
};

// The simulator's settings for the transient check. Its edges last a
// kTransientEdgeFraction of the fastest shown curve's upper time constant
// 1 / (2 pi f_H): short beside it, yet long beside the gap under which ngspice
// merges breakpoints (5e-5 TMAX), so TMAX is at most kTransientEdgeSteps edges.
// TSTEP is the period over kTransientStepsPerPeriod (the output's spacing);
// TMAX the period over kTransientMaxStepsPerPeriod; RELTOL kTransientRelTol.
// For the design's circuit at 100 Hz what limits the agreement is the
// simulator's time step: RELTOL leaves about 1e-7 of full scale everywhere,
// and the largest difference (5e-7, the curve with the fastest edge) is at
// ngspice's first step after t = 0, where it starts its integration from
// rest. About 1 s of simulation.
// TMAX may be 2000 edges, not fewer: with at most 1000 (TMAX 2.66e-7 s for the
// design's circuit below 94 Hz) ngspice stopped with "Timestep too small" at
// 10 Hz and 50 Hz, a few microseconds after an edge late in the run; with 2000
// every frequency from 10 Hz to 20 kHz agrees (4.7e-7 to 5.0e-7). Below that
// the run fails the same way at any RELTOL that still agrees.
inline constexpr double kTransientStepsPerPeriod = 2000.0;
inline constexpr double kTransientMaxStepsPerPeriod = 40000.0;
inline constexpr double kTransientEdgeFraction = 1e-2;
inline constexpr double kTransientEdgeSteps = 2000.0;
inline constexpr double kTransientRelTol = 1e-10;

// The run for a square wave of `hz` and 1 V over two periods from rest.
TransientRun transientRunFor(const Circuit& circuit, double hz);

// Writes the transient netlist, runs it, compares with the model. Serialised
// with every other use of ngspice; never throws, never prints.
TransientCheck checkTransientAgainstSpice(const Circuit& circuit, double hz);
// The same with the simulator's settings given.
TransientCheck checkTransientAgainstSpice(const Circuit& circuit, const TransientRun& run);

int verifyExitCode(const TransientCheck& check);

// The transient rows of --verify (English, lines ending in '\n'): the run's
// settings, per curve the largest difference as a fraction of full scale and
// its time, then the verdict. On failure, the one-line message.
std::string transientVerifyTable(const TransientCheck& check);

}  // namespace morvant
