#pragma once
// What a pass draws after the classic picture when the user asked for it (the
// explorations of the 探索 menu and their renderer options): into the picture,
// so that it prints and exports with it. Every part is empty by default, and
// an empty part draws nothing: the classic pictures stay exactly as they are.

#include <string>
#include <vector>

#include "model/Circuit.h"
#include "pass/Analyses.h"
#include "pass/SpiceMarks.h"
#include "pass/MeasuredMarks.h"
#include "pass/ScopeTraceMarks.h"
#include "curves/CurveState.h"

namespace morvant {

struct CircuitAnnotations;
struct DrawnCurves;

struct PassExtras {
    // Each exploration adds its part here, off by default, and draws it in
    // drawPassExtras from a function of its own file.
    bool bandwidthAnnotations = false;  // 注釈 / --annotate
    bool asymptotes = false;            // 漸近線 / --asymptotes: the straight-line gain and phase
    // The annotations of the pass's circuit when its owner keeps them (the
    // window computes them once per change of its circuit); null: the pass
    // computes them itself.
    const CircuitAnnotations* annotations = nullptr;
    double readoutHz = 0.0;             // --readout: > 0 draws the readout at this frequency [Hz]
    const DrawnCurves* readoutDrawn = nullptr;  // the pass's drawn points (the readout's phase turns)

    // The changed values of a circuit other than the design's, as
    // changedValuesNote (scenario/ChangedValues.h) writes them; drawn only when
    // the pass's circuit is not the design's.
    std::string changedValuesNote;

    // Overlay mode: the notes of the changed circuits piled on the picture
    // since it was last erased, in the order they were drawn, each written on
    // a numbered line of its own instead of changedValuesNote; this pass's
    // circuit is number `overlaidNumber` among them (from 1; 0 for one not
    // among them, the design's), written beside its curves.
    std::vector<std::string> overlaidNotes;
    int overlaidNumber = 0;

    // SPICE照合 / --spice-marks: the simulator's points over the curves.
    SpiceMarks spiceMarks;

    // True when a part needs the pass's sweep points (drawPassExtras's `drawn`).
    bool needsSweepPoints() const { return !spiceMarks.empty() || overlaidNumber > 0; }

    // 測定データ / --measured: a lab measurement over the curves.
    MeasuredMarks measured;
    // 測定データ / --measured with the square wave: an oscilloscope trace over
    // its steady state (drawn by the square-wave picture only).
    ScopeTraceMarks scopeTrace;
    bool anyMeasurement() const { return !measured.empty() || !scopeTrace.empty(); }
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
// `drawn` holds the pass's sweep points when extras.needsSweepPoints(), else
// nothing; `trace` what observeForExtras recorded.
void drawPassExtras(const PassExtras& extras, const Circuit& circuit, Analysis analysis, CurveContext& pass,
                    const std::vector<SweepPoint>& drawn = {}, const PassExtrasTrace& trace = {});

}  // namespace morvant
