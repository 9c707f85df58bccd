#pragma once
// ngspice as a library, opened at run time: a machine without it still runs
// the program, and the check says what is missing.
//
// ngspice keeps global state and is not re-entrant. This module is its one
// owner in the process: every function below locks one mutex, so calls from
// several threads wait for each other and never overlap; ngspice's output
// never reaches the terminal (it is captured and returned).

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "model/Complex.h"
#include "spice/Netlist.h"

namespace morvant {

// The outcome of one AC analysis.
struct AcResult {
    bool ok = false;
    Message failure;  // why not, when !ok
    std::vector<double> frequencies;            // [Hz], the simulator's own points
    std::vector<std::vector<Complex>> vectors;  // per name asked for, as long as frequencies
    std::vector<std::string> output;            // ngspice's lines, "stdout ..." / "stderr ..." (at most 1000)
};

// Loads `netlist` (title first, ".end" last, lines split at '\n'), runs
// acCommand(sweep), reads the frequency vector and the node voltages named,
// then removes the circuit and its results, so every call starts from the
// same state and no result sets pile up (ngspice 39 itself keeps under 1 kB
// more per analysis). The analysis runs on ngspice's background thread and is
// halted past the time limit ("ngspice did not finish in 2 s"): ngspice 39
// loops for ever on some sweeps, and a check must never hang. Failure
// (library missing, netlist refused, any "stderr" line, a vector missing or
// short, the library asking to quit, the time up) is a message, never an
// exception. Loads and initialises the library on first use.
AcResult runAcAnalysis(std::string_view netlist, const AcSweep& sweep, const std::vector<std::string>& vectorNames);

// The outcome of one transient analysis.
struct TranResult {
    bool ok = false;
    Message failure;  // why not, when !ok
    std::vector<double> times;                 // [s], the simulator's own time points
    std::vector<std::vector<double>> vectors;  // per name asked for, as long as times
    std::vector<std::string> output;           // ngspice's lines, as AcResult's
};

// A transient analysis takes many more steps than a sweep has points: it may
// run this many times the time limit before it is halted (30 s by default).
// A run takes about a second alone; the margin is for a machine busy with other
// work, where two runs at once took 11 s each.
inline constexpr int kTransientTimeFactor = 15;

// As runAcAnalysis, with `tranCommand` ("tran TSTEP TSTOP ...") for the
// analysis and the time vector for the frequencies; halted after
// kTransientTimeFactor times the time limit.
TranResult runTransientAnalysis(std::string_view netlist, const std::string& tranCommand,
                                const std::vector<std::string>& vectorNames);

// The library's version as it announces itself ("ngspice-39"), loading it if
// needed; empty when it cannot be loaded.
std::string ngspiceVersion();

// How long one analysis may run before it is halted: 2 s unless changed.
// For tests of an endless analysis.
void setNgspiceTimeLimit(std::chrono::milliseconds limit);

// The shared library to use from the next call on, "libngspice.so.0" unless
// changed; one used before is used again as it was (ngspice cannot be
// initialised twice in one process copy). For tests of a missing library.
void useNgspiceLibrary(const std::string& fileName);

}  // namespace morvant
