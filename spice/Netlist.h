#pragma once
// The circuit as SPICE netlists: the model's own small-signal circuit and the
// circuit with a real following stage. Both drive every shown feedback curve
// from one source, so one AC analysis gives all curves. Numbers are written
// in plain exponent form in the C locale, never with SPICE's suffixes (which
// are case-blind: "M" is milli there).

#include <optional>
#include <string>
#include <vector>

#include "model/Circuit.h"
#include "io/Message.h"

namespace morvant {

// The simulator's logarithmic sweep: `ac dec pointsPerDecade freqMin freqMax`.
struct AcSweep {
    int pointsPerDecade = 31;
    double freqMin = 0.1;   // [Hz]
    double freqMax = 1e7;   // [Hz]
    bool operator==(const AcSweep&) const = default;
};

// About as many points per decade as the program's sweep has (at least 1, at
// most 1e6), over its range, and never so few that the ends are less than one
// step apart (a one-point sweep from 1 to 2 Hz gets 4 per decade). Valid for a
// sweep spiceInputProblem accepts.
AcSweep acSweepFor(const SweepRange& sweep);

// Whether ngspice finishes this sweep: distinct positive finite ends at least
// one step (1/pointsPerDecade decades) apart. With less, ngspice 39 loops for
// ever ("Reference value : inf"), so such a sweep is never handed to it.
bool acSweepFinishes(const AcSweep& sweep);

// "ac dec N fmin fmax", the analysis both netlists carry and the runner issues.
std::string acCommand(const AcSweep& sweep);

// Why the circuit cannot be checked, or nothing: every constant positive and
// finite, every shown ratio finite (negative ratios are positive feedback and
// allowed), 0 < freqMin < freqMax finite, 1..100000 points, ends far enough
// apart for acSweepFinishes, a curve shown.
std::optional<Message> spiceInputProblem(const Circuit& circuit);

// A value as SPICE reads it everywhere: 17 significant digits with an
// exponent ("1.0000000000000000e-08"), independent of the locale.
std::string spiceNumber(double value);

// The node whose voltage is curve `curveIndex`'s gain: "out0" ... "out5".
std::string outputNodeName(int curveIndex);

// Indices into circuit.curves of the curves drawn, in drawing order.
std::vector<int> shownCurves(const Circuit& circuit);

// The model's small-signal circuit, element for element: the FET as gm into
// R_D || r_d || C_o (C_o = C_ds + C_gd), C_c, the next gate as R_G || C_in
// with the Miller value C_in = (1 + |A_0|) C_gd + C_gs, and series feedback
// as a voltage source beta v(out) in series with the input. One stage
// instance per shown curve; v(out<i>) / v(in) is Af of curve i. Commented,
// with the analysis and a print line, for `ngspice -b` or any SPICE.
std::string modelNetlist(const Circuit& circuit);

// A transient run of the model's circuit driven by a square wave.
struct TransientRun {
    double frequencyHz = 100.0;  // of the square wave
    double amplitude = 1.0;      // [V], the wave swings from +A to -A
    double periods = 2.0;        // simulated from t = 0 [periods]
    double step = 0.0;           // TSTEP [s]
    double maxStep = 0.0;        // TMAX [s], the largest step the simulator takes
    double edge = 0.0;           // how long each of the wave's edges lasts [s]
    double relTol = 1e-3;        // RELTOL
};

// "tran TSTEP TSTOP 0 TMAX".
std::string tranCommand(const TransientRun& run);

// The model's circuit, as modelNetlist, with the input a square wave that
// starts from rest at t = 0 (+A for the first half period; edges of
// run.edge seconds) and a .tran analysis over run.periods periods.
std::string transientNetlist(const Circuit& circuit, const TransientRun& run);

// The same with the following stage as a real FET stage: its gate-drain
// capacitance C_gd sits between its gate and its drain, so the Miller effect
// comes out of the simulation. Assumed (and written into the comments): the
// same FET and load R_D as the first stage, nothing after it; the first stage
// keeps the model's C_o, since its gate is driven by an ideal source.
std::string fullCircuitNetlist(const Circuit& circuit);

}  // namespace morvant
