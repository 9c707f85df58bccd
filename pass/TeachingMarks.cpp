/*
 * Draws the teaching marks and cursor readouts on the frequency pictures. drawBandwidthAnnotations
 * puts corner ticks, peak marks and a label column on a gain plot, from annotateCircuit. On the
 * locus it instead puts decade dots and a direction arrow, computed with closedLoopGain.
 * collectDrawnCurves returns a sweep observer that records each shown curve's plotted phases and
 * locus samples. readoutOnDrawnTurns, readoutAtPoint and comparedCurveAsDrawn read that record so
 * that readouts sit on the same phase turn as the drawn curves. drawReadout then draws a cursor,
 * dots on the curves and a boxed list of values. Marks inside a plot clip to it and restore the
 * window clip afterwards.
 */
#include "pass/TeachingMarks.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "axes/CurveLabels.h"
#include "axes/NumberFormat.h"
#include "bandwidth/Annotations.h"
#include "draw/Primitives.h"
#include "graph/PointPlot.h"
#include "measurement/Comparison.h"
#include "model/PhaseBranch.h"
#include "pass/MeasuredMarks.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

// Small text: 5 x 10 logical units a character, so that six curves' labels
// fit the free column right of the plots.
constexpr double kSmallWidth = 0.625;
constexpr double kSmallHeight = 0.625;
// Box widths and label offsets are sized from these, counting Shift JIS bytes as columns.
constexpr int kSmallCharWidth = 5;
constexpr int kSmallLineHeight = 10;

// Text is converted from UTF-8 to Shift JIS before drawing.
void smallText(const DrawContext& dc, int x, int y, const std::string& utf8, ColourSlot colour) {
    drawText(dc, x, y, toSjis(utf8), kSmallWidth, kSmallHeight, colour, 0);
}

// Both tests include the edges; y grows downward, so bottom is the largest y of the plot.
bool insideX(const PlotViewport& v, int x) { return x >= v.left && x <= v.left + v.width; }
bool insideY(const PlotViewport& v, int y) { return y <= v.bottom && y >= v.bottom - v.height; }

// The viewport that plots gain against frequency on this graph, if any.
const PlotViewport* gainViewport(const GraphViewports& views, int graphId) {
    // Any graph id other than these two gets no gain viewport, and drawBandwidthAnnotations then
    // draws nothing.
    if (graphId == 105) return &views.upper;
    if (graphId == 63) return &views.single;
    return nullptr;
}

// splitPrefix returns the mantissa and sets the letter, where a space means no prefix. Non-finite
// values give "--".
std::string prefixed(double value, const char* unit) {
    if (!std::isfinite(value)) return "--";
    char letter = ' ';
    const double m = splitPrefix(value, ' ', letter);
    char buffer[64];
    formatInCLocale(buffer, sizeof buffer, "%.4g%s%s", m, letter == ' ' ? "" : std::string(1, letter).c_str(), unit);
    return buffer;
}

std::string valueOr(const AnnotatedValue& v, const char* unit) {
    return v.exists() ? prefixed(v.value, unit) : "--";
}

// The reason a missing value is missing, short enough for the label column.
std::string shortStatus(ValueStatus status) {
    switch (status) {
        case ValueStatus::Found: return "";
        case ValueStatus::BelowSweep: return "下限外";
        case ValueStatus::AboveSweep: return "上限外";
        case ValueStatus::PeakAtRangeEnd: return "山なし";
        case ValueStatus::Pole: return "極";
        case ValueStatus::NonFinite: return "発散";
        case ValueStatus::InvalidSweep: return "範囲不正";
    }
    return "";
}

// A missing value shows "--" followed by its short reason, e.g. "--極".
std::string valueOrReason(const AnnotatedValue& v, const char* unit) {
    return v.exists() ? prefixed(v.value, unit) : "--" + shortStatus(v.status);
}

std::string signedFixed(double value, const char* format) {
    char buffer[48];
    formatInCLocale(buffer, sizeof buffer, format, value);
    return buffer;
}

