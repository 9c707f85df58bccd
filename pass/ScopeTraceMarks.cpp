/*
 * Draws a measured oscilloscope trace over the square-wave picture's steady-state panel, with a
 * legend beside that panel. compareScopeTrace fits the samples against a unit-amplitude
 * square-wave response for the compared ratio. drawScopeTrace takes the comparison stored in the
 * marks, or computes one, and turns it into a time shift and a voltage scale. traceColumns applies
 * them and folds the samples into one record per logical column, and drawColumns strokes those
 * records under the plot-area clip. The clip goes back to the window before the legend, whose
 * lines come from scopeLegendLines, is written outside the panel.
 */
#include "pass/ScopeTraceMarks.h"

#include <algorithm>
#include <cmath>

#include "axes/CurveLabels.h"
#include "axes/NumberFormat.h"
#include "draw/Primitives.h"
#include "graph/GraphKinds.h"
#include "graph/PointPlot.h"
#include "model/PoleZero.h"
#include "model/SquareWave.h"
#include "pass/MeasuredMarks.h"
#include "pass/MarkText.h"
#include "pass/PaintPass.h"
#include "text/Catalogue.h"
#include "text/ShiftJis.h"
#include "text/SiNumber.h"

namespace morvant {
namespace {

// Panel index passed to panelViewport for the square-wave graph: the lower, steady-state panel.
constexpr int kSteadyPanel = 1;
constexpr int kLegendRow = 16;      // [logical units]
constexpr int kLegendLineLength = 16;
// The file's name wraps onto at most this many legend rows; anything past them is not drawn.
constexpr size_t kNameRows = 2;

// Four significant digits with an SI letter, micro written as 'u'; used for the RMS and amplitude
// texts alike.
std::string shortSi(double value) { return formatSiNumber(value, {4, MantissaRange::FromOne, MicroSign::LetterU}); }

// One logical column of the trace: where it enters and leaves and how far it
// reaches, so a column holding many samples is one stroke.
struct Column {
    int x = 0;
    int first = 0, last = 0, low = 0, high = 0;
};

// Merges only neighbouring samples that share a column, so it relies on the samples being in time
// order. Example: three samples landing at x = 100 with y = 40, 55, 30 give one Column {100, first
// 40, last 30, low 30, high 55}.
std::vector<Column> traceColumns(const PlotViewport& v, const std::vector<ScopeSample>& samples, double shift,
                                 double scale) {
    std::vector<Column> columns;
    // Takes the min and max so a viewport whose xMin exceeds xMax still gives a valid window.
    const double tLow = std::min(v.xMin, v.xMax), tHigh = std::max(v.xMin, v.xMax);
    for (const ScopeSample& s : samples) {
        const double t = s.timeS + shift;
        const double volts = s.volts * scale;
        // Written as a negated range test so a NaN time fails it as well; non-finite scaled volts
        // are dropped too.
        if (!(t >= tLow && t <= tHigh) || !std::isfinite(volts)) continue;
        const int x = worldToLogicalX(v, t);
        const int y = worldToLogicalY(v, volts);
        // A new x starts a column whose four y values are all this sample's.
        if (columns.empty() || columns.back().x != x) {
            columns.push_back({x, y, y, y, y});
            continue;
        }
        Column& c = columns.back();
        c.last = y;
        c.low = std::min(c.low, y);
        c.high = std::max(c.high, y);
    }
    return columns;
}

// For each column it joins the previous column's exit to this column's entry, then draws a
// vertical stroke if the column spans more than one y. Returns the stroke count: a single
// one-sample column gives 0, and two columns where the second spans a range give 2.
int drawColumns(const DrawContext& dc, const std::vector<Column>& columns) {
    int segments = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        if (i > 0) {
            const Column& before = columns[i - 1];
            penSegment(dc, before.x, before.last, c.x, c.first, kMeasuredMarkColour, 0, PenStyle::Solid);
            ++segments;
        }
        if (c.low != c.high) {
            penSegment(dc, c.x, c.low, c.x, c.high, kMeasuredMarkColour, 0, PenStyle::Solid);
            ++segments;
        }
    }
    return segments;
}

// A short line and "測定", the file's name, then the comparison, a row each,
// beside the steady-state panel (the upper panel's margin is the feedback legend's).
void drawLegend(const DrawContext& dc, const PlotViewport& v, const ScopeTraceMarks& marks,
                const std::vector<std::string>& lines) {
    const int right = v.left + v.width;
    const int top = v.bottom - v.height;
    const int textLeft = right + 10;
    // Characters that fit right of the text, at 8 logical units each; clamped to zero when the
    // text would start past the picture's width.
    const size_t room = static_cast<size_t>(std::max(0, (kLogicalWidth - textLeft) / 8));
    // The sample line sits 8 units down, level with the first row's text.
    penSegment(dc, right + 8, top + 8, right + 8 + kLegendLineLength, top + 8, kMeasuredMarkColour, 0,
               PenStyle::Solid);
    drawPlainText(dc, right + 8 + kLegendLineLength + 4, top, toSjis(translate("測定", dc.language)),
                  ColourSlot::Black, 0);
    // The file's name on two rows: a scope's file names are long ("scope-trace-sample.csv").
    int y = top + kLegendRow;
    for (const std::string& row : wrapSjis(toSjis(marks.nameUtf8), room, kNameRows)) {
        drawPlainText(dc, textLeft, y, row, kMeasuredMarkColour, 0);
        y += kLegendRow;
    }
    for (const std::string& line : lines) {
        // Each comparison line is cut to the same width, so a long translation cannot run past the
        // picture.
        drawPlainText(dc, textLeft, y, cutSjis(toSjis(line), room), ColourSlot::Black, 0);
        y += kLegendRow;
    }
}

}  // namespace

