/*
 * Decides which shown feedback curves latch at midband and words the warning. The loop gain is
 * beta times the open-loop midband gain, and a curve latches when beta is below zero and that
 * product is at least 1. latchingCurves collects those curves in curve order, and the two text
 * functions build the picture's Shift-JIS line and the panel's UTF-8 text from them.
 */
#include "teaching/Latch.h"

#include <charconv>
#include <cmath>

#include "teaching/Explanation.h"
#include "text/Catalogue.h"

namespace morvant {
namespace {

// Plain ASCII where a value is missing: the picture's texts are Shift-JIS.
constexpr const char* kMissing = "--";

// "4.0", "12.3", "1.2e+04": one decimal as long as that stays short.
std::string loopGainText(double loop) {
    // Below 1e4 in size the value gets one fixed decimal, so 4 becomes "4.0". Larger values switch
    // to three significant digits, so 12345 becomes "1.23e+04". A NaN fails the comparison and,
    // being non-finite, prints as "--".
    return std::fabs(loop) < 1.0e4 ? numberText(loop, std::chars_format::fixed, 1, kMissing)
                                   : numberText(loop, std::chars_format::general, 3, kMissing);
}

}  // namespace

double midbandLoopGain(const Circuit& circuit, double beta) {
    return beta * deriveAmplifier(circuit.amplifier).midbandGain;
}

bool latchesAtMidband(const Circuit& circuit, double beta) {
    // A_0 is negative, so only a negative beta makes the loop gain positive. A NaN loop gain fails
    // the >= test and never latches.
    return beta < 0.0 && midbandLoopGain(circuit, beta) >= 1.0;
}

std::vector<LatchingCurve> latchingCurves(const Circuit& circuit) {
    std::vector<LatchingCurve> curves;
    for (int i = 0; i < kCurveCount; ++i) {
        const FeedbackCurve& c = circuit.curves[static_cast<size_t>(i)];
        if (c.shown && latchesAtMidband(circuit, c.ratio)) curves.push_back({i, c.ratio, midbandLoopGain(circuit, c.ratio)});
    }
    return curves;
}

std::string latchPictureLine(const LatchingCurve& curve, Language language) {
    return "β=" + numberText(curve.beta * 100.0, std::chars_format::general, 4, kMissing) +
           std::string(translate("% 正帰還 βA0=", language)) + loopGainText(curve.loopGain) +
           std::string(translate("：ラッチ（不安定）、この曲線は実在しない", language));
}

std::string latchWarningText(const Circuit& circuit, Language language) {
    std::string text;
    for (const LatchingCurve& c : latchingCurves(circuit)) {
        if (!text.empty()) text += "\n";
        if (language == Language::English) {
            text += latchPictureLine(c, language);
            continue;
        }
        // Japanese gets its own spaced wording with a subscript ₀, which the Shift-JIS picture
        // line avoids. A beta of -0.05 prints as "-5".
        text += "正帰還 β = " + numberText(c.beta * 100.0, std::chars_format::general, 4, kMissing) + " %、βA₀ = " +
                loopGainText(c.loopGain) + "：ラッチ（不安定）、この曲線は実在しない";
    }
    return text;
}

}  // namespace morvant
