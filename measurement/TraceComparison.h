#pragma once
// An oscilloscope trace beside the model's steady-state answer to the square
// wave: how far apart they are once the edges are aligned.
//
// How the edges are aligned: a scope's t = 0 is where it triggered, not where
// the input's rising edge was, and the input's amplitude at the gate is seldom
// known exactly. So the model's steady state for a unit amplitude, m(t), is
// delayed by d and scaled by a, and the pair that brings it nearest the trace
// in the least-squares sense is taken: for each d the best a is closed form,
// a = sum(v m) / sum(m m), and the residual is least where
// sum(v m)^2 / sum(m m) is largest.
//
// How d is found, at a cost that does not grow with the trace much: a file
// may hold kMaxScopeSamples samples and the comparison is made again at every
// change of the circuit.
// 1. A grid of kDelaySteps delays over one period. m is tabled at the grid's
//    steps and each sample counted at the step nearest its phase in the
//    period, so both sums for every delay are circular correlations of the
//    table with the per-step sums of v and of the counts (kDelaySteps^2
//    products, whatever the trace's length).
// 2. Golden-section search within two grid steps either side of the best,
//    on the exact m(t - d). A longer trace than kRefinedSamples is searched
//    on the samples near its edges (within kEdgeWindow of a period), where
//    the edge's place shows, at most kRefinedSamples of them.
// 3. a and the RMS difference sqrt(mean((v - a m(t - d))^2)) over every
//    sample.
// The steady state changes sign every half period, so (d, a) and
// (d + T/2, -a) fit alike: the pair with a > 0 is the one reported.

#include <cstddef>
#include <vector>

#include "measurement/ScopeTrace.h"
#include "model/SquareWave.h"

namespace morvant {

inline constexpr int kDelaySteps = 1000;
inline constexpr std::size_t kRefinedSamples = 5000;
inline constexpr double kEdgeWindow = 0.02;

struct TraceComparison {
    bool valid = false;         // false for a stage that is not stable or a trace the model is flat over
    double delayS = 0.0;        // the input's rising edge after the trace's t = 0, in [0, T)
    double amplitudeV = 0.0;    // the input amplitude that fits best, > 0
    double rmsDifferenceV = 0.0;
};

// `unit` is the model's answer for an input amplitude of 1.
TraceComparison compareTraceWithSquareWave(const SquareWaveResponse& unit, const std::vector<ScopeSample>& samples);

}  // namespace morvant
