#include "pass/PassExtras.h"

#include <cmath>

#include "pass/ChangedValuesNote.h"
#include "pass/TeachingMarks.h"

namespace morvant {

void drawPassExtras(const PassExtras& extras, const Circuit& circuit, Analysis analysis, PassContext& pass,
                    const std::vector<SweepPoint>& drawn) {
    const int graphId = analysisInfo(analysis).graphId;
    drawChangedValuesNote(extras.changedValuesNote, circuit, pass);
    if (extras.bandwidthAnnotations) drawBandwidthAnnotations(circuit, graphId, pass);
    extras.spiceMarksDrawn = 0;
    if (!extras.spiceMarks.empty()) extras.spiceMarksDrawn = drawSpiceMarks(extras.spiceMarks, graphId, pass, drawn);
    if (extras.readoutHz > 0.0 && std::isfinite(extras.readoutHz)) {
        const Readout readout = extras.readoutDrawn != nullptr
                                    ? readoutOnDrawnTurns(circuit, extras.readoutHz, *extras.readoutDrawn)
                                    : readoutAt(circuit, extras.readoutHz);
        drawReadout(pass.draw, pass.state.viewports, graphId, readout);
    }
}

}  // namespace morvant
