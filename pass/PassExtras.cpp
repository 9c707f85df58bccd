#include "pass/PassExtras.h"

namespace morvant {

SweepPointObserver observeForExtras(const PassExtras& extras, PassExtrasTrace& trace, SweepPointObserver next) {
    if (extras.measured.empty()) return next;
    return recordComparedCurve(extras.measured, trace.comparedCurve, std::move(next));
}

void drawPassExtras(const PassExtras& extras, const Circuit& circuit, Analysis analysis, PassContext& pass,
                    const PassExtrasTrace& trace) {
    pass.state.measuredMarksDrawn = 0;
    if (!extras.measured.empty()) {
        const MeasuredDrawing drawn =
            drawMeasuredMarks(extras.measured, circuit, analysisInfo(analysis).graphId, trace.comparedCurve, pass);
        pass.state.measuredMarksDrawn = static_cast<int>(drawn.marks.size());
    }
}

}  // namespace morvant
