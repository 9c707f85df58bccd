#pragma once
// An oscilloscope trace beside the model's steady-state answer to the square
// wave: how far apart they are once the edges are aligned.
//
// How the edges are aligned: a scope's t = 0 is where it triggered, not where
// the input's rising edge was, and the input's amplitude at the gate is seldom
// known exactly. So the model's steady state for a unit amplitude, m(t), is
// delayed by d and scaled by a, and the pair that brings it nearest the trace
// in the least-squares sense is taken: for each d the best a is closed form,
// a = sum(v m) / sum(m m); d is searched over one period on a grid of
// kDelaySteps steps, then refined by golden-section search within one grid step
// either side of the best. The RMS difference is then
// sqrt(mean((v - a m(t - d))^2)) over every sample of the trace. The steady
// state changes sign every half period, so (d, a) and (d + T/2, -a) fit alike:
// the pair with a > 0 is the one reported.

#include <vector>

#include "measurement/ScopeTrace.h"
#include "model/SquareWave.h"

namespace morvant {

inline constexpr int kDelaySteps = 1000;

struct TraceComparison {
    bool valid = false;         // false for a stage that is not stable or a trace the model is flat over
    double delayS = 0.0;        // the input's rising edge after the trace's t = 0, in [0, T)
    double amplitudeV = 0.0;    // the input amplitude that fits best, > 0
    double rmsDifferenceV = 0.0;
};

// `unit` is the model's answer for an input amplitude of 1.
TraceComparison compareTraceWithSquareWave(const SquareWaveResponse& unit, const std::vector<ScopeSample>& samples);

}  // namespace morvant
