#pragma once
// The vector locus: each response as a point of the complex plane, joined to
// the previous point of the same curve.

#include "graph/GraphKind.h"
#include "curves/CurveState.h"

namespace morvant {

// At the curve's first frequency (freqMin) takes the response as the start
// point; stores its real part in the descriptor's locusStartReal, so that a
// point with that real part starts a new polyline; plots (re, im) in curve slot 0.
void plotLocusPoint(CurveContext& pass, const GraphKind& kind, const Complex& response, double frequency,
                    int curveIndex);

}  // namespace morvant