// A vertical tick from y − 5 to y + 6; it is skipped when the point falls outside the plot.
void cornerTick(const DrawContext& dc, const PlotViewport& v, double hz, double gainDb, ColourSlot colour) {
    const int x = worldToLogicalX(v, hz);
    const int y = worldToLogicalY(v, gainDb);
    if (!insideX(v, x) || !insideY(v, y)) return;
    penSegment(dc, x, y - 5, x, y + 6, colour, 0, PenStyle::Solid);
}

// The triangle's point sits one unit above the peak, so the mark does not cover the curve there.
void peakMark(const DrawContext& dc, const PlotViewport& v, double hz, double gainDb, ColourSlot colour) {
    const int x = worldToLogicalX(v, hz);
    const int y = worldToLogicalY(v, gainDb);
    if (!insideX(v, x) || !insideY(v, y)) return;
    // A small triangle pointing down at the peak.
    penSegment(dc, x - 4, y - 7, x + 4, y - 7, colour, 0, PenStyle::Solid);
    penSegment(dc, x - 4, y - 7, x, y - 1, colour, 0, PenStyle::Solid);
    penSegment(dc, x + 4, y - 7, x, y - 1, colour, 0, PenStyle::Solid);
}

// The labels of every curve in the column right of the gain plot, under the legend.
void drawLabelColumn(const DrawContext& dc, const PlotViewport& v, const CircuitAnnotations& all) {
    // Right of the frequency axis's last tick label, under the legend's six rows.
    const int x = v.left + v.width + 20;
    // Starts below 8 rows of 16 units plus 4, then two heading rows, then two rows for each curve
    // with 2 units between curves.
    int y = v.bottom - v.height + 16 * 8 + 4;
    smallText(dc, x, y, "帯域 GBW 帰還量", ColourSlot::Black);
    y += kSmallLineHeight;
    smallText(dc, x, y, "予測 下/上", ColourSlot::Black);
    y += kSmallLineHeight + 2;
    for (const CurveAnnotation& c : all.curves) {
        const ColourSlot colour = curveColour(c.curveIndex);
        // First row: measured bandwidth with its reason if missing, gain-bandwidth product,
        // feedback amount in dB, and "!" when the loop gain exceeds one.
        std::string first = valueOrReason(c.bandwidthHz, "") + " " + valueOr(c.gainBandwidthHz, "") + " ";
        first += c.feedbackFactorDb.exists() ? signedFixed(c.feedbackFactorDb.value, "%.1fdB") : "--";
        if (c.loopGainAboveOne) first += "!";
        smallText(dc, x, y, first, colour);
        y += kSmallLineHeight;
        // The second row is indented one space and holds the predicted lower and upper corners.
        smallText(dc, x, y, " " + valueOrReason(c.predictedLowerHz, "") + "/" + valueOrReason(c.predictedUpperHz, ""),
                  colour);
        y += kSmallLineHeight + 2;
    }
}

// Ticks and peaks are clipped to the plot; the label column is drawn after clipToWindow because it
// lies right of the plot.
void drawGainAnnotations(const DrawContext& dc, const PlotViewport& v, const CircuitAnnotations& all) {
    clipToPlotArea(dc, v);
    for (const CurveAnnotation& c : all.curves) {
        // A curve without a midband gain gets no marks, because every mark is placed relative to
        // that level.
        if (!c.midbandGainDb.exists()) continue;
        const ColourSlot colour = curveColour(c.curveIndex);
        const double cornerDb = c.midbandGainDb.value - kCornerDropDb;
        if (c.lowerHz.exists()) cornerTick(dc, v, c.lowerHz.value, cornerDb, colour);
        if (c.upperHz.exists()) cornerTick(dc, v, c.upperHz.value, cornerDb, colour);
        if (c.midbandHz.exists()) peakMark(dc, v, c.midbandHz.value, c.midbandGainDb.value, colour);
    }
    clipToWindow(dc);
    drawLabelColumn(dc, v, all);
}

