#pragma once
// One complete drawing pass of an analysis of a circuit.

#include "model/Circuit.h"
#include "pass/Analyses.h"
#include "curves/CurveState.h"
#include "text/Language.h"

namespace morvant {

// Fills the pass's descriptor from the circuit (sweep, axis ranges), draws every
// shown curve of the family with its legend entry, then the completion signal;
// resets the per-pass counters. The unwrap memory carries over to the next pass.
void drawAnalysis(const Circuit& circuit, Analysis analysis, CurveContext& pass);

// Stores the circuit's sweep and axis ranges, the analysis's title, the legend
// tag and the pen width (the first steps of drawAnalysis).
void storeAnalysisDescriptor(GraphDescriptor& d, const Circuit& circuit, Analysis analysis,
                             Language language = Language::Japanese);

// The completion signal, then the per-pass counters back to 0.
void finishAnalysis(CurveContext& pass);

}  // namespace morvant
