#include "pass/PassExtras.h"

namespace morvant {

void drawPassExtras(const PassExtras& extras, const Circuit&, Analysis analysis, PassContext& pass,
                    const std::vector<SweepPoint>& drawn) {
    extras.spiceMarksDrawn = 0;
    if (!extras.spiceMarks.empty())
        extras.spiceMarksDrawn = drawSpiceMarks(extras.spiceMarks, analysisInfo(analysis).graphId, pass, drawn);
}

}  // namespace morvant
