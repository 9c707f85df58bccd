#include "pass/AnnotationMarks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "axes/NumberFormat.h"
#include "teaching/Annotations.h"
#include "draw/Primitives.h"
#include "draw/SegmentClip.h"
#include "graph/GraphKinds.h"
#include "graph/PointPlot.h"
#include "pass/LatchWarning.h"
#include "pass/MarkText.h"
#include "text/Catalogue.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

std::string valueOr(const AnnotatedValue& v, const char* unit) {
    return v.exists() ? prefixed(v.value, unit) : "--";
}

// The reason a missing value is missing, short enough for the label column.
std::string_view shortStatus(ValueStatus status) {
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

std::string valueOrReason(const AnnotatedValue& v, const char* unit, Language language) {
    return v.exists() ? prefixed(v.value, unit) : "--" + std::string(translate(shortStatus(v.status), language));
}

void cornerTick(const DrawContext& dc, const PlotViewport& v, double hz, double gainDb, ColourSlot colour) {
    const int x = worldToLogicalX(v, hz);
    const int y = worldToLogicalY(v, gainDb);
    if (!insideX(v, x) || !insideY(v, y)) return;
    penSegment(dc, x, y - 5, x, y + 6, colour, 0, PenStyle::Solid);
}

void peakMark(const DrawContext& dc, const PlotViewport& v, double hz, double gainDb, ColourSlot colour) {
    const int x = worldToLogicalX(v, hz);
    const int y = worldToLogicalY(v, gainDb);
    if (!insideX(v, x) || !insideY(v, y)) return;
    // A small triangle pointing down at the peak; up at it from below where
    // the top frame would hide it.
    const int side = y - 7 > v.bottom - v.height ? -1 : 1;
    penSegment(dc, x - 4, y + 7 * side, x + 4, y + 7 * side, colour, 0, PenStyle::Solid);
    penSegment(dc, x - 4, y + 7 * side, x, y + side, colour, 0, PenStyle::Solid);
    penSegment(dc, x + 4, y + 7 * side, x, y + side, colour, 0, PenStyle::Solid);
}

// The label column's right edge and the lowest its lines may reach: the
// picture's edge, and the band of the changed values' note under the graphs.
constexpr int kColumnRight = 638;
constexpr int kColumnBottom = 366;

// Joins `items` with blanks into lines of at most `maxBytes` Shift-JIS bytes;
// lines after the first are indented by one blank. An item longer than a line is cut.
std::vector<std::string> wrapItems(const std::vector<std::string>& items, std::size_t maxBytes) {
    std::vector<std::string> lines(1);
    for (const std::string& item : items) {
        const std::string sjis = toSjis(item);
        std::string& line = lines.back();
        const std::size_t needed = line.empty() ? sjis.size() : line.size() + 1 + sjis.size();
        if (needed <= maxBytes) {
            line += (line.empty() ? "" : " ") + sjis;
        } else {
            lines.push_back(" " + sjis.substr(0, maxBytes - 1));
        }
    }
    return lines;
}

// The labels of every curve in the column right of the gain plot, under the
// legend: bandwidth, gain-bandwidth product and feedback factor, then each
// corner as it is and as the single-pole rule predicts it, side by side. Every
// line fits between the column's left and the picture's edge; lines that would
// reach the band of the changed values' note are left out.
void drawLabelColumn(const DrawContext& dc, const PlotViewport& v, const CircuitAnnotations& all) {
    // Right of the frequency axis's last tick label, under the legend's six rows.
    const int x = v.left + v.width + 20;
    if (x + kSmallCharWidth > kColumnRight) return;
    const std::size_t maxBytes = std::size_t(kColumnRight - x) / kSmallCharWidth;
    std::vector<std::pair<std::string, ColourSlot>> lines;
    auto add = [&](const std::vector<std::string>& items, ColourSlot colour) {
        for (std::string& line : wrapItems(items, maxBytes)) lines.push_back({std::move(line), colour});
    };
    const Language language = dc.language;
    auto word = [language](std::string_view japanese) { return std::string(translate(japanese, language)); };
    add({word("帯域"), "GBW", word("帰還量dB")}, ColourSlot::Black);
    add({word("下/上"), word("実際"), word("予測")}, ColourSlot::Black);
    for (const CurveAnnotation& c : all.curves) {
        const ColourSlot colour = curveColour(c.curveIndex);
        std::string factor = c.feedbackFactorDb.exists() ? signedFixed(c.feedbackFactorDb.value, "%.1f") : "--";
        if (c.loopGainAboveOne) factor += "!";
        add({valueOrReason(c.bandwidthHz, "", language), valueOr(c.gainBandwidthHz, ""), factor}, colour);
        add({word("下"), valueOrReason(c.lowerHz, "", language), valueOrReason(c.predictedLowerHz, "", language)},
            colour);
        add({word("上"), valueOrReason(c.upperHz, "", language), valueOrReason(c.predictedUpperHz, "", language)},
            colour);
    }
    int y = v.bottom - v.height + 16 * 8 + 4;
    for (const auto& [sjis, colour] : lines) {
        if (y + kSmallLineHeight > kColumnBottom) break;
        drawText(dc, x, y, sjis, kSmallWidth, kSmallHeight, colour, 0);
        y += kSmallLineHeight;
    }
}

void drawGainAnnotations(const DrawContext& dc, const PlotViewport& v, const CircuitAnnotations& all) {
    clipToPlotArea(dc, v);
    for (const CurveAnnotation& c : all.curves) {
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
    int best = -1;
    double farthest = -1.0;
    for (int i = 0; i < kCurveCount; ++i) {
        if (!circuit.curves[i].shown) continue;
        double reach = 0.0;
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

// A text's place [logical units], right and bottom exclusive.
struct TextBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool overlaps(const TextBox& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    bool inside(const PlotViewport& v) const {
        return left > v.left && right <= v.left + v.width && top > v.bottom - v.height && bottom <= v.bottom;
    }
};

// The locus's labels: cells of 6 x 12 logical units, as the changed values' note.
constexpr double kLocusTextFactor = 0.75;
constexpr int kLocusCharWidth = 6;
constexpr int kLocusLineHeight = 12;

// The middle of the box around the curve as drawn: for the circle this
// amplifier's locus is, its centre. Sampled in log frequency over the sweep.
LogicalPoint curveMiddle(const PlotViewport& v, const Circuit& circuit, double beta) {
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    const double low = circuit.sweep.freqMin, high = circuit.sweep.freqMax;
    constexpr int kSamples = 96;
    for (int k = 0; k <= kSamples; ++k) {
        const double hz = low * std::pow(high / low, double(k) / kSamples);
        const Complex a = closedLoopGain(circuit, beta, hz);
        if (!std::isfinite(real(a)) || !std::isfinite(imag(a))) continue;
        const LogicalPoint p = locusPoint(v, a);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    if (minX > maxX) return {v.left + v.width / 2.0, v.bottom - v.height / 2.0};
    return {(minX + maxX) / 2.0, (minY + maxY) / 2.0};
}

// The shown curves as drawn on the locus, sampled in log frequency over the
// sweep: what a label must not stand on.
using Polyline = std::vector<LogicalPoint>;
std::vector<Polyline> locusPolylines(const PlotViewport& v, const Circuit& circuit) {
    constexpr int kSamples = 300;
    std::vector<Polyline> lines;
    const double low = circuit.sweep.freqMin, high = circuit.sweep.freqMax;
    for (int i = 0; i < kCurveCount; ++i) {
        if (!circuit.curves[i].shown) continue;
        Polyline line;
        for (int k = 0; k <= kSamples; ++k) {
            const Complex a = closedLoopGain(circuit, circuit.curves[i].ratio, low * std::pow(high / low, double(k) / kSamples));
            if (!std::isfinite(real(a)) || !std::isfinite(imag(a))) continue;
            line.push_back(locusPoint(v, a));
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Whether the segment from a to b passes through the box (clipped to it, something is left).
bool segmentCrosses(LogicalPoint a, LogicalPoint b, const TextBox& box) {
    double t0 = 0.0, t1 = 0.0;
    return clipSegmentToBox(a.x, a.y, b.x, b.y, box.left, box.top, box.right, box.bottom, t0, t1);
}

bool crossedByCurves(const TextBox& box, const std::vector<Polyline>& curves) {
    const TextBox margin{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1};
    for (const Polyline& line : curves)
        for (std::size_t k = 1; k < line.size(); ++k)
            if (segmentCrosses(line[k - 1], line[k], margin)) return true;
    return false;
}

// A place for a label of w x h beside point p inside the plot, clear of
// `taken` and of every curve: outwards from `middle` (outside the curve)
// first, then inwards, turned further and further, then farther off. None when
// every try is taken.
std::optional<TextBox> placeLabel(const PlotViewport& v, LogicalPoint p, LogicalPoint middle, int w, int h,
                                  const std::vector<TextBox>& taken, const std::vector<Polyline>& curves) {
    double dx = p.x - middle.x, dy = p.y - middle.y;
    const double length = std::hypot(dx, dy);
    if (length < 1.0) dx = 0.0, dy = -1.0;
    else dx /= length, dy /= length;
    for (double gap : {3.0, 12.0, 24.0}) {
        for (double turn : {0.0, 0.5, -0.5, 1.0, -1.0, 3.14159, 2.64, -2.64, 2.14, -2.14}) {
            const double ux = dx * std::cos(turn) - dy * std::sin(turn);
            const double uy = dx * std::sin(turn) + dy * std::cos(turn);
            const double reach = gap + (std::fabs(ux) * w + std::fabs(uy) * h) / 2.0;
            const int left = int(std::lround(p.x + ux * reach - w / 2.0));
            const int top = int(std::lround(p.y + uy * reach - h / 2.0));
            const TextBox box{left, top, left + w, top + h};
            if (!box.inside(v)) continue;
            if (std::any_of(taken.begin(), taken.end(), [&](const TextBox& t) { return t.overlaps(box); })) continue;
            if (!crossedByCurves(box, curves)) return box;
        }
    }
    return std::nullopt;
}

// The arrow of rising frequency: a shaft following the curve on its inner side
// from a third to three times `hz`, and a head at its end. Empty when the curve
// is not finite there.
Polyline directionArrow(const PlotViewport& v, const Circuit& circuit, double beta, double hz, LogicalPoint middle) {
    constexpr int kSteps = 8;
    constexpr double kInset = 12.0;
    Polyline shaft;
    for (int k = 0; k <= kSteps; ++k) {
        const Complex a = closedLoopGain(circuit, beta, hz / 3.0 * std::pow(9.0, double(k) / kSteps));
        if (!std::isfinite(real(a)) || !std::isfinite(imag(a))) return {};
        LogicalPoint p = locusPoint(v, a);
        const double dx = middle.x - p.x, dy = middle.y - p.y, length = std::hypot(dx, dy);
        if (length > 2.0 * kInset) p = {p.x + dx / length * kInset, p.y + dy / length * kInset};
        shaft.push_back(p);
    }
    return shaft;
}

TextBox arrowBox(const Polyline& shaft) {
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const LogicalPoint& p : shaft) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // The head reaches 12 back and 6 aside of the tip.
    return {int(minX) - 8, int(minY) - 8, int(maxX) + 9, int(maxY) + 9};
}

void drawDirectionArrow(const DrawContext& dc, const Polyline& shaft, ColourSlot colour) {
    if (shaft.size() < 2) return;
    auto at = [](double value) { return int(std::lround(value)); };
    for (std::size_t k = 1; k < shaft.size(); ++k)
        penSegment(dc, at(shaft[k - 1].x), at(shaft[k - 1].y), at(shaft[k].x), at(shaft[k].y), colour, 0,
                   PenStyle::Solid);
    const LogicalPoint tip = shaft.back(), before = shaft[shaft.size() - 2];
    const double dx = tip.x - before.x, dy = tip.y - before.y, length = std::hypot(dx, dy);
    if (!(length > 0.0)) return;
    const double ux = dx / length, uy = dy / length;
    constexpr double kBack = 12.0, kSide = 6.0;
    const LogicalPoint l{tip.x - kBack * ux - kSide * uy, tip.y - kBack * uy + kSide * ux};
    const LogicalPoint r{tip.x - kBack * ux + kSide * uy, tip.y - kBack * uy - kSide * ux};
    penSegment(dc, at(l.x), at(l.y), at(tip.x), at(tip.y), colour, 0, PenStyle::Solid);
    penSegment(dc, at(r.x), at(r.y), at(tip.x), at(tip.y), colour, 0, PenStyle::Solid);
    penSegment(dc, at(l.x), at(l.y), at(r.x), at(r.y), colour, 0, PenStyle::Solid);
}

void drawLocusAnnotations(const DrawContext& dc, const PlotViewport& v, const Circuit& circuit,
                          const std::vector<TextBox>& taken0) {
    const int curve = outermostCurve(circuit);
    if (curve < 0) return;
    const double beta = circuit.curves[curve].ratio;
    const ColourSlot colour = ColourSlot::Black;
    const LogicalPoint middle = curveMiddle(v, circuit, beta);
    // The arrow in the sweep's logarithmic middle (1 kHz on the design's sweep); no label goes on it.
    const Polyline arrow =
        directionArrow(v, circuit, beta, std::sqrt(circuit.sweep.freqMin * circuit.sweep.freqMax), middle);
    std::vector<TextBox> taken = taken0;
    if (!arrow.empty()) taken.push_back(arrowBox(arrow));
    const std::vector<Polyline> curves = locusPolylines(v, circuit);
    clipToPlotArea(dc, v);
    for (int decade = -1; decade <= 7; ++decade) {
        const double hz = std::pow(10.0, decade);
        if (hz < circuit.sweep.freqMin * (1 - 1e-12) || hz > circuit.sweep.freqMax * (1 + 1e-12)) continue;
        const Complex a = closedLoopGain(circuit, beta, hz);
        if (!std::isfinite(real(a)) || !std::isfinite(imag(a))) continue;
        const LogicalPoint p = locusPoint(v, a);
        const int x = int(p.x), y = int(p.y);
        if (!insideX(v, x) || !insideY(v, y)) continue;
        filledBox(dc, x - 1, y - 1, x + 1, y + 1, colour);
        std::string text = tickLabelText(hz, ' ');
        while (!text.empty() && text.back() == ' ') text.pop_back();
        text += "Hz";
        const std::optional<TextBox> box =
            placeLabel(v, p, middle, int(text.size()) * kLocusCharWidth, kLocusLineHeight, taken, curves);
        if (!box) continue;  // no free place near the dot: the dot alone
        taken.push_back(*box);
        drawText(dc, box->left, box->top, text, kLocusTextFactor, kLocusTextFactor, colour, 0);
    }
    drawDirectionArrow(dc, arrow, colour);
    clipToWindow(dc);
}

}  // namespace

void drawBandwidthAnnotations(const Circuit& circuit, const GraphKind& kind, CurveContext& pass,
                              const CircuitAnnotations* computed) {
    const DrawContext& dc = pass.draw;
    const GraphViewports& views = pass.state.viewports;
    if (const PlotViewport* locus = viewportShowing(views, kind, Quantity::Locus)) {
        // Clear of the legend's tag at the plot's top right and of the latch warning.
        const PlotViewport& v = *locus;
        const GraphDescriptor& d = pass.state.descriptor;
        const int tagWidth = int(strnlen(d.legendTag, sizeof d.legendTag)) * 8;
        std::vector<TextBox> taken{{v.left + v.width - tagWidth - 20, v.bottom - v.height, v.left + v.width + 1,
                                    v.bottom - v.height + 18}};
        const LatchWarningBox latch = latchWarningBox(circuit, kind, pass.state, pass.draw.language);
        if (latch.shown) taken.push_back({latch.left, latch.top, latch.right + 1, latch.bottom + 1});
        drawLocusAnnotations(dc, v, circuit, taken);
        return;
    }
    const PlotViewport* gain = viewportShowing(views, kind, Quantity::Gain);
    if (gain == nullptr) return;
    const CircuitAnnotations all = computed != nullptr ? CircuitAnnotations{} : annotateCircuit(circuit);
    const CircuitAnnotations& shown = computed != nullptr ? *computed : all;
    if (shown.curves.empty()) return;
    drawGainAnnotations(dc, *gain, shown);
}

}  // namespace morvant
