#include "pass/PassExtras.h"

namespace morvant {

SweepPointObserver observeForExtras(const PassExtras& extras, PassExtrasTrace& trace, SweepPointObserver next) {
    if (extras.measured.empty()) return next;
    return recordComparedCurve(extras.measured, trace.comparedCurve, std::move(next));
}

void drawPassExtras(const PassExtras& extras, const Circuit& circuit, Analysis analysis, PassContext& pass,
                    const PassExtrasTrace& trace) {
    if (!extras.measured.empty())
        drawMeasuredMarks(extras.measured, circuit, analysisInfo(analysis).graphId, trace.comparedCurve, pass);
}

}  // namespace morvant
