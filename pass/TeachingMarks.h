#pragma once
// The bandwidth explorations drawn into the picture: the teaching annotations
// (corners, peak, feedback factor, the locus's decade marks) and the readout
// at one frequency (the renderer's --readout; the window paints the same
// readout over its picture, never into it).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "bandwidth/Readout.h"
#include "measurement/MeasurementFile.h"
#include "pass/MeasuredMarks.h"
#include "plot/PassState.h"

namespace morvant {

struct CircuitAnnotations;

// The points a pass drew, per curve index (colour slot): the phases as plotted
// on the two-panel and phase graphs (none on the gain graph and the locus,
// which plot no phase) and the locus points. Filled by the observer of
// collectDrawnCurves.
struct DrawnCurves {
    std::array<std::vector<DrawnPhasePoint>, kCurveCount> phases;
    std::array<std::vector<LocusSample>, kCurveCount> locus;
    void clear() { *this = DrawnCurves{}; }
};

// An observer that records every plotted point of a pass of `circuit` into
// `drawn` (both must outlive the pass). A curve's first point (index 0) starts
// the next shown curve whose ratio is the point's beta.
SweepPointObserver collectDrawnCurves(const Circuit& circuit, DrawnCurves& drawn);

// readoutAt with each shown curve's phase moved to the turn of its drawn curve
// near `hz`; where the graph drew no phase for it (the gain graph, the locus),
// to the turn the phase graphs draw it on (followedPhaseDeg,
// model/PhaseBranch.h), so every box and table states one turn for a curve.
Readout readoutOnDrawnTurns(const Circuit& circuit, double hz, const DrawnCurves& drawn);

// The measurement's compared curve as `drawn` holds it, for the readout's
// measured line where the pass's own trace is gone (the window).
ComparedCurveTrace comparedCurveAsDrawn(const MeasuredMarks& marks, const Circuit& circuit,
                                        const DrawnCurves& drawn);

// The measured point nearest `hz` with its phase on the turn its mark is
// drawn on (measuredPointAsDrawn); nothing without points.
std::optional<MeasuredPoint> nearestMeasuredAsDrawn(const MeasuredMarks& marks, const Circuit& circuit,
                                                    const ComparedCurveTrace& trace, double hz);

// One row of the readout's box and of the explore panel's table.
struct ReadoutRow {
    int curveIndex = 0;   // colour slot
    std::string ratio;    // feedback ratio as the legend writes it, in % ("1.00")
    std::string gainDb;   // "+20.83" [dB]
    std::string phaseDeg; // "-123.4" [degrees]
};

// The frequency as the tick labels write it, then "Hz": "1.234kHz". Four
// significant digits; "--" for a non-positive or non-finite value.
std::string readoutFrequencyText(double hz);

// A measured point as the readout shows it: "1kHz +30.00dB -170.0°", the phase
// as the file gives it, left out when it has none. The box writes "測定" before it.
std::string measuredReadoutText(const MeasuredPoint& point);

// The rows of the shown curves of `readout`, in curve order.
std::vector<ReadoutRow> readoutRows(const Readout& readout);

// What the mouse at a logical point of graph `graphId` reads: over a gain or
// phase plot every curve at the frequency under the point (phases on the drawn
// turns); over the vector locus the drawn sample nearest the point (in logical
// units, as the eye sees it) and every curve at that sample's frequency. Not
// found outside the plot areas or where nothing was drawn.
struct PointReadout {
    bool found = false;
    Readout readout;
    int locusCurve = -1;  // the picked curve on the locus; -1 on the frequency plots
};
PointReadout readoutAtPoint(const Circuit& circuit, const GraphViewports& views, int graphId, double logicalX,
                            double logicalY, const DrawnCurves& drawn);

// Draws the annotations of `circuit` over the analysis graph `graphId` just
// drawn (105 and 63: ticks at the corners, a mark at the peak and the labels;
// 46: decade marks along the outermost curve and an arrow of rising frequency;
// 70: nothing). Nothing when no curve is shown. `computed`: the annotations of
// `circuit` when the caller keeps them; null computes them here.
void drawBandwidthAnnotations(const Circuit& circuit, int graphId, PassContext& pass,
                              const CircuitAnnotations* computed = nullptr);

// Draws the readout of `readout` on graph `graphId` with the viewports of
// `views`: a dotted cursor at its frequency across every frequency panel, a
// dot on each shown curve and the box of values. On the locus (46) the points
// of every curve at the frequency are marked and the box shows curve
// `locusCurve`'s values (the first shown one when it is not shown). With a
// measurement loaded, `nearestMeasured` (its point nearest the readout's
// frequency) closes the box in the marks' colour.
void drawReadout(const DrawContext& dc, const GraphViewports& views, int graphId, const Readout& readout,
                 int locusCurve = -1, const MeasuredPoint* nearestMeasured = nullptr);

}  // namespace morvant
