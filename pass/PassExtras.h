#pragma once
// What a pass draws after the classic picture when the user asked for it (the
// explorations of the 探索 menu and their renderer options): into the picture,
// so that it prints and exports with it. Every part is empty by default, and
// an empty part draws nothing: the classic pictures stay exactly as they are.

#include "model/Circuit.h"
#include "pass/Analyses.h"
#include "pass/MeasuredMarks.h"
#include "plot/PassState.h"

namespace morvant {

struct PassExtras {
    // Each exploration adds its part here, off by default, and draws it in
    // drawPassExtras from a function of its own file.
    MeasuredMarks measured;  // a lab measurement over the curves
};

// What the parts need to see of the analysis while it is drawn (its sweep
// points); collected by the observer observeForExtras returns.
struct PassExtrasTrace {
    ComparedCurveTrace comparedCurve;  // the measurement's compared curve as drawn
};

// The observer to draw the analysis with: records what the parts of `extras`
// need into `trace`, and tells `next` (the owner's observer) of every point.
SweepPointObserver observeForExtras(const PassExtras& extras, PassExtrasTrace& trace, SweepPointObserver next);

// Draws the parts of `extras` that are set over the analysis just drawn (its
// viewports are in pass.state), after the curves and the completion signal.
void drawPassExtras(const PassExtras& extras, const Circuit& circuit, Analysis analysis, PassContext& pass,
                    const PassExtrasTrace& trace = {});

}  // namespace morvant