// The shown curve reaching farthest from the origin over the labelled decades
// (sampled at half decades): the decade marks follow it.
int outermostCurve(const Circuit& circuit) {
    // Returns −1 when no curve is shown. Ties keep the lower index, because only a strictly larger
    // reach replaces the best. Non-finite magnitudes are ignored.
    int best = -1;
    double farthest = -1.0;
    for (int i = 0; i < kCurveCount; ++i) {
        if (!circuit.curves[i].shown) continue;
        double reach = 0.0;
        // Steps by √10 from 0.1 Hz; the 1.0001 factor keeps the 10 MHz sample despite rounding in
        // the repeated multiplication.
        for (double hz = 0.1; hz <= 1.0e7 * 1.0001; hz *= std::sqrt(10.0)) {
            const Complex a = closedLoopGain(circuit, circuit.curves[i].ratio, hz);
            const double r = std::hypot(real(a), imag(a));
            if (std::isfinite(r)) reach = std::max(reach, r);
        }
        if (reach > farthest) farthest = reach, best = i;
    }
    return best;
}

struct LogicalPoint {
    double x = 0.0, y = 0.0;
};

LogicalPoint locusPoint(const PlotViewport& v, const Complex& a) {
    return {double(worldToLogicalX(v, real(a))), double(worldToLogicalY(v, imag(a)))};
}

void drawArrowHead(const DrawContext& dc, LogicalPoint tip, double dx, double dy, ColourSlot colour) {
    const double length = std::hypot(dx, dy);
    // A zero or NaN direction draws nothing.
    if (!(length > 0.0)) return;
    const double ux = dx / length, uy = dy / length;
    constexpr double kBack = 8.0, kSide = 4.0;
    const int tx = int(std::lround(tip.x)), ty = int(std::lround(tip.y));
    // Each barb lies 8 units back along the direction and 4 units to one side, rotated by the unit
    // vector.
    const int lx = int(std::lround(tip.x - kBack * ux - kSide * uy));
    const int ly = int(std::lround(tip.y - kBack * uy + kSide * ux));
    const int rx = int(std::lround(tip.x - kBack * ux + kSide * uy));
    const int ry = int(std::lround(tip.y - kBack * uy - kSide * ux));
    penSegment(dc, lx, ly, tx, ty, colour, 0, PenStyle::Solid);
    penSegment(dc, rx, ry, tx, ty, colour, 0, PenStyle::Solid);
}

void drawLocusAnnotations(const DrawContext& dc, const PlotViewport& v, const Circuit& circuit) {
    const int curve = outermostCurve(circuit);
    if (curve < 0) return;
    const double beta = circuit.curves[curve].ratio;
    const ColourSlot colour = ColourSlot::Black;
    clipToPlotArea(dc, v);
    for (int decade = -1; decade <= 7; ++decade) {
        const double hz = std::pow(10.0, decade);
        // Decades 0.1 Hz to 10 MHz are labelled only inside the sweep, with a 1e-12 relative
        // tolerance at both ends.
        if (hz < circuit.sweep.freqMin * (1 - 1e-12) || hz > circuit.sweep.freqMax * (1 + 1e-12)) continue;
        const Complex a = closedLoopGain(circuit, beta, hz);
        if (!std::isfinite(real(a)) || !std::isfinite(imag(a))) continue;
        const LogicalPoint p = locusPoint(v, a);
        const int x = int(p.x), y = int(p.y);
        if (!insideX(v, x) || !insideY(v, y)) continue;
        filledBox(dc, x - 1, y - 1, x + 1, y + 1, colour);
        // The label outside the curve: away from the plot's centre.
        const int cx = v.left + v.width / 2, cy = v.bottom - v.height / 2;
        const std::string text = tickLabelText(hz, ' ');
        std::string trimmed = text;
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        const int w = int(trimmed.size()) * kSmallCharWidth;
        // The label goes right of the dot when the dot is right of centre and left otherwise, and
        // below it when the dot is below centre.
        const int lx = x >= cx ? x + 3 : x - 3 - w;
        const int ly = y >= cy ? y + 2 : y - 2 - kSmallLineHeight;
        smallText(dc, lx, ly, trimmed + "Hz", colour);
    }
    // The arrow in the sweep's logarithmic middle (1 kHz on the design's sweep), between two labelled
    // decades, pointing along the curve towards three times that frequency.
    const double arrowHz = std::sqrt(circuit.sweep.freqMin * circuit.sweep.freqMax);
    const LogicalPoint from = locusPoint(v, closedLoopGain(circuit, beta, arrowHz));
    const LogicalPoint to = locusPoint(v, closedLoopGain(circuit, beta, arrowHz * 3.0));
    // The tip is at the higher frequency, so the arrow points the way frequency rises along the
    // locus.
    drawArrowHead(dc, to, to.x - from.x, to.y - from.y, colour);
    clipToWindow(dc);
}


