#include "pass/MeasuredMarks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string_view>

#include "axes/NumberFormat.h"
#include "draw/Primitives.h"
#include "graph/GraphKinds.h"
#include "graph/PointPlot.h"
#include "measurement/Comparison.h"
#include "model/PhaseBranch.h"
#include "pass/MarkText.h"
#include "pass/PaintPass.h"
#include "text/Catalogue.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

bool plotsPhase(const GraphKind& kind) { return shows(kind, Quantity::Phase); }

// Whether the world point lies on the viewport's axes (edges included).
bool onAxes(const PlotViewport& v, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    const double xLow = std::min(v.xMin, v.xMax), xHigh = std::max(v.xMin, v.xMax);
    const double yLow = std::min(v.yMin, v.yMax), yHigh = std::max(v.yMin, v.yMax);
    if (v.xKind == AxisKind::Logarithmic && x <= 0.0) return false;
    return x >= xLow && x <= xHigh && y >= yLow && y <= yHigh;
}

// A diamond with a dot in its middle: unlike the curves' dots and lines.
void drawMark(const DrawContext& dc, int x, int y) {
    constexpr int h = kMeasuredMarkHalf;
    constexpr ColourSlot c = kMeasuredMarkColour;
    penSegment(dc, x - h, y, x, y - h, c, 1, PenStyle::Solid);
    penSegment(dc, x, y - h, x + h, y, c, 1, PenStyle::Solid);
    penSegment(dc, x + h, y, x, y + h, c, 1, PenStyle::Solid);
    penSegment(dc, x, y + h, x - h, y, c, 1, PenStyle::Solid);
    filledBox(dc, x, y, x, y, c);
}

// Whether two viewports map x alike (the panels of a two-panel graph do).
bool sameXMapping(const PlotViewport& a, const PlotViewport& b) {
    return a.xKind == b.xKind && a.xMin == b.xMin && a.xMax == b.xMax && a.left == b.left && a.width == b.width;
}

// The logical x of every value on the axes' range, computed once for both
// panels (each costs a logarithm on a frequency axis).
std::vector<int> logicalXs(const PlotViewport& v, const std::vector<double>& xs) {
    std::vector<int> out(xs.size(), 0);
    for (size_t i = 0; i < xs.size(); ++i)
        if (onAxes(v, xs[i], v.yMin)) out[i] = worldToLogicalX(v, xs[i]);
    return out;
}

void plotMarks(const DrawContext& dc, const PlotViewport& v, const std::vector<double>& xs,
               const std::vector<std::optional<double>>& ys, MeasuredDrawing& drawing,
               const std::vector<int>* mappedXs = nullptr) {
    clipToPlotArea(dc, v);
    // A dense file puts many points on one logical position: the same mark
    // drawn again changes nothing, so each position is drawn once.
    const int columns = std::max(0, v.width) + 1;
    const int rows = std::max(0, v.height) + 1;
    std::vector<bool> taken(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (size_t i = 0; i < xs.size(); ++i) {
        if (!ys[i] || !onAxes(v, xs[i], *ys[i])) continue;
        const MarkPlacement at{mappedXs != nullptr ? (*mappedXs)[i] : worldToLogicalX(v, xs[i]),
                               worldToLogicalY(v, *ys[i])};
        drawing.marks.push_back(at);
        const int column = at.x - v.left;
        const int row = v.bottom - at.y;
        if (column >= 0 && column < columns && row >= 0 && row < rows) {
            const size_t cell = static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column);
            if (taken[cell]) continue;
            taken[cell] = true;
        }
        drawMark(dc, at.x, at.y);
    }
    clipToWindow(dc);
}

// The locus plots Re and Im of the response: magnitude from the gain, angle from the phase.
void plotLocusMarks(const DrawContext& dc, const PlotViewport& v, const MeasuredMarks& marks,
                    MeasuredDrawing& drawing) {
    std::vector<double> re;
    std::vector<std::optional<double>> im;
    for (const MeasuredPoint& p : marks.points) {
        if (!p.phaseDeg) {
            re.push_back(0.0);
            im.emplace_back();
            continue;
        }
        const double magnitude = std::pow(10.0, p.gainDb / 20.0);
        const double radians = *p.phaseDeg * (std::numbers::pi / 180.0);
        re.push_back(magnitude * std::cos(radians));
        im.emplace_back(magnitude * std::sin(radians));
    }
    plotMarks(dc, v, re, im, drawing);
}

// A mark and "測定", the file's name on the next row, and the phase shift on
// the row after when one was made: beside the lower panel of a two-panel
// graph (the upper one's margin is the feedback legend's), below the
// feedback legend of a single one.
void drawLegend(const DrawContext& dc, const GraphViewports& views, const GraphKind& kind, const MeasuredMarks& marks,
                const MeasuredDrawing& drawing) {
    const bool twoPanel = kind.layout == FrameLayout::TwoPanels;
    const PlotViewport& v = panelViewport(views, kind, kind.panelCount - 1);
    const int right = v.left + v.width;
    const int top = v.bottom - v.height + (twoPanel ? 0 : 16 * (kCurveCount + 2));
    const int nameLeft = right + 10;
    const size_t room = static_cast<size_t>(std::max(0, (kLogicalWidth - nameLeft) / 8));
    drawMark(dc, right + 16, top + 8);
    drawPlainText(dc, right + 24, top, toSjis(translate("測定", dc.language)), ColourSlot::Black, 0);
    drawPlainText(dc, nameLeft, top + 16, cutSjis(toSjis(marks.nameUtf8), room), kMeasuredMarkColour, 0);
    if (!drawing.anyShifted) return;
    // Said as a sentence ("位相を −360° ずらして表示"), on three short lines that
    // fit beside the narrowest plot.
    // The minus sign is a Japanese one in Shift-JIS: English takes the ASCII one.
    const char* minus = dc.language == Language::English ? "-" : "−";
    const std::string turn =
        (drawing.shiftTurns > 0 ? "+" : minus) + std::to_string(360 * std::abs(drawing.shiftTurns)) + "°";
    const std::string lines[] = {std::string(translate("位相を", dc.language)), turn,
                                 std::string(translate("ずらして表示", dc.language))};
    for (int i = 0; i < 3; ++i)
        drawPlainText(dc, nameLeft, top + 32 + 16 * i, cutSjis(toSjis(lines[i]), room), ColourSlot::Black, 0);
}

}  // namespace

