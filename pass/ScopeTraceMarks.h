#pragma once
// An oscilloscope trace drawn over the square-wave response: the trace as a
// line in the measurement's colour on the steady-state panel, its edges
// aligned with the model's and its amplitude brought to the picture's input
// amplitude (as compareTraceWithSquareWave fits them), and beside the panel a
// legend naming the file with the RMS difference that alignment leaves.

#include <optional>
#include <string>
#include <vector>

#include "curves/CurveState.h"
#include "measurement/ScopeTrace.h"
#include "measurement/TraceComparison.h"
#include "model/Circuit.h"
#include "text/Language.h"

namespace morvant {

struct ScopeTraceMarks {
    std::vector<ScopeSample> samples;  // in time order; empty: nothing is drawn
    double comparedRatio = 0.01;       // beta of the steady state the trace is compared with
    std::string nameUtf8;              // the file's name, already escaped for display
    // The comparison when the owner keeps it (the window computes it once per
    // change: it costs about a thousand passes over the samples); none: the
    // pass computes it.
    std::optional<TraceComparison> comparison;
    bool empty() const { return samples.empty(); }
};

// The trace against the steady state of `ratio` for a square wave of
// `squareHz` and unit amplitude, as the picture and the 解説 state it.
TraceComparison compareScopeTrace(const std::vector<ScopeSample>& samples, const Circuit& circuit, double ratio,
                                  double squareHz);

// The RMS difference as the picture writes it: four digits and an SI letter
// with the unit ("3.215mV").
std::string scopeRmsText(double volts);

// The lines of the legend below "測定" and the file's name (UTF-8), each short
// enough for the margin beside the plot: "RMS 差" and the RMS difference, the
// compared ratio ("比較 1.00 %"), the input amplitude that fits the trace
// ("入力 100.0mV") and the one its voltages are scaled to ("換算 1V"); a
// single line saying there is no comparison when `comparison` is not valid.
std::vector<std::string> scopeLegendLines(const TraceComparison& comparison, double comparedRatio,
                                          double pictureAmplitude, Language language);

// What was drawn, for tests.
struct ScopeTraceDrawing {
    int segments = 0;         // line segments of the trace
    double timeShiftS = 0.0;  // added to every sample's time to place it on the picture's time axis
    double voltScale = 1.0;   // every sample's voltage multiplied by it
};

// Draws the trace over the square-wave picture just drawn (its viewports are
// in pass.state) on the lower, steady-state panel, clipped to it, and the
// legend beside that panel. Samples past the panel's time axis are not drawn;
// a dense trace is drawn as a scope screen draws it, one vertical stroke per
// logical column between its lowest and highest sample there.
ScopeTraceDrawing drawScopeTrace(const ScopeTraceMarks& marks, const Circuit& circuit, double squareHz,
                                 double pictureAmplitude, CurveContext& pass);

}  // namespace morvant
