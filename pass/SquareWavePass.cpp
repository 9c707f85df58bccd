#include "pass/SquareWavePass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "axes/CurveLabels.h"
#include "axes/NumberFormat.h"
#include "curves/CurvePlot.h"
#include "draw/Primitives.h"
#include "graph/GraphKinds.h"
#include "graph/PointPlot.h"
#include "model/VectorState.h"
#include "pass/AnalysisDriver.h"
#include "pass/MarkText.h"
#include "text/Catalogue.h"
#include "text/ShiftJis.h"
#include "text/SiNumber.h"

namespace morvant {
namespace {

constexpr int kUpperPanel = 0;
constexpr int kLowerPanel = 1;
constexpr int kOutputSlot = 0;
constexpr int kInputSlot = 1;
// The figures' lines, in small text: the window's picture loses its bottom
// 30-odd logical units to the caption and the menu bar (its outer size is the
// picture's), and seven lines of full-size text below the lower panel's tick
// labels would run into them. Small text ends by 446.
constexpr int kLineHeight = kSmallLineHeight + 1;  // [logical units]
constexpr int kMarkLength = 10;  // the rise marks' ticks [logical units]
constexpr int kFiguresBelowPanel = 18;  // the figures' first line below the lower panel, past its tick labels

std::string sjisText(const char* japanese, Language language) { return toSjis(translate(japanese, language)); }

// "4.558u", "47.24": three or four digits and an SI letter, as the axes write them.
std::string shortSi(double value) { return formatSiNumber(value, {4, MantissaRange::FromOne, MicroSign::LetterU}); }

// Three significant digits, trailing zeros kept ("27.0", "2.00"), no bare point ("126").
std::string percentText(double fraction) {
    char buffer[32];
    formatInCLocale(buffer, sizeof buffer, "%#.3g", fraction * 100.0);
    std::string text = buffer;
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// The input's corners from t = 0, the edges vertical. (The point at t = 0
// starts the curve, so the first edge, from 0 or -A to +A, lies on the axis.)
void drawInput(const DrawContext& dc, GraphViewports& views, GraphDescriptor& d, int panel, double squareHz,
               double amplitude) {
    const double half = 0.5 / squareHz;
    const int halves = static_cast<int>(2.0 * kSquareWavePeriodsShown);
    for (int k = 0; k < halves; ++k) {
        const double level = k % 2 == 0 ? amplitude : -amplitude;
        plotGraphPoint(dc, views, kSquareWaveGraph, panel, k * half, level, d, ColourSlot::Grey, kInputSlot);
        plotGraphPoint(dc, views, kSquareWaveGraph, panel, (k + 1) * half, level, d, ColourSlot::Grey, kInputSlot);
    }
}

// The 10 % and 90 % crossings after the rising edge (ticks from the crossing
// to the right) and the sag: the peak level held to the end of the half
// period (dotted), and the drop from it to the end level there.
void drawEdgeMarks(const DrawContext& dc, const PlotViewport& v, const EdgeFigures& e, double squareHz,
                   ColourSlot colour) {
    const double swing = e.peakLevel - e.edgeLevel;
    for (const auto& [time, fraction] : {std::pair{e.tenPercentTimeS, 0.1}, std::pair{e.ninetyPercentTimeS, 0.9}}) {
        const int x = worldToLogicalX(v, time);
        const int y = worldToLogicalY(v, e.edgeLevel + fraction * swing);
        penSegment(dc, x, y, x + kMarkLength, y, colour, 0, PenStyle::Solid);
    }
    const int peakX = worldToLogicalX(v, e.peakTimeS);
    const int endX = worldToLogicalX(v, 0.5 / squareHz);
    const int peakY = worldToLogicalY(v, e.peakLevel);
    const int endY = worldToLogicalY(v, e.endLevel);
    dottedLine(dc, peakX, peakY, endX, peakY, colour, 0, 0xCCCC);
    penSegment(dc, endX - 3, peakY, endX + 4, peakY, colour, 0, PenStyle::Solid);
    penSegment(dc, endX, peakY, endX, endY, colour, 0, PenStyle::Solid);
    penSegment(dc, endX - 3, endY, endX + 4, endY, colour, 0, PenStyle::Solid);
}

}  // namespace

std::vector<SquareWaveCurve> squareWaveCurves(const Circuit& circuit, double squareHz) {
    std::vector<SquareWaveCurve> curves;
    const AmplifierDerived d = deriveAmplifier(circuit.amplifier);
    const double amplitude = circuit.squareWave.amplitudeV;
    for (int i = 0; i < kCurveCount; ++i) {
        const FeedbackCurve& curve = circuit.curves[static_cast<size_t>(i)];
        if (!curve.shown) continue;
        const GainPolynomial g = gainPolynomial(circuit.amplifier, d, curve.ratio);
        const SquareWaveResponse response(g, squareHz, amplitude);
        curves.push_back({i, curve.ratio, sampleSquareWave(response, kSquareWavePeriodsShown),
                          edgeFigures(g, squareHz, amplitude)});
    }
    return curves;
}

std::string squareWaveFigureHeading(Language language) {
    return std::string(translate("立上り時間とサグ、( ) 内は折れ点からの予測 0.35 / f_H と π f_L / f", language));
}

std::string squareWaveFigureLine(const SquareWaveCurve& curve, Language language) {
    std::string line = legendValueText(curve.ratio * 100.0) + "%";
    const EdgeFigures& e = curve.figures;
    if (!std::isfinite(e.riseTimeS) || !std::isfinite(e.sagFraction))
        return line + std::string(translate("：安定でなく、定常状態がない", language));
    return line + std::string(translate("：立上り ", language)) + shortSi(e.riseTimeS) + "s (" +
           shortSi(e.predictedRiseTimeS) + "s)" + std::string(translate("　サグ ", language)) +
           percentText(e.sagFraction) + "% (" + percentText(e.predictedSagFraction) + "%)";
}

void drawSquareWaveAnalysis(const Circuit& circuit, double squareHz, CurveContext& pass) {
    clearUpperVectorState();
    const DrawContext& dc = pass.draw;
    CurveState& st = pass.state;
    GraphDescriptor& d = st.descriptor;
    storeAnalysisDescriptor(d, circuit, Analysis::SquareWave, dc.language);
    const std::vector<SquareWaveCurve> curves = squareWaveCurves(circuit, squareHz);
    // Both panels on one output range, wide enough for every curve and the input.
    const double amplitude = circuit.squareWave.amplitudeV;
    double largest = amplitude;
    for (const SquareWaveCurve& c : curves)
        for (const std::vector<double>* samples : {&c.trace.switchedOn, &c.trace.steady})
            for (double y : *samples)
                if (std::isfinite(y)) largest = std::max(largest, std::fabs(y));
    d.timeMin = 0.0;
    d.timeMax = kSquareWavePeriodsShown / squareHz;
    d.outputMin = -largest;
    d.outputMax = largest;
    const std::string_view title(d.title, strnlen(d.title, sizeof d.title));
    layoutGraph(dc, st.viewports, kSquareWaveGraph, d, title);
    // Solid curves: no curve drawn here latches (an unstable stage has none),
    // whatever the last frequency picture left.
    d.brokenCurve = false;
    for (PlotViewport* v : {&st.viewports.single, &st.viewports.upper, &st.viewports.lower}) v->brokenCurve = false;
    const std::string heading = sjisText("負帰還率", dc.language);
    const std::string unit = sjisText("  ［％］", dc.language);
    for (const SquareWaveCurve& c : curves) {
        const ColourSlot colour = curveColour(c.curveIndex);
        d.curveIndex = c.curveIndex;
        st.feedbackRatio = c.ratio;
        if (std::isfinite(c.figures.riseTimeS)) {
            plotGraphCurve(dc, st.viewports, kSquareWaveGraph, kUpperPanel, c.trace.time, c.trace.switchedOn, d, colour,
                           kOutputSlot);
            plotGraphCurve(dc, st.viewports, kSquareWaveGraph, kLowerPanel, c.trace.time, c.trace.steady, d, colour,
                           kOutputSlot);
            const PlotViewport& steady = panelViewport(st.viewports, kSquareWaveGraph, kLowerPanel);
            clipToPlotArea(dc, steady);
            drawEdgeMarks(dc, steady, c.figures, squareHz, colour);
            clipToWindow(dc);
        }
        drawLegendEntry(dc, firstViewport(st.viewports, kSquareWaveGraph), st.labelsDrawn, c.curveIndex, 1, heading,
                        unit, c.ratio * 100.0, colour);
        ++st.curvesDrawn;
    }
    for (int panel : {kUpperPanel, kLowerPanel}) drawInput(dc, st.viewports, d, panel, squareHz, amplitude);
    // The input's words at the top left of the upper panel, on a white box: the
    // output is below zero there for the inverting stage's first half period.
    // The figures below the lower panel's tick labels, a line each.
    const PlotViewport& upper = panelViewport(st.viewports, kSquareWaveGraph, kUpperPanel);
    const std::string input = sjisText("入力：方形波 ", dc.language) + toSjis(shortSi(squareHz)) + "Hz" +
                              sjisText("、振幅 ", dc.language) + toSjis(formatSiNumber(amplitude)) +
                              sjisText(" V（灰色）", dc.language);
    const int upperTop = upper.bottom - upper.height;
    filledBox(dc, upper.left + 4, upperTop + 3, upper.left + 8 + 8 * static_cast<int>(input.size()), upperTop + 17,
              ColourSlot::White);
    drawText(dc, upper.left + 6, upperTop + 3, input, 0.9, 0.9, ColourSlot::Black, 0);
    const PlotViewport& lower = panelViewport(st.viewports, kSquareWaveGraph, kLowerPanel);
    int y = lower.bottom + kFiguresBelowPanel;
    smallText(dc, lower.left, y, squareWaveFigureHeading(dc.language), ColourSlot::Black);
    for (const SquareWaveCurve& c : curves) {
        y += kLineHeight;
        smallText(dc, lower.left, y, squareWaveFigureLine(c, dc.language), curveColour(c.curveIndex));
    }
    drawTagLabel(dc, firstViewport(st.viewports, kSquareWaveGraph),
                 std::string_view(d.legendTag, strnlen(d.legendTag, sizeof d.legendTag)), ColourSlot::Magenta);
    finishAnalysis(pass);
}

}  // namespace morvant
