#pragma once
// One complete drawing pass of the selected analysis on `displayState.dc`.

#include "graph/GraphDescriptor.h"
#include "model/Amplifier.h"

namespace morvant {

// Feedback ratios in stored order; curve i uses entry 5 - i.
inline constexpr double FeedbackRatios[6] = {1.0, 0.3, 0.1, 0.03, 0.01, 0.0};
// Graph id per analysis index 1..4: gain and phase, gain, phase, vector locus.
inline constexpr int AnalysisGraphIds[4] = {105, 63, 70, 46};

// Fills the descriptor, derives the amplifier values, draws six curves with their
// legend entries, then the completion signal; resets the per-pass counters.
void drawAnalysis();

// Stores the fixed sweep and axis ranges, title, legend tag and pen width
// (the first steps of drawAnalysis).
void storeAnalysisDescriptor(GraphDescriptor& d, int analysisIndex);

void drawCurve(int graphId, ResponseFunction response, GraphDescriptor& d);
void finishAnalysis();

}  // namespace morvant
