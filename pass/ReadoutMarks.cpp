/*
 * Draws the frequency readout over a picture and builds the texts and data it shows. drawReadout
 * chooses the locus form or the Bode form by the graph kind. Both forms dot each shown curve at
 * the readout frequency, then write a box of lines built from readoutRows, with the nearest
 * measured point as the last line. collectDrawnCurves is an observer that sorts each sweep's
 * points to the curve that drew them; comparedCurveAsDrawn and the point readouts then follow the
 * drawn phases from them. Text widths are counted in Shift-JIS bytes.
 */
#include "pass/ReadoutMarks.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "axes/CurveLabels.h"
#include "draw/Primitives.h"
#include "graph/GraphKinds.h"
#include "graph/PointPlot.h"
#include "measurement/Comparison.h"
#include "pass/MarkText.h"
#include "text/Catalogue.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

// A full-width character is two Shift-JIS bytes, so it takes two small-character widths in the
// box.
size_t sjisLength(const std::string& utf8) { return toSjis(utf8).size(); }

// A box's lines of text, each in its colour.
using BoxLines = std::vector<std::pair<std::string, ColourSlot>>;

// The box of lines at (x, y) top-left, kept inside the viewport.
// 講義モード enlarges the box and its lines together, from its corner, by
// the readout's own scale rather than the texts' (the box must hold them).
void drawBox(const DrawContext& dc, const PlotViewport& v, int cursorX, int topY, const BoxLines& lines) {
    const double scale = dc.lecture.readoutScale;
    // The lines are drawn through a copy whose text scale is 1, so the readout scale passed below
    // is their only enlargement.
    DrawContext boxed = dc;
    boxed.lecture.textScale = 1.0;
    const int charWidth = static_cast<int>(kSmallCharWidth * scale);
    const int lineHeight = static_cast<int>(kSmallLineHeight * scale);
    size_t longest = 0;
    for (const auto& line : lines) longest = std::max(longest, sjisLength(line.first));
    // Six units of margin across (the text starts 3 in), four down (the text starts 2 in).
    const int w = int(longest) * charWidth + 6;
    const int h = int(lines.size()) * lineHeight + 4;
    int x = cursorX + 6;
    // A box that would pass the viewport's right edge flips to the cursor's left; the left clamp
    // then wins when the box is wider than the space.
    if (x + w > v.left + v.width) x = cursorX - 6 - w;
    x = std::max(x, v.left);
    filledBox(dc, x, topY, x + w, topY + h, ColourSlot::White);
    penSegment(dc, x, topY, x + w, topY, ColourSlot::Black, 0, PenStyle::Solid);
    penSegment(dc, x + w, topY, x + w, topY + h, ColourSlot::Black, 0, PenStyle::Solid);
    penSegment(dc, x + w, topY + h, x, topY + h, ColourSlot::Black, 0, PenStyle::Solid);
    penSegment(dc, x, topY + h, x, topY, ColourSlot::Black, 0, PenStyle::Solid);
    int y = topY + 2;
    for (const auto& line : lines) {
        drawText(boxed, x + 3, y, toSjis(line.first), kSmallWidth * scale, kSmallHeight * scale, line.second, 0);
        y += lineHeight;
    }
}

void drawFrequencyCursor(const DrawContext& dc, const PlotViewport& v, double hz) {
    const int x = worldToLogicalX(v, hz);
    // A cursor outside the plot's x range is not drawn.
    if (!insideX(v, x)) return;
    // Dashed: the grid is dotted, and the cursor must not pass for one of its lines.
    penSegment(dc, x, v.bottom - v.height, x, v.bottom, ColourSlot::Black, 0, PenStyle::Dash);
}

void curveDot(const DrawContext& dc, const PlotViewport& v, double hz, double value, ColourSlot colour) {
    const int x = worldToLogicalX(v, hz);
    const int y = worldToLogicalY(v, value);
    if (!insideX(v, x) || !insideY(v, y)) return;
    // A 5 x 5 dot, left out when it falls outside the axes.
    filledBox(dc, x - 2, y - 2, x + 2, y + 2, colour);
}

void addMeasuredLine(BoxLines& lines, const MeasuredPoint* nearestMeasured, Language language) {
    if (nearestMeasured != nullptr)
        lines.push_back({std::string(translate("測定", language)) + " " + measuredReadoutText(*nearestMeasured),
                         kMeasuredMarkColour});
}