SweepPointObserver recordComparedCurve(const MeasuredMarks& marks, ComparedCurveTrace& trace,
                                       SweepPointObserver next) {
    const double beta = marks.comparedRatio;
    return [beta, &trace, next = std::move(next)](const SweepPoint& p) {
        if (plotsPhase(*p.kind) && p.beta == beta) {
            trace.frequencyHz.push_back(p.frequency);
            trace.plottedPhaseDeg.push_back(p.plottedPhase);
        }
        if (next) next(p);
    };
}

std::vector<double> referencePhases(const MeasuredMarks& marks, const Circuit& circuit,
                                    const ComparedCurveTrace& trace) {
    std::vector<double> references;
    references.reserve(marks.points.size());
    const size_t drawn = std::min(trace.frequencyHz.size(), trace.plottedPhaseDeg.size());
    for (const MeasuredPoint& p : marks.points) {
        const double model =
            convertResponse(closedLoopGain(circuit, marks.comparedRatio, p.frequencyHz)).phaseDeg;
        if (drawn == 0) {
            references.push_back(followedPhaseDeg(circuit, marks.comparedRatio, p.frequencyHz));
            continue;
        }
        // The sweep is ascending: the nearest drawn frequency is one of the two around it.
        const auto begin = trace.frequencyHz.begin();
        const auto above = std::lower_bound(begin, begin + static_cast<std::ptrdiff_t>(drawn), p.frequencyHz);
        size_t nearest = static_cast<size_t>(above - begin);
        if (nearest == drawn) {
            nearest = drawn - 1;
        } else if (nearest > 0 && p.frequencyHz / trace.frequencyHz[nearest - 1] <
                                      trace.frequencyHz[nearest] / p.frequencyHz) {  // nearer on a log scale
            --nearest;
        }
        const double drawnPhase = trace.plottedPhaseDeg[nearest];
        references.push_back(model + 360.0 * turnsToNearest(model, drawnPhase));
    }
    return references;
}

MeasuredPoint measuredPointAsDrawn(const MeasuredMarks& marks, const Circuit& circuit,
                                   const ComparedCurveTrace& trace, const MeasuredPoint& point) {
    MeasuredMarks one;
    one.points = {point};
    one.comparedRatio = marks.comparedRatio;
    MeasuredPoint shown = point;
    shown.phaseDeg = shiftPhasesToReference(one.points, referencePhases(one, circuit, trace)).points.front().phaseDeg;
    return shown;
}

MeasuredDrawing drawMeasuredMarks(const MeasuredMarks& marks, const Circuit& circuit, const GraphKind& kind,
                                  const ComparedCurveTrace& trace, CurveContext& pass) {
    MeasuredDrawing drawing;
    if (marks.empty()) return drawing;
    const DrawContext& dc = pass.draw;
    const GraphViewports& views = pass.state.viewports;
    const ShiftedPhases shifted = shiftPhasesToReference(marks.points, referencePhases(marks, circuit, trace));
    std::vector<double> frequencies;
    std::vector<std::optional<double>> gains, phases;
    for (size_t i = 0; i < marks.points.size(); ++i) {
        frequencies.push_back(marks.points[i].frequencyHz);
        gains.emplace_back(marks.points[i].gainDb);
        phases.push_back(shifted.points[i].phaseDeg);
    }
    // The panels of a two-panel graph share their frequency axis: the first
    // panel's logical x positions serve the others with the same mapping.
    const PlotViewport& first = firstViewport(views, kind);
    const std::vector<int> firstXs = kind.panelCount > 1 ? logicalXs(first, frequencies) : std::vector<int>{};
    for (int panel = 0; panel < kind.panelCount; ++panel) {
        const PlotViewport& v = panelViewport(views, kind, panel);
        const std::vector<int>* mapped =
            kind.panelCount > 1 && (panel == 0 || sameXMapping(first, v)) ? &firstXs : nullptr;
        switch (kind.panels[panel].shows) {
            case Quantity::Gain: plotMarks(dc, v, frequencies, gains, drawing, mapped); break;
            case Quantity::Phase: plotMarks(dc, v, frequencies, phases, drawing, mapped); break;
            case Quantity::Locus: plotLocusMarks(dc, v, marks, drawing); break;
            case Quantity::Time: break;  // a frequency measurement has no place against time
            case Quantity::PoleZero: break;  // a measurement has no poles
        }
    }
    if (plotsPhase(kind)) {
        drawing.anyShifted = shifted.anyShifted;
        for (const ShiftedPhase& s : shifted.points) {
            if (s.turns != 0) {
                drawing.shiftTurns = s.turns;
                break;
            }
        }
    }
    drawLegend(dc, views, kind, marks, drawing);
    return drawing;
}

}  // namespace morvant