size_t sjisLength(const std::string& utf8) { return toSjis(utf8).size(); }

// A box's lines of text, each in its colour.
using BoxLines = std::vector<std::pair<std::string, ColourSlot>>;

// The box of lines at (x, y) top-left, kept inside the viewport.
void drawBox(const DrawContext& dc, const PlotViewport& v, int cursorX, int topY, const BoxLines& lines) {
    // Example: a longest line of 20 bytes and 3 lines give a box 106 wide and 34 high.
    size_t longest = 0;
    for (const auto& line : lines) longest = std::max(longest, sjisLength(line.first));
    const int w = int(longest) * kSmallCharWidth + 6;
    const int h = int(lines.size()) * kSmallLineHeight + 4;
    int x = cursorX + 6;
    // A box that would pass the right edge flips to the cursor's left, then is held at the left
    // edge. With left 50, width 400, cursor 420 and w 100, x becomes 314.
    if (x + w > v.left + v.width) x = cursorX - 6 - w;
    x = std::max(x, v.left);
    filledBox(dc, x, topY, x + w, topY + h, ColourSlot::White);
    penSegment(dc, x, topY, x + w, topY, ColourSlot::Black, 0, PenStyle::Solid);
    penSegment(dc, x + w, topY, x + w, topY + h, ColourSlot::Black, 0, PenStyle::Solid);
    penSegment(dc, x + w, topY + h, x, topY + h, ColourSlot::Black, 0, PenStyle::Solid);
    penSegment(dc, x, topY + h, x, topY, ColourSlot::Black, 0, PenStyle::Solid);
    int y = topY + 2;
    for (const auto& line : lines) {
        smallText(dc, x + 3, y, line.first, line.second);
        y += kSmallLineHeight;
    }
}

void drawFrequencyCursor(const DrawContext& dc, const PlotViewport& v, double hz) {
    const int x = worldToLogicalX(v, hz);
    if (!insideX(v, x)) return;
    // Dashed: the grid is dotted, and the cursor must not pass for one of its lines.
    penSegment(dc, x, v.bottom - v.height, x, v.bottom, ColourSlot::Black, 0, PenStyle::Dash);
}

void curveDot(const DrawContext& dc, const PlotViewport& v, double hz, double value, ColourSlot colour) {
    const int x = worldToLogicalX(v, hz);
    const int y = worldToLogicalY(v, value);
    if (!insideX(v, x) || !insideY(v, y)) return;
    filledBox(dc, x - 2, y - 2, x + 2, y + 2, colour);
}

// With no nearest measured point the box gets no measurement line.
void addMeasuredLine(BoxLines& lines, const MeasuredPoint* nearestMeasured) {
    if (nearestMeasured != nullptr) lines.push_back({"測定 " + measuredReadoutText(*nearestMeasured), kMeasuredMarkColour});
}

