/*
 * Builds and draws the straight-line approximations of each shown feedback curve's gain and phase.
 * curveAsymptotes takes the gain polynomial's two poles as the corners and its peak gain as the
 * midband level. It then builds a gain polyline broken at the corners and a phase polyline broken
 * a decade either side of each corner. drawAsymptotes draws these dashed, clipped to each plot,
 * with ticks at the corners, then restores clipping to the window.
 */
#include "pass/AsymptoteMarks.h"

#include <algorithm>
#include <cmath>

#include "draw/Primitives.h"
#include "graph/GraphKinds.h"
#include "graph/PointPlot.h"
#include "model/PoleZero.h"
#include "pass/MarkText.h"

namespace morvant {
namespace {

// The straight-line gain: +20 dB/decade up to the lower corner, flat to the
// upper one, -20 dB/decade after it.
double gainLine(const CurveAsymptotes& a, double hz) {
    // For example, with a 10 Hz lower corner and a 20 dB midband, 1 Hz gives 20 + 20·log10(0.1) =
    // 0 dB.
    if (hz < a.lowerCornerHz) return a.midbandDb + 20.0 * std::log10(hz / a.lowerCornerHz);
    if (hz > a.upperCornerHz) return a.midbandDb - 20.0 * std::log10(hz / a.upperCornerHz);
    return a.midbandDb;
}

// One pole's phase ramp: 0 a decade below its corner, -90 degrees a decade
// above, straight in log frequency between (-45 at the corner).
double ramp(double hz, double cornerHz) {
    // At the corner decades is 0, which gives -45; at the corner times √10 it is 0.5, which gives
    // -67.5.
    const double decades = std::log10(hz / cornerHz);
    if (decades <= -1.0) return 0.0;
    if (decades >= 1.0) return -90.0;
    return -45.0 * (decades + 1.0);
}

// The frequencies where a polyline breaks, within the sweep and with its ends, rising.
std::vector<double> breaks(double freqMin, double freqMax, std::initializer_list<double> inner) {
    // The sweep's ends are always kept. Inner frequencies outside the open sweep are dropped, and
    // duplicates such as equal corners are merged after sorting.
    std::vector<double> hz{freqMin, freqMax};
    for (double f : inner)
        if (f > freqMin && f < freqMax) hz.push_back(f);
    std::sort(hz.begin(), hz.end());
    hz.erase(std::unique(hz.begin(), hz.end()), hz.end());
    return hz;
}

void dashedPolyline(const DrawContext& dc, const PlotViewport& v, const std::vector<AsymptotePoint>& points,
                    ColourSlot colour) {
    // Joins consecutive points; fewer than two points draw nothing.
    for (std::size_t i = 1; i < points.size(); ++i) {
        penSegment(dc, worldToLogicalX(v, points[i - 1].hz), worldToLogicalY(v, points[i - 1].value),
                   worldToLogicalX(v, points[i].hz), worldToLogicalY(v, points[i].value), colour, 0, PenStyle::Dash);
    }
}

void cornerTick(const DrawContext& dc, const PlotViewport& v, double hz, double value, ColourSlot colour) {
    const int x = worldToLogicalX(v, hz);
    const int y = worldToLogicalY(v, value);
    if (!insideX(v, x) || !insideY(v, y)) return;
    penSegment(dc, x, y - kCornerTickHalf, x, y + kCornerTickHalf, colour, 0, PenStyle::Solid);
}

// Falls from lowEndDeg a decade below the lower corner to lowEndDeg - 180 a decade above the upper
// corner.
double phaseLine(double lowEndDeg, double lowerHz, double upperHz, double hz) {
    return lowEndDeg + ramp(hz, lowerHz) + ramp(hz, upperHz);
}

}  // namespace

CurveAsymptotes curveAsymptotes(const Circuit& circuit, double beta) {
    CurveAsymptotes a;
    const GainPolynomial g = gainPolynomial(circuit.amplifier, deriveAmplifier(circuit.amplifier), beta);
    const PoleZeroSet pz = polesAndZeros(g);
    const BandPassFigures band = bandPassFigures(g);
    // The poles may come in either order; they are sorted at the swap below.
    a.lowerCornerHz = poleHz(pz.poles[0]);
    a.upperCornerHz = poleHz(pz.poles[1]);
    a.midbandDb = 20.0 * std::log10(band.peakGain);
    const double freqMin = circuit.sweep.freqMin, freqMax = circuit.sweep.freqMax;
    // An early return leaves both polylines empty, and drawAsymptotes then draws nothing for that
    // curve.
    if (!pz.stable || !std::isfinite(a.lowerCornerHz) || !std::isfinite(a.upperCornerHz) ||
        !std::isfinite(a.midbandDb) || !(a.lowerCornerHz > 0.0) || !(freqMin > 0.0) || !(freqMin < freqMax))
        return a;
    if (a.lowerCornerHz > a.upperCornerHz) std::swap(a.lowerCornerHz, a.upperCornerHz);

    for (double hz : breaks(freqMin, freqMax, {a.lowerCornerHz, a.upperCornerHz}))
        a.gain.push_back({hz, gainLine(a, hz)});

    // Far below both corners the gain is N s: the phase of N j, -90 degrees
    // for the inverting stage. The drawn curve starts at the model's phase at
    // the sweep's start; the line takes the same turn.
    const double lowEnd = g.numerator < 0.0 ? -90.0 : 90.0;
    const double drawnStart = convertResponse(closedLoopGain(circuit, beta, freqMin)).phaseDeg;
    // A whole number of turns moves the line onto the drawn curve's branch. For example, a drawn
    // start of 270 against a line start of -90 gives round(1) × 360 = 360.
    const double turn = 360.0 * std::round((drawnStart - phaseLine(lowEnd, a.lowerCornerHz, a.upperCornerHz, freqMin)) /
                                           360.0);
    for (double hz : breaks(freqMin, freqMax,
                            {a.lowerCornerHz / 10.0, a.lowerCornerHz * 10.0, a.upperCornerHz / 10.0,
                             a.upperCornerHz * 10.0}))
        a.phase.push_back({hz, turn + phaseLine(lowEnd, a.lowerCornerHz, a.upperCornerHz, hz)});
    // These corner phases place the ticks on the phase plot, where the level differs at each
    // corner.
    a.lowerCornerDeg = turn + phaseLine(lowEnd, a.lowerCornerHz, a.upperCornerHz, a.lowerCornerHz);
    a.upperCornerDeg = turn + phaseLine(lowEnd, a.lowerCornerHz, a.upperCornerHz, a.upperCornerHz);
    return a;
}

void drawAsymptotes(const Circuit& circuit, const GraphKind& kind, CurveContext& pass) {
    const DrawContext& dc = pass.draw;
    const GraphViewports& views = pass.state.viewports;
    const PlotViewport* gain = viewportShowing(views, kind, Quantity::Gain);
    const PlotViewport* phase = viewportShowing(views, kind, Quantity::Phase);
    // Other graph kinds, such as the locus, get nothing.
    if (gain == nullptr && phase == nullptr) return;
    for (int i = 0; i < kCurveCount; ++i) {
        const FeedbackCurve& curve = circuit.curves[static_cast<std::size_t>(i)];
        if (!curve.shown) continue;
        const CurveAsymptotes a = curveAsymptotes(circuit, curve.ratio);
        const ColourSlot colour = curveColour(i);
        // An empty polyline means curveAsymptotes could not form lines for this curve.
        if (gain != nullptr && !a.gain.empty()) {
            clipToPlotArea(dc, *gain);
            dashedPolyline(dc, *gain, a.gain, colour);
            cornerTick(dc, *gain, a.lowerCornerHz, a.midbandDb, colour);
            cornerTick(dc, *gain, a.upperCornerHz, a.midbandDb, colour);
        }
        if (phase != nullptr && !a.phase.empty()) {
            clipToPlotArea(dc, *phase);
            dashedPolyline(dc, *phase, a.phase, colour);
            cornerTick(dc, *phase, a.lowerCornerHz, a.lowerCornerDeg, colour);
            cornerTick(dc, *phase, a.upperCornerHz, a.upperCornerDeg, colour);
        }
    }
    // Each curve sets clipping to its plot area, so the window clip is restored once after all of
    // them.
    clipToWindow(dc);
}

}  // namespace morvant
