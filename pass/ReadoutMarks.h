#pragma once
// The readout drawn over a graph: a dotted cursor, a dot on each shown curve
// and the box of values (the renderer's --readout draws it into the picture;
// the window paints the same readout over its picture, never into it), its
// texts, and which panel of a graph a point is over. The numbers and the
// picking itself are teaching/'s (Readout.h, ReadoutPick.h).

#include <optional>
#include <string>
#include <vector>

#include "teaching/Readout.h"
#include "teaching/ReadoutPick.h"
#include "graph/GraphKind.h"
#include "measurement/MeasurementFile.h"
#include "pass/MeasuredMarks.h"
#include "curves/CurveState.h"

namespace morvant {

// An observer that records every plotted point of a pass of `circuit` into
// `drawn` (both must outlive the pass). A curve's first point (index 0) starts
// the next shown curve whose ratio is the point's beta.
SweepPointObserver collectDrawnCurves(const Circuit& circuit, DrawnCurves& drawn);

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

// What the mouse at a logical point of a graph of `kind` reads: over a gain or
// phase plot every curve at the frequency under the point (phases on the drawn
// turns); over the vector locus the drawn sample nearest the point and every
// curve at that sample's frequency (readoutOverFrequencyAxis,
// readoutOverLocus). Not found outside the plot areas or where nothing was drawn.
PointReadout readoutAtPoint(const Circuit& circuit, const GraphViewports& views, const GraphKind& kind,
                            double logicalX, double logicalY, const DrawnCurves& drawn);

// Draws the readout of `readout` on a graph of `kind` with the viewports of
// `views`: a dotted cursor at its frequency across every frequency panel, a
// dot on each shown curve and the box of values. On the locus the points
// of every curve at the frequency are marked and the box shows curve
// `locusCurve`'s values (the first shown one when it is not shown). With a
// measurement loaded, `nearestMeasured` (its point nearest the readout's
// frequency) closes the box in the marks' colour.
void drawReadout(const DrawContext& dc, const GraphViewports& views, const GraphKind& kind, const Readout& readout,
                 int locusCurve = -1, const MeasuredPoint* nearestMeasured = nullptr);

}  // namespace morvant
