#pragma once
// One curve of a frequency-response graph: sweep the frequencies, evaluate the
// response at each, and hand the point to the graph kind's point plotter.

#include "graph/GraphKind.h"
#include "curves/CurveState.h"

namespace morvant {

// Clears the curve's wrap counters, then plots every sweep point of the
// descriptor's range on a graph of `kind` in colour `curveIndex`.
void sweepCurve(CurveContext& pass, const GraphKind& kind, const CurveResponse& response, int curveIndex);

// Gain and phase against frequency, each on the panel of the kind that shows
// it (gain in curve slot 0, phase in slot 1); the phase unwrapped first where
// the kind's rule says so.
void plotBodePoint(CurveContext& pass, const GraphKind& kind, const Complex& response, double frequency,
                   int curveIndex);

}  // namespace morvant