// Builds the steady-state response at amplitude 1.0, so the fitted amplitude it reports is the
// input amplitude that would match the trace.
TraceComparison compareScopeTrace(const std::vector<ScopeSample>& samples, const Circuit& circuit, double ratio,
                                  double squareHz) {
    const AmplifierConstants& k = circuit.amplifier;
    const SquareWaveResponse unit(gainPolynomial(k, deriveAmplifier(k), ratio), squareHz, 1.0);
    return compareTraceWithSquareWave(unit, samples);
}

std::string scopeRmsText(double volts) { return shortSi(volts) + "V"; }

std::vector<std::string> scopeLegendLines(const TraceComparison& comparison, double comparedRatio,
                                          double pictureAmplitude, Language language) {
    // An invalid comparison gives one line, with no RMS or amplitude figures.
    if (!comparison.valid) return {std::string(translate("比較できない", language))};
    return {std::string(translate("RMS 差", language)), scopeRmsText(comparison.rmsDifferenceV),
            std::string(translate("比較 ", language)) + legendValueText(comparedRatio * 100.0) + "%",
            std::string(translate("入力 ", language)) + shortSi(comparison.amplitudeV) + "V",
            std::string(translate("換算 ", language)) + shortSi(pictureAmplitude) + "V"};
}

ScopeTraceDrawing drawScopeTrace(const ScopeTraceMarks& marks, const Circuit& circuit, double squareHz,
                                 double pictureAmplitude, CurveContext& pass) {
    ScopeTraceDrawing drawing;
    if (marks.empty()) return drawing;
    const DrawContext& dc = pass.draw;
    // A comparison kept by the owner is used as is, which skips the expensive fit on every
    // repaint.
    const TraceComparison comparison =
        marks.comparison ? *marks.comparison : compareScopeTrace(marks.samples, circuit, marks.comparedRatio, squareHz);
    const double first = marks.samples.front().timeS;
    if (comparison.valid) {
        // The input's rising edge at the scope's `delayS` is the picture's
        // t = 0: shifted by whole periods, the trace starts within the first.
        const double period = 1.0 / squareHz;
        // Example: delayS 0.3 ms, first sample 0.1 ms, period 1 ms. ceil(0.2) = 1, so the shift is
        // 1 − 0.3 = 0.7 ms. The edge lands at 1.0 ms, a whole period, and the first sample lands
        // at 0.8 ms, inside the first period.
        drawing.timeShiftS = std::ceil((comparison.delayS - first) / period) * period - comparison.delayS;
        // With an amplitudeV of zero the scaled voltages become non-finite, and traceColumns drops
        // them.
        drawing.voltScale = pictureAmplitude / comparison.amplitudeV;
    } else {
        // The scale stays at its default of 1.0, so the trace keeps the scope's volts.
        drawing.timeShiftS = -first;  // as the scope shows it, from the left edge
    }
    const PlotViewport& v = panelViewport(pass.state.viewports, kSquareWaveGraph, kSteadyPanel);
    // The trace must be clipped to the panel, and the window clip must be restored before the
    // legend is drawn outside it.
    clipToPlotArea(dc, v);
    drawing.segments = drawColumns(dc, traceColumns(v, marks.samples, drawing.timeShiftS, drawing.voltScale));
    clipToWindow(dc);
    drawLegend(dc, v, marks, scopeLegendLines(comparison, marks.comparedRatio, pictureAmplitude, dc.language));
    return drawing;
}

}  // namespace morvant
