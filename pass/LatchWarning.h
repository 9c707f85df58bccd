#pragma once
// The warning over a picture with curves the circuit cannot show: positive
// feedback whose midband loop gain is 1 or more (teaching/Latch.h). Such a
// curve is drawn in dashes; a box in the first plot says why (at its bottom
// left on a gain plot, under the midband peaks; else at its top left), one
// line a curve in its colour (broken after its "、" where the room left of the
// legend's tag is too narrow). Nothing for any other circuit, so the
// classic pictures stay as they are.

#include "model/Circuit.h"
#include "text/Language.h"
#include "curves/CurveState.h"

namespace morvant {

// Where the warning's box goes on a graph of `kind` (its first panel) [logical units, inclusive];
// not shown when no shown curve latches.
struct LatchWarningBox {
    bool shown = false;
    int left = 0, top = 0, right = 0, bottom = 0;
};
LatchWarningBox latchWarningBox(const Circuit& circuit, const GraphKind& kind, const CurveState& state,
                                Language language = Language::Japanese);

void drawLatchWarning(const Circuit& circuit, const GraphKind& kind, CurveContext& pass);

}  // namespace morvant
