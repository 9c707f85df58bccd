#pragma once
// The drawing pass as morvant-bench's Pass/recording rows time it, for the
// page to time inside the browser against the native figure of the same
// machine: the program started (its first drawing of gain and phase done),
// the analysis chosen, then passes onto a recording surface, cleared before each.

#include "pass/AnalysisDriver.h"

namespace morvant {

// The mean wall-clock time of one pass over `runs` passes (at least 1) [ms].
double recordingPassMilliseconds(Analysis analysis, int runs);

}  // namespace morvant