// Each panel listed for the graph id gets the dashed cursor and one dot per shown curve, on gain
// or phase. The box goes only on the first panel, and any other id draws nothing.
void drawBodeReadout(const DrawContext& dc, const GraphViewports& views, int graphId, const Readout& readout,
                     const MeasuredPoint* nearestMeasured) {
    std::vector<std::pair<const PlotViewport*, bool>> panels;  // viewport, plots gain
    if (graphId == 105) panels = {{&views.upper, true}, {&views.lower, false}};
    if (graphId == 63) panels = {{&views.single, true}};
    if (graphId == 70) panels = {{&views.single, false}};
    for (const auto& [v, gain] : panels) {
        clipToPlotArea(dc, *v);
        drawFrequencyCursor(dc, *v, readout.hz);
        for (int i = 0; i < kCurveCount; ++i) {
            const CurveReading& c = readout.curves[i];
            if (!c.shown) continue;
            curveDot(dc, *v, readout.hz, gain ? c.value.gainDb : c.value.phaseDeg, curveColour(i));
        }
    }
    if (panels.empty()) return;
    const PlotViewport& first = *panels.front().first;
    BoxLines lines{{readoutFrequencyText(readout.hz), ColourSlot::Black}};
    for (const ReadoutRow& row : readoutRows(readout))
        lines.push_back({row.ratio + "% " + row.gainDb + "dB " + row.phaseDeg + "°", curveColour(row.curveIndex)});
    addMeasuredLine(lines, nearestMeasured);
    clipToPlotArea(dc, first);
    // The box is anchored at the cursor's x, 4 units below the first panel's top.
    drawBox(dc, first, worldToLogicalX(first, readout.hz), first.bottom - first.height + 4, lines);
    clipToWindow(dc);
}

void drawLocusReadout(const DrawContext& dc, const PlotViewport& v, const Readout& readout, int locusCurve,
                      const MeasuredPoint* nearestMeasured) {
    // A curve index that is out of range or not shown falls back to the first shown curve; with
    // none shown, nothing is drawn.
    if (locusCurve < 0 || locusCurve >= kCurveCount || !readout.curves[locusCurve].shown) {
        locusCurve = -1;
        for (int i = 0; i < kCurveCount && locusCurve < 0; ++i)
            if (readout.curves[i].shown) locusCurve = i;
    }
    if (locusCurve < 0) return;
    clipToPlotArea(dc, v);
    for (int i = 0; i < kCurveCount; ++i) {
        const CurveReading& c = readout.curves[i];
        if (!c.shown) continue;
        const int x = worldToLogicalX(v, real(c.response)), y = worldToLogicalY(v, imag(c.response));
        if (!insideX(v, x) || !insideY(v, y)) continue;
        // The picked curve's dot is 7 units wide, the others' 5.
        if (i == locusCurve)
            filledBox(dc, x - 3, y - 3, x + 3, y + 3, curveColour(i));
        else
            filledBox(dc, x - 2, y - 2, x + 2, y + 2, curveColour(i));
    }
    const CurveReading& picked = readout.curves[locusCurve];
    std::string ratio;
    for (const ReadoutRow& row : readoutRows(readout))
        if (row.curveIndex == locusCurve) ratio = row.ratio;
    BoxLines lines{
        {readoutFrequencyText(readout.hz), ColourSlot::Black},
        {"β " + ratio + "%", curveColour(locusCurve)},
        {"Re " + signedFixed(real(picked.response), "%+.4g"), ColourSlot::Black},
        {"Im " + signedFixed(imag(picked.response), "%+.4g"), ColourSlot::Black},
        {signedFixed(picked.value.gainDb, "%+.2f") + "dB " + signedFixed(picked.value.phaseDeg, "%+.1f") + "°",
         ColourSlot::Black}};
    addMeasuredLine(lines, nearestMeasured);
    const int x = worldToLogicalX(v, real(picked.response));
    // The anchor is clamped into the panel, so the box stays inside even when the picked point
    // lies off the plot.
    drawBox(dc, v, std::clamp(x, v.left, v.left + v.width), v.bottom - v.height + 4, lines);
    clipToWindow(dc);
}

}  // namespace

