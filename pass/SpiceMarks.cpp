/*
 * Draws the simulator's results as small marks over the curves of the analysis just drawn.
 * drawSpiceMarks runs markSet twice, squares for the model's series and crosses for the full
 * circuit's. For each panel of the graph kind, markSet picks the world y: gain in dB, or phase
 * moved onto the drawn curve's turn through DrawnPhase and phaseOnCurveTurn. Locus panels use the
 * real and imaginary parts instead. Each series is thinned by spiceMarkStride and offset by
 * spiceMarkStart so that marks of different curves and circuits interleave. Each mark pass clips
 * to its panel and restores the window clip, and the legend is drawn last.
 */
#include "pass/SpiceMarks.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "axes/NumberFormat.h"
#include "draw/Primitives.h"
#include "graph/PointPlot.h"
#include "curves/Response.h"
#include "text/Catalogue.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

constexpr int kMarksPerCurve = 20;
// A mark spans x − 2 to x + 2, five logical units across.
constexpr int kHalfSize = 2;  // logical units: a mark is 5 x 5, small beside the curve's labels

// A square is an outline of four segments; any other shape is two diagonals forming a cross. Both
// use pen width 1.
void drawMark(const DrawContext& dc, int x, int y, MarkShape shape, ColourSlot colour) {
    const int l = x - kHalfSize, r = x + kHalfSize, t = y - kHalfSize, b = y + kHalfSize;
    if (shape == MarkShape::Square) {
        penSegment(dc, l, t, r, t, colour, 1, PenStyle::Solid);
        penSegment(dc, r, t, r, b, colour, 1, PenStyle::Solid);
        penSegment(dc, r, b, l, b, colour, 1, PenStyle::Solid);
        penSegment(dc, l, b, l, t, colour, 1, PenStyle::Solid);
    } else {
        penSegment(dc, l, t, r, b, colour, 1, PenStyle::Solid);
        penSegment(dc, l, b, r, t, colour, 1, PenStyle::Solid);
    }
}

// The drawn curve's phase by frequency: the pass's sweep points of one curve,
// in the order of increasing frequency that the sweep drew them in.
class DrawnPhase {
public:
    // Keeps only this kind's points, matched by address, with exactly this beta and a positive
    // frequency, so the logarithmic ratios in near never divide by zero. The stable sort keeps the
    // sweep's order among equal frequencies.
    DrawnPhase(const std::vector<SweepPoint>& drawn, const GraphKind& kind, double beta) {
        for (const SweepPoint& p : drawn)
            if (p.kind == &kind && p.beta == beta && p.frequency > 0.0) points_.push_back(p);
        std::stable_sort(points_.begin(), points_.end(),
                         [](const SweepPoint& a, const SweepPoint& b) { return a.frequency < b.frequency; });
    }
    // The phase at the drawn point nearest `hz` on a logarithmic scale; NaN
    // when the curve has no drawn point.
    double near(double hz) const {
        if (points_.empty()) return NAN;
        // The first drawn point whose frequency is at least hz; frequencies outside the drawn
        // range take the nearer end's phase.
        auto above = std::lower_bound(points_.begin(), points_.end(), hz,
                                      [](const SweepPoint& p, double f) { return p.frequency < f; });
        if (above == points_.end()) return points_.back().plottedPhase;
        if (above == points_.begin()) return above->plottedPhase;
        auto below = std::prev(above);
        // Compares ratios, so the split falls at the geometric mean. Example: points at 100 and
        // 1000 Hz with hz = 300 give 3 against 3.33, and the 100 Hz phase is taken.
        return hz / below->frequency < above->frequency / hz ? below->plottedPhase : above->plottedPhase;
    }

private:
    std::vector<SweepPoint> points_;
};

// Marks one series in one viewport; `y` gives the world y of a point.
template <typename WorldY>
int markSeries(const DrawContext& dc, const PlotViewport& v, const SpiceMarkSeries& series, MarkShape shape,
               WorldY y) {
    clipToPlotArea(dc, v);
    // The shorter of the two vectors bounds the loop, so an index never passes either one's end.
    const size_t n = std::min(series.frequencies.size(), series.values.size());
    const size_t stride = static_cast<size_t>(spiceMarkStride(n));
    int drawnMarks = 0;
    for (size_t i = spiceMarkStart(spiceMarkStride(n), series.curve, shape); i < n; i += stride) {
        const double worldY = y(series.frequencies[i], series.values[i]);
        // Non-finite values are skipped and not counted, and the stride still moves on from them.
        if (!std::isfinite(worldY)) continue;
        drawMark(dc, worldToLogicalX(v, series.frequencies[i]), worldToLogicalY(v, worldY), shape,
                 curveColour(series.curve));
        ++drawnMarks;
    }
    clipToWindow(dc);
    return drawnMarks;
}

