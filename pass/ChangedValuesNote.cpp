#include "pass/ChangedValuesNote.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "draw/Primitives.h"
#include "graph/GraphKinds.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

// Every analysis leaves two bands free: from under the frequency axis's
// labels (they end at 366) to the print hint (from 400), and from under the
// print hint (it ends at 416) to the picture's bottom. A window of the
// start-up size cuts the picture some 30 units above its bottom (its caption
// and menu bar take part of its height), so a single note uses the upper band
// and the top of the lower one only.
constexpr int kLineTops[kChangedValuesLines] = {368, 382, 418, 432, 446, 460};
constexpr int kNoteLines = 3;
constexpr int kLeft = 8;
constexpr int kLineHeight = 14;
constexpr double kTextFactor = 0.75;                           // cells of 6 x 12 logical units
constexpr std::size_t kMaxLineBytes = (640 - 2 * kLeft) / 6;  // Shift-JIS bytes in one line

// Splits after ", " so that no line is longer than the band; a single item
// longer than a line is cut. The last line ends in "..." when items are left.
std::vector<std::string> wrapNote(const std::string& sjis, int maxLines) {
    std::vector<std::string> lines(1);
    std::size_t at = 0;
    while (at < sjis.size()) {
        std::size_t comma = sjis.find(", ", at);
        std::size_t end = comma == std::string::npos ? sjis.size() : comma + 2;
        std::string item = sjis.substr(at, end - at);
        if (!lines.back().empty() && lines.back().size() + item.size() > kMaxLineBytes) {
            if (int(lines.size()) == maxLines) {
                // "..." replaces the line's last item when it would not fit after it.
                if (lines.back().size() + 3 > kMaxLineBytes) lines.back().resize(kMaxLineBytes - 3);
                lines.back() += "...";
                break;
            }
            lines.emplace_back();
        }
        lines.back() += item.substr(0, kMaxLineBytes);
        at = end;
    }
    return lines;
}

void noteLine(const DrawContext& dc, int line, const std::string& sjis) {
    drawText(dc, kLeft, changedValuesLineTop(line), sjis, kTextFactor, kTextFactor, ColourSlot::Black, 0);
}

std::string numberTag(int number) { return "[" + std::to_string(number) + "]"; }

// The pass's drawn point of each curve nearest `hz` (in log frequency), per
// curve start: the curves come one after another, each from index 0.
std::vector<const SweepPoint*> pointsNear(const std::vector<SweepPoint>& drawn, double hz) {
    std::vector<const SweepPoint*> nearest;
    const double target = std::log10(hz);
    for (const SweepPoint& p : drawn) {
        if (p.index == 0) nearest.push_back(&p);
        if (nearest.empty() || !(p.frequency > 0.0)) continue;
        const double now = std::fabs(std::log10(p.frequency) - target);
        const double best = std::fabs(std::log10(nearest.back()->frequency) - target);
        if (now < best || !(best == best)) nearest.back() = &p;
    }
    return nearest;
}

void tagAt(const DrawContext& dc, const PlotViewport& v, double x, double y, const std::string& tag,
           ColourSlot colour) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    const int px = worldToLogicalX(v, x), py = worldToLogicalY(v, y);
    const int w = int(tag.size()) * 6, h = 12;
    if (px < v.left || px > v.left + v.width || py < v.bottom - v.height || py > v.bottom) return;
    // Above and right of the point, moved back inside the plot area.
    const int tx = std::clamp(px + 2, v.left + 1, v.left + v.width - w - 1);
    const int ty = std::clamp(py - h - 2, v.bottom - v.height + 1, v.bottom - h - 1);
    drawText(dc, tx, ty, tag, kTextFactor, kTextFactor, colour, 0);
}

// "[n]" beside every curve of the pass, at a frequency that differs from number to number.
void tagCurves(const Circuit& circuit, int number, const GraphKind& kind, CurveContext& pass,
               const std::vector<SweepPoint>& drawn) {
    if (drawn.empty()) return;
    const double low = circuit.sweep.freqMin, high = circuit.sweep.freqMax;
    if (!(low > 0.0) || !(high > low) || !std::isfinite(high)) return;
    const double at = 0.15 + 0.12 * ((number - 1) % 6);
    const double hz = low * std::pow(high / low, at);
    const std::string tag = numberTag(number);
    const GraphViewports& views = pass.state.viewports;
    // The pass draws the shown curves in slot order, one after another.
    const std::vector<const SweepPoint*> points = pointsNear(drawn, hz);
    std::size_t next = 0;
    for (int i = 0; i < kCurveCount && next < points.size(); ++i) {
        if (!circuit.curves[static_cast<size_t>(i)].shown) continue;
        const SweepPoint& p = *points[next++];
        const ColourSlot colour = curveColour(i);
        const GainPhase gp = convertResponse(p.response);
        for (int panel = 0; panel < kind.panelCount; ++panel) {
            const PlotViewport& v = panelViewport(views, kind, panel);
            switch (kind.panels[panel].shows) {
                case Quantity::Gain: tagAt(pass.draw, v, p.frequency, gp.gainDb, tag, colour); break;
                case Quantity::Phase: tagAt(pass.draw, v, p.frequency, p.plottedPhase, tag, colour); break;
                case Quantity::Locus: tagAt(pass.draw, v, real(p.response), imag(p.response), tag, colour); break;
                case Quantity::Time: break;
                case Quantity::PoleZero: break;
            }
        }
    }
}

}  // namespace

int changedValuesLineTop(int line) { return kLineTops[std::clamp(line, 0, kChangedValuesLines - 1)]; }

void drawChangedValuesNote(std::string_view noteUtf8, const Circuit& circuit, CurveContext& pass) {
    if (noteUtf8.empty() || circuit == designCircuit()) return;
    const std::vector<std::string> lines = wrapNote(toSjis(noteUtf8), kNoteLines);
    for (std::size_t i = 0; i < lines.size(); ++i) noteLine(pass.draw, int(i), lines[i]);
}

void drawOverlaidNotes(const std::vector<std::string>& notesUtf8, int number, const Circuit& circuit,
                       const GraphKind& kind, CurveContext& pass, const std::vector<SweepPoint>& drawn) {
    if (notesUtf8.empty()) return;
    const DrawContext& dc = pass.draw;
    const int count = int(notesUtf8.size());
    // Every line's band is cleared: a plain note drawn before overlay mode was chosen goes too.
    for (int line = 0; line < kChangedValuesLines; ++line) {
        const int top = changedValuesLineTop(line);
        filledBox(dc, 0, top, 639, top + kLineHeight - 1, ColourSlot::White);
    }
    // The last line shows the latest of the notes beyond it.
    for (int i = 0; i < count; ++i) {
        const int line = std::min(i, kChangedValuesLines - 1);
        if (line == kChangedValuesLines - 1 && i != count - 1) continue;
        const std::string text = toSjis(numberTag(i + 1) + " ") + wrapNote(toSjis(notesUtf8[size_t(i)]), 1).front();
        noteLine(dc, line, text.substr(0, kMaxLineBytes));
    }
    if (number > 0) tagCurves(circuit, number, kind, pass, drawn);
}

}  // namespace morvant