void drawBodeReadout(const DrawContext& dc, const GraphViewports& views, const GraphKind& kind, const Readout& readout,
                     const MeasuredPoint* nearestMeasured) {
    for (int panel = 0; panel < kind.panelCount; ++panel) {
        const PlotViewport& v = panelViewport(views, kind, panel);
        const Quantity quantity = kind.panels[panel].shows;
        // Each panel is clipped to its own plot area, so dots near the frame are cut at its edge.
        clipToPlotArea(dc, v);
        drawFrequencyCursor(dc, v, readout.hz);
        for (int i = 0; i < kCurveCount; ++i) {
            const CurveReading& c = readout.curves[i];
            if (!c.shown) continue;
            switch (quantity) {
                case Quantity::Gain: curveDot(dc, v, readout.hz, c.value.gainDb, curveColour(i)); break;
                case Quantity::Phase: curveDot(dc, v, readout.hz, c.value.phaseDeg, curveColour(i)); break;
                // Locus, time and pole-zero panels get no dot here.
                case Quantity::Locus: break;  // drawLocusReadout's
                case Quantity::Time: break;   // no frequency to read
                case Quantity::PoleZero: break;  // no frequency to read
            }
        }
    }
    const PlotViewport& first = firstViewport(views, kind);
    // The box's first line is the frequency, then one line per shown curve in that curve's colour,
    // e.g. "10% +20.00dB -45.0°".
    BoxLines lines{{readoutFrequencyText(readout.hz), ColourSlot::Black}};
    for (const ReadoutRow& row : readoutRows(readout))
        lines.push_back({row.ratio + "% " + row.gainDb + "dB " + row.phaseDeg + "°", curveColour(row.curveIndex)});
    addMeasuredLine(lines, nearestMeasured, dc.language);
    clipToPlotArea(dc, first);
    // The box sits 4 units below the first panel's top, beside the cursor.
    drawBox(dc, first, worldToLogicalX(first, readout.hz), first.bottom - first.height + 4, lines);
    clipToWindow(dc);
}

void drawLocusReadout(const DrawContext& dc, const PlotViewport& v, const Readout& readout, int locusCurve,
                      const MeasuredPoint* nearestMeasured) {
    // An out-of-range or hidden locus curve falls back to the first shown one; with no curve
    // shown, nothing at all is drawn, not even the box.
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
        // The picked curve gets a 7 x 7 dot, the others 5 x 5, so the box's curve stands out.
        if (i == locusCurve)
            filledBox(dc, x - 3, y - 3, x + 3, y + 3, curveColour(i));
        else
            filledBox(dc, x - 2, y - 2, x + 2, y + 2, curveColour(i));
    }
    const CurveReading& picked = readout.curves[locusCurve];
    std::string ratio;
    // The ratio text is taken from readoutRows, so it reads the same as in the Bode box.
    for (const ReadoutRow& row : readoutRows(readout))
        if (row.curveIndex == locusCurve) ratio = row.ratio;
    BoxLines lines{
        {readoutFrequencyText(readout.hz), ColourSlot::Black},
        {"β " + ratio + "%", curveColour(locusCurve)},
        {"Re " + signedFixed(real(picked.response), "%+.4g"), ColourSlot::Black},
        {"Im " + signedFixed(imag(picked.response), "%+.4g"), ColourSlot::Black},
        {signedFixed(picked.value.gainDb, "%+.2f") + "dB " + signedFixed(picked.value.phaseDeg, "%+.1f") + "°",
         ColourSlot::Black}};
    addMeasuredLine(lines, nearestMeasured, dc.language);
    const int x = worldToLogicalX(v, real(picked.response));
    // The picked response's real part may lie off the axes; the clamp keeps the box's anchor
    // inside them.
    drawBox(dc, v, std::clamp(x, v.left, v.left + v.width), v.bottom - v.height + 4, lines);
    clipToWindow(dc);
}

}  // namespace

