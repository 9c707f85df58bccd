#pragma once
// The 方形波応答 (square-wave response) analysis, chosen from the 探索 menu or
// with `--analysis square`: the output of every shown ratio for a square wave
// of the circuit's amplitude (1 V unless changed), from switch-on over the first periods in the upper panel
// and in the steady state in the lower one, the input drawn in grey for
// reference; on each steady-state curve the marks of its 10 % and 90 %
// crossings after the rising edge and of its sag over the half period, and
// below the lower panel each ratio's measured rise time and sag beside what
// the corners predict.

#include <string>
#include <vector>

#include "curves/CurveState.h"
#include "model/Circuit.h"
#include "model/SquareWave.h"
#include "text/Language.h"

namespace morvant {

inline constexpr double kSquareWavePeriodsShown = 3.0;

// What the analysis draws for one shown curve.
struct SquareWaveCurve {
    int curveIndex = 0;
    double ratio = 0.0;
    SquareWaveTrace trace;  // kSquareWavePeriodsShown periods
    EdgeFigures figures;
};

// The shown curves' traces and figures at `squareHz` and the circuit's amplitude.
std::vector<SquareWaveCurve> squareWaveCurves(const Circuit& circuit, double squareHz);

// The figures' heading and one curve's line of figures as the picture writes
// them (UTF-8): its ratio, the rise time and sag, each with the prediction in
// brackets.
std::string squareWaveFigureHeading(Language language);
std::string squareWaveFigureLine(const SquareWaveCurve& curve, Language language);

// The whole picture (layout, curves, marks, legend and figures) for a square
// wave of `squareHz` (the circuit's, as the pass draws it) and the circuit's amplitude.
void drawSquareWaveAnalysis(const Circuit& circuit, double squareHz, CurveContext& pass);

}  // namespace morvant
