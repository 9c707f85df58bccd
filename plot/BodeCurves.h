#pragma once
// One curve of a frequency-response graph: sweep the frequencies, evaluate the
// response at each, and hand the point to the graph kind's point plotter.

#include "plot/PassState.h"

namespace morvant {

// Clears the curve's wrap counters, then plots every sweep point of the
// descriptor's range on graph `graphId` in curve slot and colour `curveIndex`.
void sweepCurve(PassContext& pass, int graphId, const CurveResponse& response, int curveIndex);

// Gain and phase against frequency: graph 105 both (gain above, phase below),
// 63 gain, 70 phase.
void plotBodePoint(PassContext& pass, int graphId, const Complex& response, double frequency, int curveIndex);

}  // namespace morvant