SweepPointObserver collectDrawnCurves(const Circuit& circuit, DrawnCurves& drawn) {
    // The index lives in a shared int because the observer is copied as a std::function; every
    // copy then advances the same index.
    auto current = std::make_shared<int>(-1);
    return [&circuit, &drawn, current](const SweepPoint& p) {
        // Index 0 starts a sweep: the search goes forward from the last curve to the next shown
        // one whose ratio equals beta exactly. For example, with curves 0 (0.01) and 2 (0.1)
        // shown, the first sweep maps to 0 and the next, at 0.1, searches 1 and 2 and maps to 2.
        // Without a match, that sweep's points are dropped.
        if (p.index == 0) {
            int next = *current + 1;
            while (next < kCurveCount && !(circuit.curves[next].shown && circuit.curves[next].ratio == p.beta)) ++next;
            *current = next < kCurveCount ? next : -1;
        }
        if (*current < 0) return;
        // A locus panel takes precedence: it keeps the response's real and imaginary parts, while
        // phase graphs keep the plotted, unwrapped phase.
        if (shows(*p.kind, Quantity::Locus))
            drawn.locus[*current].push_back({p.frequency, real(p.response), imag(p.response)});
        else if (shows(*p.kind, Quantity::Phase))  // the gain graph plots no phase: nothing to follow
            drawn.phases[*current].push_back({p.frequency, p.plottedPhase});
    };
}

ComparedCurveTrace comparedCurveAsDrawn(const MeasuredMarks& marks, const Circuit& circuit,
                                        const DrawnCurves& drawn) {
    ComparedCurveTrace trace;
    for (int i = 0; i < kCurveCount; ++i) {
        // The match on the ratio is exact; two shown curves with the compared ratio append their
        // points one after the other.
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
    // No nearest point means no measured line in the readout.
    if (nearest == nullptr) return std::nullopt;
    return measuredPointAsDrawn(marks, circuit, trace, *nearest);
}

std::string readoutFrequencyText(double hz) {
    // The negated comparison also sends NaN to "--".
    if (!(hz > 0.0) || !std::isfinite(hz)) return "--";
    return prefixed(hz, "Hz");
}

std::string measuredReadoutText(const MeasuredPoint& point) {
    std::string text = readoutFrequencyText(point.frequencyHz) + " " + signedFixed(point.gainDb, "%+.2f") + "dB";
    // A gain-only measurement has no phase, and its line ends at the dB value.
    if (point.phaseDeg) text += " " + signedFixed(*point.phaseDeg, "%+.1f") + "°";
    return text;
}

std::vector<ReadoutRow> readoutRows(const Readout& readout) {
    std::vector<ReadoutRow> rows;
    for (int i = 0; i < kCurveCount; ++i) {
        const CurveReading& c = readout.curves[i];
        if (!c.shown) continue;
        std::string ratio = legendValueText(c.beta * 100.0);
        while (!ratio.empty() && ratio.back() == ' ') ratio.pop_back();
        rows.push_back({i, ratio, signedFixed(c.value.gainDb, "%+.2f"),
                        signedFixed(c.value.phaseDeg, "%+.1f")});
    }
    return rows;
}

PointReadout readoutAtPoint(const Circuit& circuit, const GraphViewports& views, const GraphKind& kind,
                            double logicalX, double logicalY, const DrawnCurves& drawn) {
    // The first panel whose plot area holds the point answers; a point outside every panel gets an
    // empty readout.
    for (int panel = 0; panel < kind.panelCount; ++panel) {
        const PlotViewport& v = panelViewport(views, kind, panel);
        const PickArea area{v.left, v.bottom, v.width, v.height, v.xMin, v.xMax, v.yMin, v.yMax};
        if (!area.contains(logicalX, logicalY)) continue;
        switch (kind.panels[panel].shows) {
            case Quantity::Gain:
            case Quantity::Phase: return readoutOverFrequencyAxis(circuit, area, logicalX, logicalY, drawn);
            case Quantity::Locus: return readoutOverLocus(circuit, area, logicalX, logicalY, drawn);
            case Quantity::Time: return {};  // the square wave's answer has no readout
            case Quantity::PoleZero: return {};  // the plane has no curve to read
        }
    }
    return {};
}
void drawReadout(const DrawContext& dc, const GraphViewports& views, const GraphKind& kind, const Readout& readout,
                 int locusCurve, const MeasuredPoint* nearestMeasured) {
    // The pole-zero plane returns before anything is drawn.
    if (shows(kind, Quantity::PoleZero)) return;  // no frequency to read on the s-plane
    // When the kind has a locus panel, only the locus readout is drawn.
    if (const PlotViewport* locus = viewportShowing(views, kind, Quantity::Locus))
        drawLocusReadout(dc, *locus, readout, locusCurve, nearestMeasured);
    else
        drawBodeReadout(dc, views, kind, readout, nearestMeasured);
}

}  // namespace morvant