// Same thinning and offset as markSeries, but both coordinates come from the complex value: real
// part on x, imaginary part on y.
int markLocus(const DrawContext& dc, const PlotViewport& v, const SpiceMarkSeries& series, MarkShape shape) {
    clipToPlotArea(dc, v);
    const size_t n = std::min(series.frequencies.size(), series.values.size());
    const size_t stride = static_cast<size_t>(spiceMarkStride(n));
    int drawnMarks = 0;
    for (size_t i = spiceMarkStart(spiceMarkStride(n), series.curve, shape); i < n; i += stride) {
        const Complex& h = series.values[i];
        if (!std::isfinite(h.re) || !std::isfinite(h.im)) continue;
        drawMark(dc, worldToLogicalX(v, h.re), worldToLogicalY(v, h.im), shape, curveColour(series.curve));
        ++drawnMarks;
    }
    clipToWindow(dc);
    return drawnMarks;
}

int markSet(const std::vector<SpiceMarkSeries>& set, MarkShape shape, const GraphKind& kind, CurveContext& pass,
            const std::vector<SweepPoint>& drawn) {
    const DrawContext& dc = pass.draw;
    const GraphViewports& views = pass.state.viewports;
    auto gain = [](double, const Complex& h) { return convertResponse(h).gainDb; };
    int count = 0;
    for (const SpiceMarkSeries& series : set) {
        // When the kind shows no phase, the empty sweep makes near return NaN, and
        // phaseOnCurveTurn then leaves the simulated phase unchanged.
        const DrawnPhase curvePhase(shows(kind, Quantity::Phase) ? drawn : std::vector<SweepPoint>{}, kind,
                                    series.beta);
        auto phase = [&](double hz, const Complex& h) {
            return phaseOnCurveTurn(convertResponse(h).phaseDeg, curvePhase.near(hz));
        };
        for (int panel = 0; panel < kind.panelCount; ++panel) {
            const PlotViewport& v = panelViewport(views, kind, panel);
            // Time and pole-zero panels get no marks, and their count stays unchanged.
            switch (kind.panels[panel].shows) {
                case Quantity::Gain: count += markSeries(dc, v, series, shape, gain); break;
                case Quantity::Phase: count += markSeries(dc, v, series, shape, phase); break;
                case Quantity::Locus: count += markLocus(dc, v, series, shape); break;
                case Quantity::Time: break;  // the simulator's points are frequencies
                case Quantity::PoleZero: break;  // the simulator gives no poles
            }
        }
    }
    return count;
}

// A square and "モデルの回路", a cross and "完全な回路" on the row below: beside
// the lower panel of a two-panel graph, under the feedback legend of a single
// one, in both cases below the measurement's legend rows.
void drawLegend(const DrawContext& dc, const GraphViewports& views, const GraphKind& kind) {
    const bool twoPanel = kind.layout == FrameLayout::TwoPanels;
    const PlotViewport& v = panelViewport(views, kind, kind.panelCount - 1);
    const int right = v.left + v.width;
    // On a two-panel graph the legend starts 64 units below the lower panel's top. A single panel
    // first skips 16 units for each of kCurveCount + 2 legend rows.
    const int top = v.bottom - v.height + (twoPanel ? 0 : 16 * (kCurveCount + 2)) + 64;
    drawMark(dc, right + 16, top + 8, MarkShape::Square, ColourSlot::Black);
    drawPlainText(dc, right + 24, top, toSjis(translate("モデルの回路", dc.language)), ColourSlot::Black, 0);
    drawMark(dc, right + 16, top + 24, MarkShape::Cross, ColourSlot::Black);
    drawPlainText(dc, right + 24, top + 16, toSjis(translate("完全な回路", dc.language)), ColourSlot::Black, 0);
}

}  // namespace

// Each curve is offset by curveStep and crosses by a further half stride; the modulo keeps the
// start below the stride. For curve 0 with stride 4, squares start at point 0 and crosses at point
// 2. With stride 1 every start is 0, so every point is marked. Out-of-range curve indices are
// clamped.
size_t spiceMarkStart(int stride, int curve, MarkShape shape) {
    const int curveStep = std::max(1, stride / (2 * kCurveCount));
    const int start = std::clamp(curve, 0, kCurveCount - 1) * curveStep + (shape == MarkShape::Cross ? stride / 2 : 0);
    return static_cast<size_t>(start % stride);
}

// Ceiling division: 45 points give a stride of 3, so 15 marks; 20 or fewer points, zero included,
// give a stride of 1.
int spiceMarkStride(size_t points) {
    return static_cast<int>(std::max<size_t>(1, (points + kMarksPerCurve - 1) / kMarksPerCurve));
}

// Example: phaseDeg 170 and curve phase −190 give round(−1.0) = −1, so 170 − 360 = −190 is drawn.
// A non-finite simulated phase is returned unchanged.
double phaseOnCurveTurn(double phaseDeg, double curvePhaseDeg) {
    if (!std::isfinite(curvePhaseDeg) || !std::isfinite(phaseDeg)) return phaseDeg;
    return phaseDeg + 360.0 * std::round((curvePhaseDeg - phaseDeg) / 360.0);
}

int drawSpiceMarks(const SpiceMarks& marks, const GraphKind& kind, CurveContext& pass,
                   const std::vector<SweepPoint>& drawn) {
    // Squares are drawn before crosses, so crosses lie on top where they touch; the total counts
    // both sets.
    const int count = markSet(marks.model, MarkShape::Square, kind, pass, drawn) +
                      markSet(marks.full, MarkShape::Cross, kind, pass, drawn);
    drawLegend(pass.draw, pass.state.viewports, kind);
    return count;
}

}  // namespace morvant