// The current curve lives in a shared_ptr, so copies of the observer share it. The circuit and
// drawn are held by reference and must outlive the observer. Each sweep index 0 moves to the next
// shown curve with that beta. Example: curves 0 and 2 shown with ratios 0.01 and 0.1 give curve 0,
// then curve 2. When no curve matches, the sweep's points are ignored until the next index 0.
SweepPointObserver collectDrawnCurves(const Circuit& circuit, DrawnCurves& drawn) {
    auto current = std::make_shared<int>(-1);
    return [&circuit, &drawn, current](const SweepPoint& p) {
        if (p.index == 0) {
            int next = *current + 1;
            while (next < kCurveCount && !(circuit.curves[next].shown && circuit.curves[next].ratio == p.beta)) ++next;
            *current = next < kCurveCount ? next : -1;
        }
        if (*current < 0) return;
        // Graph 46 records locus samples; 105 and 70 record plotted phases; other ids record
        // nothing.
        if (p.graphId == 46)
            drawn.locus[*current].push_back({p.frequency, real(p.response), imag(p.response)});
        else if (p.graphId == 105 || p.graphId == 70)  // the gain graph plots no phase: nothing to follow
            drawn.phases[*current].push_back({p.frequency, p.plottedPhase});
    };
}

// The phase is moved onto the turn of the drawn curve near hz. When nothing was recorded for a
// curve, the turn comes from followedPhaseDeg.
Readout readoutOnDrawnTurns(const Circuit& circuit, double hz, const DrawnCurves& drawn) {
    Readout readout = readoutAt(circuit, hz);
    for (int i = 0; i < kCurveCount; ++i) {
        CurveReading& c = readout.curves[i];
        if (!c.shown) continue;
        const double reference = drawn.phases[i].empty() ? followedPhaseDeg(circuit, c.beta, hz)
                                                         : drawnPhaseNear(drawn.phases[i], hz);
        c.value.phaseDeg = phaseNearReference(c.value.phaseDeg, reference);
    }
    return readout;
}

ComparedCurveTrace comparedCurveAsDrawn(const MeasuredMarks& marks, const Circuit& circuit,
                                        const DrawnCurves& drawn) {
    ComparedCurveTrace trace;
    for (int i = 0; i < kCurveCount; ++i) {
        // Ratios are compared exactly; if several shown curves share the compared ratio, their
        // points are concatenated in curve order.
        if (!circuit.curves[i].shown || circuit.curves[i].ratio != marks.comparedRatio) continue;
        for (const DrawnPhasePoint& p : drawn.phases[i]) {
            trace.frequencyHz.push_back(p.hz);
            trace.plottedPhaseDeg.push_back(p.phaseDeg);
        }
    }
    return trace;
}

std::optional<MeasuredPoint> nearestMeasuredAsDrawn(const MeasuredMarks& marks, const Circuit& circuit,
                                                    const ComparedCurveTrace& trace, double hz) {
    const MeasuredPoint* nearest = nearestMeasuredPoint(marks.points, hz);
    if (nearest == nullptr) return std::nullopt;
    return measuredPointAsDrawn(marks, circuit, trace, *nearest);
}

std::string readoutFrequencyText(double hz) {
    // Zero, negative, NaN and infinite frequencies all give "--".
    if (!(hz > 0.0) || !std::isfinite(hz)) return "--";
    return prefixed(hz, "Hz");
}

std::string measuredReadoutText(const MeasuredPoint& point) {
    std::string text = readoutFrequencyText(point.frequencyHz) + " " + signedFixed(point.gainDb, "%+.2f") + "dB";
    if (point.phaseDeg) text += " " + signedFixed(*point.phaseDeg, "%+.1f") + "°";
    return text;
}

