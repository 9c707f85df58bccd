#pragma once
// What a drawing pass owns and hands down: the drawing context, and the state
// the design carries from one curve, and one drawing, to the next.

#include <functional>
#include <string_view>

#include "draw/DrawContext.h"
#include "draw/PlotViewport.h"
#include "graph/GraphDescriptor.h"
#include "graph/GraphKind.h"
#include "curves/Response.h"

namespace morvant {

// Everything a pass leaves for the next one. The window and the renderer each
// own one; a test resets it with reset().
struct CurveState {
    GraphDescriptor descriptor;  // what the analysis driver tells the plotting code
    GraphViewports viewports;    // plot areas, curve slots and their last points
    SweepState sweep;            // the current sweep point
    UnwrapState unwrap;          // phase-unwrap memory, kept from drawing to drawing
    Complex locusStart;          // response at the first frequency of the current locus curve
    double feedbackRatio = 0.0;  // beta of the curve being drawn; the last one's after a pass
    int curvesDrawn = 0;         // curves of the current pass; 0 between passes
    int labelsDrawn = 0;         // legend entries of the current pass; 0 between passes
    int measuredMarksDrawn = 0;  // marks of a measurement the last pass drew over its curves
    int spiceMarksDrawn = 0;     // marks of the simulator's points the last pass drew
    void reset() { *this = CurveState{}; }
};

// A computed point as the drawing saw it, for readers of the sweep (the table
// output of the renderer). `plottedPhase` is the phase as the Bode graphs plot it.
struct SweepPoint {
    const GraphKind* kind;  // the graph it was drawn on
    int index;          // from 0 within the curve
    double beta;        // feedback ratio of the curve
    double frequency;   // Hz
    Complex response;
    double plottedPhase;  // degrees, by the kind's phase rule: unwrapped, raw, or unset (the locus)
};
using SweepPointObserver = std::function<void(const SweepPoint&)>;

struct CurveContext {
    const DrawContext& draw;
    CurveState& state;
    std::string_view keyEcho;     // the last typed key, echoed after the print hint on screen
    SweepPointObserver observer;  // told of every plotted point when set
};

}  // namespace morvant
