/*
 * The two hooks a pass calls for its extras. observeForExtras runs before the analysis and records
 * the measurement's compared curve as it is drawn. drawPassExtras runs after it and draws each
 * requested part over the picture in a fixed order: the note or overlaid notes, latch warning,
 * asymptotes, annotations, measured marks, SPICE marks, and the readout last, so its box lies over
 * everything else. It also resets the mark counts in CurveState on every pass.
 */
#include "pass/PassExtras.h"

#include <cmath>

#include "measurement/Comparison.h"
#include "pass/AsymptoteMarks.h"
#include "pass/ChangedValuesNote.h"
#include "pass/LatchWarning.h"
#include "pass/TeachingMarks.h"

namespace morvant {

SweepPointObserver observeForExtras(const PassExtras& extras, PassExtrasTrace& trace, SweepPointObserver next) {
    // With no measured points there is nothing to record, and the owner's observer is returned as
    // it was.
    if (extras.measured.empty()) return next;
    return recordComparedCurve(extras.measured, trace.comparedCurve, std::move(next));
}

void drawPassExtras(const PassExtras& extras, const Circuit& circuit, Analysis analysis, CurveContext& pass,
                    const std::vector<SweepPoint>& drawn, const PassExtrasTrace& trace) {
    const GraphKind& kind = *analysisInfo(analysis).kind;
    // In overlay mode the numbered notes replace the single changed-values note.
    if (extras.overlaidNotes.empty())
        drawChangedValuesNote(extras.changedValuesNote, circuit, pass);
    else
        drawOverlaidNotes(extras.overlaidNotes, extras.overlaidNumber, circuit, kind, pass, drawn);
    drawLatchWarning(circuit, kind, pass);
    if (extras.asymptotes) drawAsymptotes(circuit, kind, pass);
    if (extras.bandwidthAnnotations) drawBandwidthAnnotations(circuit, kind, pass, extras.annotations);
    // The counts are cleared on every pass, so a pass without marks reports 0 rather than the
    // count a previous drawing left in the state.
    pass.state.measuredMarksDrawn = 0;
    if (!extras.measured.empty()) {
        const MeasuredDrawing marks = drawMeasuredMarks(extras.measured, circuit, kind, trace.comparedCurve, pass);
        pass.state.measuredMarksDrawn = static_cast<int>(marks.marks.size());
    }
    pass.state.spiceMarksDrawn = 0;
    if (!extras.spiceMarks.empty()) pass.state.spiceMarksDrawn = drawSpiceMarks(extras.spiceMarks, kind, pass, drawn);
    // The comparison rejects a NaN frequency as well as zero or negative ones.
    if (extras.readoutHz > 0.0 && std::isfinite(extras.readoutHz)) {
        // With the pass's drawn points, the readout's phases are read on the turns the curves were
        // drawn on; without them, on readoutAt's.
        const Readout readout = extras.readoutDrawn != nullptr
                                    ? readoutOnDrawnTurns(circuit, extras.readoutHz, *extras.readoutDrawn)
                                    : readoutAt(circuit, extras.readoutHz);
        // The measured point nearest the readout frequency, its phase on its mark's turn; empty
        // when there are no points.
        const std::optional<MeasuredPoint> measured =
            nearestMeasuredAsDrawn(extras.measured, circuit, trace.comparedCurve, extras.readoutHz);
        // A locus curve of -1 lets the locus readout pick the first shown curve.
        drawReadout(pass.draw, pass.state.viewports, kind, readout, -1, measured ? &*measured : nullptr);
    }
}

}  // namespace morvant
