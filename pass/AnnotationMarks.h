#pragma once
// The teaching annotations drawn into the picture: on a gain plot, ticks at
// each curve's corners, a mark at its peak and the column of labels
// (bandwidth, gain-bandwidth product, feedback factor, the corners as they are
// and as the single-pole rule predicts them); on the locus, decade marks along
// the outermost curve and an arrow of rising frequency.

#include "graph/GraphKind.h"
#include "model/Circuit.h"
#include "curves/CurveState.h"

namespace morvant {

struct CircuitAnnotations;

// Draws the annotations of `circuit` over the graph of `kind` just drawn (a
// gain panel: ticks at the corners, a mark at the peak and the labels; the
// locus: decade marks along the outermost curve and an arrow of rising
// frequency; the phase graph: nothing). Nothing when no curve is shown.
void drawBandwidthAnnotations(const Circuit& circuit, const GraphKind& kind, CurveContext& pass,
                              const CircuitAnnotations* computed = nullptr);

}  // namespace morvant
