#pragma once
// A lab measurement drawn over the curves: each measured point a small mark on
// the gain and phase plots (and on the vector locus when it has a phase), and
// a legend line naming the file. Phases measured within +-180 move by whole
// turns next to the compared curve as it was drawn in the same pass.

#include <string>
#include <vector>

#include "measurement/MeasurementFile.h"
#include "curves/CurveState.h"

namespace morvant {

struct MeasuredMarks {
    std::vector<MeasuredPoint> points;  // empty: nothing is drawn
    double comparedRatio = 0.01;        // beta of the curve the phases sit next to (0.01 is 1 %)
    std::string nameUtf8;               // the file's name, already escaped for display
    bool empty() const { return points.empty(); }
};

// The marks' colour: none of the six curves' colours.
inline constexpr ColourSlot kMeasuredMarkColour = ColourSlot::Olive;
// Half the size of a mark [logical units].
inline constexpr int kMeasuredMarkHalf = 3;

// The compared curve as the pass drew it: its points' frequencies and plotted
// (unwrapped) phases, in sweep order. Filled by the observer of recordComparedCurve.
struct ComparedCurveTrace {
    std::vector<double> frequencyHz;
    std::vector<double> plottedPhaseDeg;
};

// An observer that records the points of the compared curve (graphs that plot
// phase) into `trace`, then hands every point on to `next` when it is set.
SweepPointObserver recordComparedCurve(const MeasuredMarks& marks, ComparedCurveTrace& trace,
                                       SweepPointObserver next);

// The phase each measured point's own phase is compared with: the model's phase
// at that frequency, moved by whole turns next to the drawn curve at the
// nearest drawn frequency (on a logarithmic scale); when the curve's phase was
// not drawn, on the turn the phase graphs draw it on (followedPhaseDeg,
// model/PhaseBranch.h).
std::vector<double> referencePhases(const MeasuredMarks& marks, const Circuit& circuit,
                                    const ComparedCurveTrace& trace);

// `point` with its phase as its mark on a phase plot draws it: moved by whole
// turns next to its reference phase (shiftPhasesToReference), so the
// readout's measured line states the phase on the turn of the mark.
MeasuredPoint measuredPointAsDrawn(const MeasuredMarks& marks, const Circuit& circuit,
                                   const ComparedCurveTrace& trace, const MeasuredPoint& point);

// Where the marks go and what is drawn, for the drawing and for tests.
struct MarkPlacement {
    int x = 0;  // logical centre
    int y = 0;
};
struct MeasuredDrawing {
    std::vector<MarkPlacement> marks;  // every point placed on the axes, in drawing order (points on one
                                       // position are drawn once)
    bool anyShifted = false;           // some phase moved by whole turns
    int shiftTurns = 0;                // the turns of the first point moved
};

// Draws the marks after the analysis (its viewports are in pass.state),
// clipped to each plot area; points outside the axes are not drawn. Returns
// what it drew.
MeasuredDrawing drawMeasuredMarks(const MeasuredMarks& marks, const Circuit& circuit, const GraphKind& kind,
                                  const ComparedCurveTrace& trace, CurveContext& pass);

}  // namespace morvant