std::vector<ReadoutRow> readoutRows(const Readout& readout) {
    std::vector<ReadoutRow> rows;
    for (int i = 0; i < kCurveCount; ++i) {
        const CurveReading& c = readout.curves[i];
        if (!c.shown) continue;
        // Trailing spaces from legendValueText are trimmed so the box lines stay compact.
        std::string ratio = legendValueText(c.beta * 100.0);
        while (!ratio.empty() && ratio.back() == ' ') ratio.pop_back();
        rows.push_back({i, ratio, signedFixed(c.value.gainDb, "%+.2f"),
                        signedFixed(c.value.phaseDeg, "%+.1f")});
    }
    return rows;
}

PointReadout readoutAtPoint(const Circuit& circuit, const GraphViewports& views, int graphId, double logicalX,
                            double logicalY, const DrawnCurves& drawn) {
    auto inside = [&](const PlotViewport& v) {
        return v.width > 0 && v.height > 0 && logicalX >= v.left && logicalX <= v.left + v.width &&
               logicalY <= v.bottom && logicalY >= v.bottom - v.height;
    };
    PointReadout result;
    if (graphId == 46) {
        const PlotViewport& v = views.single;
        if (!inside(v) || !(v.xMax > v.xMin) || !(v.yMax > v.yMin)) return result;
        // Logical units per world unit. Passing both scales lets nearestLocusSample measure
        // nearness on screen rather than in world units.
        const double reScale = v.width / (v.xMax - v.xMin), imScale = v.height / (v.yMax - v.yMin);
        const double re = v.xMin + (logicalX - v.left) / reScale;
        const double im = v.yMin + (v.bottom - logicalY) / imScale;
        std::vector<LocusCurve> curves;
        for (int i = 0; i < kCurveCount; ++i)
            if (!drawn.locus[i].empty()) curves.push_back({i, drawn.locus[i]});
        const LocusPick pick = nearestLocusSample(curves, re, im, reScale, imScale);
        if (!pick.found()) return result;
        result.found = true;
        result.locusCurve = pick.curveIndex;
        result.readout = readoutOnDrawnTurns(circuit, drawn.locus[pick.curveIndex][pick.sampleIndex].hz, drawn);
        return result;
    }
    const PlotViewport* v = nullptr;
    // Graph 105 tries its upper panel first, then its lower one.
    if (graphId == 105) v = inside(views.upper) ? &views.upper : inside(views.lower) ? &views.lower : nullptr;
    if ((graphId == 63 || graphId == 70) && inside(views.single)) v = &views.single;
    // A logarithmic frequency axis needs a positive xMin and a growing range.
    if (v == nullptr || !(v->xMin > 0.0) || !(v->xMax > v->xMin)) return result;
    const double decades = std::log10(v->xMax) - std::log10(v->xMin);
    // Log interpolation: xMin 10 Hz, xMax 100 kHz (4 decades), width 400 and a point 100 units in
    // give 10^(1 + 1) = 100 Hz.
    const double hz = std::pow(10.0, std::log10(v->xMin) + (logicalX - v->left) / v->width * decades);
    result.found = std::isfinite(hz) && hz > 0.0;
    if (result.found) result.readout = readoutOnDrawnTurns(circuit, hz, drawn);
    return result;
}

void drawBandwidthAnnotations(const Circuit& circuit, int graphId, PassContext& pass) {
    const DrawContext& dc = pass.draw;
    const GraphViewports& views = pass.state.viewports;
    if (graphId == 46) {
        drawLocusAnnotations(dc, views.single, circuit);
        return;
    }
    const PlotViewport* gain = gainViewport(views, graphId);
    if (gain == nullptr) return;
    const CircuitAnnotations all = annotateCircuit(circuit);
    // When no curve has annotations, neither marks nor the label column are drawn.
    if (all.curves.empty()) return;
    drawGainAnnotations(dc, *gain, all);
}

void drawReadout(const DrawContext& dc, const GraphViewports& views, int graphId, const Readout& readout,
                 int locusCurve, const MeasuredPoint* nearestMeasured) {
    if (graphId == 46)
        drawLocusReadout(dc, views.single, readout, locusCurve, nearestMeasured);
    else
        drawBodeReadout(dc, views, graphId, readout, nearestMeasured);
}

}  // namespace morvant
