#pragma once
// Positive feedback that latches: where the loop gain at midband, beta A_0, is
// 1 or more with beta < 0, the returned signal is in phase with the input and
// at least as large. The closed loop then has a pole on or right of the
// imaginary axis: the real circuit runs away to a supply rail (it latches) or
// oscillates, and the steady-state gain A / (1 - beta A) a pass draws for it
// describes nothing the circuit does. The picture and the explore panel say so.

#include <string>
#include <vector>

#include "model/Circuit.h"
#include "text/Language.h"

namespace morvant {

// beta A_0, A_0 = -g_m R' the midband gain without feedback (deriveAmplifier).
double midbandLoopGain(const Circuit& circuit, double beta);

// beta < 0 and beta A_0 >= 1 (false for a loop gain that is not a number).
bool latchesAtMidband(const Circuit& circuit, double beta);

struct LatchingCurve {
    int curveIndex = 0;    // colour slot
    double beta = 0.0;     // feedback ratio
    double loopGain = 0.0; // beta A_0
};

// The shown curves of `circuit` that latch, in curve order.
std::vector<LatchingCurve> latchingCurves(const Circuit& circuit);

// One line for the picture, Shift-JIS-safe (no subscripts):
// "β=-5.00% 正帰還 βA0=4.0：ラッチ（不安定）、この曲線は実在しない".
std::string latchPictureLine(const LatchingCurve& curve, Language language = Language::Japanese);

// The panel's warning (UTF-8), one line a latching curve:
// "正帰還 β = -5 %、βA₀ = 4.0：ラッチ（不安定）、この曲線は実在しない"; empty when
// no shown curve latches. In English the picture's lines.
std::string latchWarningText(const Circuit& circuit, Language language = Language::Japanese);

}  // namespace morvant
