/*
 * Builds the explanation panel's prose, in Japanese or English, from a circuit's constants and its
 * curve annotations. Each sentence is a Words pair picked by `in`, and numbers formatted by
 * numberText, siText, fixed2 and general4 are spliced between the pieces. explanationText covers
 * the shown curves twice, once for the feedback figures through curveLine and once for the poles
 * through poleLine. It then adds sections on asymptotes, latching and the lower and upper corners.
 * squareWaveExplanationText and scopeTraceExplanationText each build a separate section the caller
 * can append, and every call starts from an empty string with no state kept between calls.
 */
#include "teaching/Explanation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "model/SquareWave.h"
#include "model/PoleZero.h"
#include "text/SiNumber.h"
#include "text/DoubleChars.h"

namespace morvant {
namespace {

// One piece of the text in both languages, side by side so that a change to
// one is seen beside the other; the numbers go between the pieces.
struct Words {
    const char* japanese;
    const char* english;
};

// Any language other than English gets the Japanese piece, so a newly added Language value falls
// back to Japanese text until this test changes.
const char* in(Language language, Words words) {
    return language == Language::English ? words.english : words.japanese;
}

std::string fixed2(double value) { return numberText(value, std::chars_format::fixed, 2); }
std::string general4(double value) { return numberText(value, std::chars_format::general, 4); }

// A short reason in place of a missing value (the panel's table gives the long one).
Words missingWords(ValueStatus status) {
    // Every enumerator has a case; the final return covers a value outside the enum (an integer
    // cast to ValueStatus), giving empty text.
    switch (status) {
        case ValueStatus::Found: return {"", ""};
        case ValueStatus::BelowSweep: return {"掃引範囲より下", "below the sweep"};
        case ValueStatus::AboveSweep: return {"掃引範囲より上", "above the sweep"};
        case ValueStatus::PeakAtRangeEnd: return {"範囲内に山がない", "no peak in the sweep"};
        case ValueStatus::Pole: return {"極", "a pole"};
        case ValueStatus::NonFinite: return {"有限でない", "not finite"};
        case ValueStatus::InvalidSweep: return {"掃引範囲が不正", "invalid sweep"};
    }
    return {"", ""};
}

// Wraps the short reason in a dash and brackets, e.g. BelowSweep gives "— (below the sweep)" in
// English and "—［掃引範囲より下］" in Japanese; callers reach it only for values that do not exist, so
// Found's empty reason never shows.
std::string missingText(ValueStatus status, Language language) {
    return std::string(in(language, {"—［", "— ("})) + in(language, missingWords(status)) + in(language, {"］", ")"});
}

// The status alone decides, because a missing value holds NaN; a found value goes through siText
// with its prefix letter.
std::string valueText(const AnnotatedValue& v, const char* unit, Language language) {
    return v.exists() ? siText(v.value, unit) : missingText(v.status, language);
}

// Decibels get two plain decimals and no prefix letter, since an SI prefix on a logarithmic
// quantity would be meaningless.
std::string dbText(const AnnotatedValue& v, Language language) {
    return v.exists() ? fixed2(v.value) + " dB" : missingText(v.status, language);
}

// The factor |1 − βA₀| is recomputed here from beta and a0 instead of read from the annotation, so
// it is printed even when feedbackFactorDb is missing: β = 0.01 with A₀ = −80 gives 1 −
// (0.01)(−80) = 1.8, printed as "β = 1 %: |1 − βA₀| = 1.8".
std::string curveLine(const CurveAnnotation& c, double a0, Language l) {
    std::string line = in(l, {"・β = ", "• β = "}) + general4(c.beta * 100.0) + in(l, {" %：|1 − βA₀| = ", " %: |1 − βA₀| = "}) +
                       general4(std::fabs(1.0 - c.beta * a0)) + in(l, {"（", " ("}) + dbText(c.feedbackFactorDb, l) +
                       in(l, {"）、中域利得 ", "), midband gain "}) + dbText(c.midbandGainDb, l) +
                       in(l, {"、帯域 ", ", band "}) + valueText(c.lowerHz, "Hz", l) + in(l, {" 〜 ", " to "}) +
                       valueText(c.upperHz, "Hz", l);
    // The prediction is printed only when both of its corners exist; if either is missing the
    // whole bracket is left out rather than shown with a reason.
    if (c.predictedLowerHz.exists() && c.predictedUpperHz.exists())
        line += in(l, {"（単極の予測 ", " (single-pole prediction "}) + siText(c.predictedLowerHz.value, "Hz") +
                in(l, {" 〜 ", " to "}) + siText(c.predictedUpperHz.value, "Hz") + in(l, {"）", ")"});
    // The gain-bandwidth product, too, is left out silently when missing, unlike the band's
    // corners, which show their reason.
    if (c.gainBandwidthHz.exists())
        line += in(l, {"、利得帯域幅積 ", ", gain-bandwidth product "}) + siText(c.gainBandwidthHz.value, "Hz");
    // The warning comes after the figures, because those still describe the drawn curve even
    // though the circuit itself would latch.
    if (c.loopGainAboveOne)
        line += in(l, {"。βA₀ ≥ 1 の正帰還で回路は実際には振り切れる（数値は描かれた曲線のもの）",
                       ". With positive feedback and βA₀ ≥ 1 the real circuit saturates (the numbers are the drawn "
                       "curve's)"});
    // Each curve's line ends in a newline so that the lines appended in the loop stack one per
    // curve.
    return line + "\n";
}


// One pole in rad/s and the frequency of its magnitude: a real one as
// "-11.07 rad/s (1.762 Hz)", a complex pair as "-1.2 krad/s ± j 3.4 krad/s (|p| = 600 Hz)".
std::string poleText(const Complex& p, bool pair, Language l) {
    // A pair is shown once: its real part and |imaginary part| joined by "± j", the conjugate
    // implied, with the frequency of its magnitude from poleHz.
    if (pair)
        return siText(p.re, "rad/s") + " ± j " + siText(std::fabs(p.im), "rad/s") + " (|p| = " + siText(poleHz(p), "Hz") +
               ")";
    // A real pole shows its real part in rad/s with poleHz's frequency in brackets, full-width in
    // Japanese.
    return siText(p.re, "rad/s") + in(l, {"（", " ("}) + siText(poleHz(p), "Hz") + in(l, {"）", ")"});
}

// The poles of one shown curve: a real pair slow one first, or the complex pair
// once; a pole in the right half-plane is called unstable.
std::string poleLine(const AmplifierConstants& k, const AmplifierDerived& d, double beta, Language l) {
    // The polynomial is rebuilt from the constants and this beta rather than taken from the
    // annotations, so the poles match the same model that closedLoopGain draws.
    const PoleZeroSet pz = polesAndZeros(gainPolynomial(k, d, beta));
    std::string line = in(l, {"・β = ", "• β = "}) + general4(beta * 100.0) + in(l, {" %：極 ", " %: poles "});
    // For a complex pair only poles[0] is printed, since its conjugate is implied; otherwise both
    // real poles are printed in the order polesAndZeros gives them.
    if (pz.complexPair)
        line += in(l, {"複素共役の対 ", "a complex pair "}) + poleText(pz.poles[0], true, l);
    else
        line += poleText(pz.poles[0], false, l) + in(l, {"と ", " and "}) + poleText(pz.poles[1], false, l);
    // The unstable note rests only on pz.stable, so it appears for complex and real poles alike.
    if (!pz.stable) line += in(l, {"。右半平面に極があり不安定", "; a pole in the right half-plane, unstable"});
    return line + "\n";
}

}  // namespace

// A non-finite value returns `missing` without calling toChars; otherwise the text is the range
// toChars wrote, from the buffer's start up to result.ptr, so no terminating character is needed.
std::string numberText(double value, std::chars_format format, int precision, const char* missing) {
    if (!std::isfinite(value)) return missing;
    char buffer[64];
    const auto result = toChars(buffer, buffer + sizeof buffer, value, format, precision);
    return std::string(buffer, result.ptr);
}

// Every non-finite value, whatever its unit, reads as a single dash.
std::string siText(double value, const char* unit) {
    if (!std::isfinite(value)) return "—";
    // A frequency below 1 Hz reads plainly ("0.1964 Hz"): a student takes
    // "196.4 mHz" for megahertz at a glance.
    if (std::string_view(unit) == "Hz" && value != 0.0 && std::fabs(value) < 1.0) return general4(value) + " " + unit;
    // Four significant digits with the micro sign, the same precision as general4 for plain
    // numbers.
    return siQuantityText(value, unit, {4, MantissaRange::FromOne, MicroSign::Micro});
}

std::string explanationText(const Circuit& circuit, const CircuitAnnotations& annotations, Language l) {
    const AmplifierConstants& k = circuit.amplifier;
    const AmplifierDerived d = deriveAmplifier(k);
    const double a0 = d.midbandGain;
    // The Miller factor 1 + |A₀|: A₀ = −80 gives 81, the same figure the derived-value lines show.
    const double miller = 1.0 + std::fabs(a0);
    std::string text;

    text += in(l, {"■ 帰還で利得が下がり、帯域が広がるわけ\n", "■ Why feedback lowers the gain and widens the band\n"});
    text += in(l, {"帰還をかけた増幅器の利得は Af = A / (1 − βA)。中域では A ≈ A₀ = −g_m R′ = ",
                   "With feedback the amplifier's gain is Af = A / (1 − βA). In the midband A ≈ A₀ = −g_m R′ = "}) +
            general4(a0) + in(l, {"（", " ("}) + fixed2(20.0 * std::log10(std::fabs(a0))) +
            in(l, {" dB）なので、利得は帰還の量 |1 − βA₀| の分だけ小さくなる。折れ点に近づくと |A| が小さくなって "
                   "|βA| も小さくなり、帰還が効かなくなる。だから利得が下がるのは中域だけで、その結果、上側の折れ点は "
                   "|1 − βA₀| 倍高く、下側の折れ点は |1 − βA₀| 分の 1 に低くなる（利得と帯域幅の積はほぼ変わらない）。"
                   "β が負の正帰還で 0 < βA₀ < 2 のときは |1 − βA₀| < 1 となり、逆に利得が上がって帯域が狭くなる。\n",
                   " dB), so the gain falls by the amount of feedback |1 − βA₀|. Near a corner |A| falls, |βA| with it, "
                   "and the feedback loses its hold. So the gain falls in the midband only, and as a result the upper "
                   "corner moves |1 − βA₀| times higher and the lower corner |1 − βA₀| times lower (the product of gain "
                   "and bandwidth stays about the same). With positive feedback (β negative) and 0 < βA₀ < 2, "
                   "|1 − βA₀| < 1: the gain rises instead and the band narrows.\n"});
    // One line per shown curve, in the annotations' drawing order.
    for (const CurveAnnotation& c : annotations.curves) text += curveLine(c, a0, l);


    // The open loop's polynomial is enough for the centre frequency and the gain-bandwidth
    // product, because, as the text says, feedback changes only c₁ and both figures are built from
    // N and c₂.
    const GainPolynomial open = gainPolynomial(k, d, 0.0);
    const BandPassFigures band = bandPassFigures(open);
    text += in(l, {"\n■ 極と零点\n", "\n■ Poles and zeros\n"});
    text += in(l, {"利得を s の式で書くと Af(s) = N s / (1 + c₁ s + c₂ s²)、N = −g_m R′ R_in C_c = ",
                   "Written in s the gain is Af(s) = N s / (1 + c₁ s + c₂ s²), N = −g_m R′ R_in C_c = "}) +
            general4(open.numerator) +
            in(l, {" s。零点は二つで、s = 0（C_c が直流を通さない）と無限遠（容量が高域を落とす）にある。極は分母の根の二つ"
                   "（実数の極は −2π × 折れ点の周波数にあり、離れていれば −3 dB の折れ点そのもの）:\n",
                   " s. It has two zeros, at s = 0 (C_c blocks direct current) and at infinity (the capacitances take "
                   "the highs away), and two poles, the roots of the denominator (a real pole lies at −2π times its "
                   "corner frequency; far apart, the poles are the −3 dB corners themselves):\n"});
    // The pole lines follow the same curves as the figures above, each recomputed from its own
    // beta.
    for (const CurveAnnotation& c : annotations.curves) text += poleLine(k, d, c.beta, l);
    text += in(l, {"帰還が変えるのは c₁ = c₁₀ − βN（c₁₀ は帰還なしの値）だけで、c₂ = ",
                   "Feedback changes only c₁ = c₁₀ − βN (c₁₀ its value without feedback); c₂ = "}) +
            general4(open.quadratic) +
            in(l, {" s² は変わらない。二つの極の積 1 / c₂ が一定なので、β を増やすと遅い極は原点へ、速い極は遠くへ同じ比で"
                   "離れ、その幾何平均である中心周波数 f₀ = 1 / (2π√c₂) = ",
                   " s² stays. The product of the two poles, 1 / c₂, is fixed, so more β moves the slow pole towards "
                   "the origin and the fast one away by the same factor, and the centre, their geometric mean f₀ = "
                   "1 / (2π√c₂) = "}) +
            siText(band.centreHz, "Hz") +
            in(l, {" は動かない。中心での利得は |N| / c₁、−3 dB の帯域幅はちょうど c₁ / (2π c₂) なので、その積の利得帯域幅積は "
                   "|N| / (2π c₂) = ",
                   ", does not move. The gain at the centre is |N| / c₁ and the bandwidth between the −3 dB corners is "
                   "exactly c₁ / (2π c₂), so their product, the gain-bandwidth product, is |N| / (2π c₂) = "}) +
            siText(band.gainBandwidthHz, "Hz") +
            in(l, {" となり、c₁ が消えて β によらず厳密に一定になる。\n",
                   ": c₁ cancels, and it is exactly the same for every β.\n"});

    // The straight lines against the curve, at the open loop's corners.
    const PoleZeroSet openPoles = polesAndZeros(open);
    // The midband level is the open-loop peak from bandPassFigures; dropAt gives how many dB the
    // beta-0 curve lies below it at a frequency, which is close to 3.01 dB at a corner when the
    // poles are far apart.
    const double midbandDb = 20.0 * std::log10(band.peakGain);
    auto dropAt = [&](double hz) {
        return midbandDb - convertResponse(closedLoopGain(circuit, 0.0, hz)).gainDb;
    };
    // The corners are the frequencies of the open loop's two poles, taken in polesAndZeros's order
    // and printed first then second.
    const double lowCorner = poleHz(openPoles.poles[0]), highCorner = poleHz(openPoles.poles[1]);
    // The two languages order the numbers differently ("at X, Y dB below" against "X で Y dB"), so
    // the ternary below builds each whole phrase instead of splicing Words pieces.
    text += in(l, {"\n■ 漸近線（折れ線近似）\n", "\n■ Asymptotes (the straight-line approximation)\n"});
    text += in(l, {"利得の漸近線は中域の高さ（山の利得）と、折れ点 |p| / 2π より下で +20 dB/decade、上で −20 dB/decade の直線。"
                   "極が一つだけ効く折れ点では、実際の曲線は漸近線より 3 dB（10 log₁₀ 2 = 3.01 dB）低い。この回路の二つの極は"
                   "離れているので、帰還なしでは ",
                   "The gain's asymptotes are the midband level (the peak gain) and straight lines of +20 dB/decade "
                   "below and −20 dB/decade above the corners |p| / 2π. At a corner where one pole acts alone the real "
                   "curve lies 3 dB (10 log₁₀ 2 = 3.01 dB) below them. This circuit's two poles are far apart: without "
                   "feedback the curve lies "}) +
            (l == Language::English
                 ? fixed2(dropAt(lowCorner)) + " dB below at " + siText(lowCorner, "Hz") + " and " +
                       fixed2(dropAt(highCorner)) + " dB below at " + siText(highCorner, "Hz")
                 : siText(lowCorner, "Hz") + " で " + fixed2(dropAt(lowCorner)) + " dB、" + siText(highCorner, "Hz") +
                       " で " + fixed2(dropAt(highCorner)) + " dB") +
            in(l, {" 低い。位相の漸近線は極ごとに折れ点の 1 桁下から 1 桁上まで −90° 変わる傾斜で、折れ点では実際と同じ"
                   "極一つあたり −45°、1 桁離れたところで約 5.7°（atan 0.1）ずれる。\n",
                   ". The phase's asymptotes are ramps of −90° for each pole from a decade below its corner to a decade "
                   "above it: at a corner they agree with the curve's −45° a pole, and a decade away they are about "
                   "5.7° (atan 0.1) off.\n"});

    text += in(l, {"\n■ 正帰還でラッチする条件\n", "\n■ When positive feedback latches\n"});
    text += in(l, {"β が負の正帰還で中域のループ利得 βA₀ が 1 以上になると、帰還で戻る信号は入力と同じ向きで入力以上の大きさになる。"
                   "Af = A / (1 − βA) の分母は βA₀ = 1 で 0 になり（極）、それを越えると閉ループの極が右半平面に移るので、"
                   "出力は電源電圧まで振り切れて止まる（ラッチ）か発振する。描かれる曲線 A / (1 − βA) は安定な定常状態を"
                   "仮定した計算なので、そのような回路では実在しない。グラフはその曲線を破線で描き、警告を添える。"
                   "この回路では β ≤ −1 / |A₀| = ",
                   "With positive feedback (β negative) and a midband loop gain βA₀ of 1 or more, the signal fed back "
                   "has the input's sense and at least its size. The denominator of Af = A / (1 − βA) is 0 at βA₀ = 1 "
                   "(a pole), and beyond it the closed loop's pole moves into the right half-plane: the output swings "
                   "to the supply and stays there (it latches) or oscillates. The drawn curve A / (1 − βA) assumes a "
                   "stable steady state, so for such a circuit it does not exist: the graph draws it dashed, with a "
                   "warning. This circuit latches for β ≤ −1 / |A₀| = "}) +
            general4(-100.0 / std::fabs(a0)) + in(l, {" % でラッチする。\n", " %.\n"});

    // rSum serves both corners, since C_c sees R′ and R_in in series; for example, C_c = 0.1 µF
    // with 8 kΩ + 1 MΩ gives 1 / (2π × 0.1 µF × 1.008 MΩ) ≈ 1.579 Hz.
    const double rSum = d.loadResistance + d.nextGateResistance;
    const double lowEstimate = 1.0 / (kTwoPi * k.couplingCapacitance * rSum);
    // The estimate is shown beside the open loop's annotated lower corner, whose missing reason is
    // printed in its place when the sweep did not reach it.
    text += in(l, {"\n■ 低域の折れ点\n", "\n■ The lower corner\n"});
    text += in(l, {"結合コンデンサ C_c = ", "The coupling capacitor C_c = "}) + siText(k.couplingCapacitance, "F") +
            in(l, {" は、ドレイン側の R′ = r_d ∥ R_D = ", " is charged through the drain side's R′ = r_d ∥ R_D = "}) +
            siText(d.loadResistance, "Ω") +
            in(l, {" と次段のゲート抵抗 R_in = R_G = ", " in series with the next stage's gate resistor R_in = R_G = "}) +
            siText(d.nextGateResistance, "Ω") +
            in(l, {" を直列にして充放電される。そのため f_L ≈ 1 / (2π C_c (R′ + R_in)) = ",
                   ". Hence f_L ≈ 1 / (2π C_c (R′ + R_in)) = "}) +
            siText(lowEstimate, "Hz") + in(l, {"（帰還なしの実際の値 ", " (the actual value without feedback "}) +
            valueText(annotations.openLoop.lowerHz, "Hz", l) +
            in(l, {"）。これより低い周波数では C_c のリアクタンスが大きくなり、信号が次段に届かなくなる。\n",
                   "). Below it the reactance of C_c grows and the signal no longer reaches the next stage.\n"});

    // The same resistances in parallel: 8 kΩ ∥ 1 MΩ = 8e9 / 1.008e6 ≈ 7.937 kΩ. A zero rSum makes
    // this non-finite, and siText then shows a dash.
    const double rParallel = d.loadResistance * d.nextGateResistance / rSum;
    // Both capacitances are summed because they charge through the same parallel resistance, so
    // f_H uses their total.
    const double cSum = d.outputCapacitance + d.inputCapacitance;
    const double highEstimate = 1.0 / (kTwoPi * rParallel * cSum);
    text += in(l, {"\n■ 高域の折れ点\n", "\n■ The upper corner\n"});
    text += in(l, {"ドレイン側の出力容量 C_o = C_ds + C_gd = ", "The drain side's output capacitance C_o = C_ds + C_gd = "}) +
            siText(d.outputCapacitance, "F") +
            in(l, {" と、次段のゲートの入力容量 C_in = C_gs + (1 + |A₀|)·C_gd = ",
                   " and the next stage's gate input capacitance C_in = C_gs + (1 + |A₀|)·C_gd = "}) +
            siText(k.gateSourceCapacitance, "F") + " + " + general4(miller) + " × " +
            siText(k.gateDrainCapacitance, "F") + " = " + siText(d.inputCapacitance, "F") +
            in(l, {" が効く。C_gd は入力と出力の間にあり、出力が入力の ",
                   " set it. C_gd sits between input and output, and the output swings "}) +
            general4(std::fabs(a0)) +
            in(l, {" 倍で逆向きに振れるので、入力から見ると (1 + |A₀|) = ",
                   " times the input the other way, so from the input it looks (1 + |A₀|) = "}) +
            general4(miller) +
            in(l, {" 倍の容量に見える（ミラー効果）。両方の容量は R′ ∥ R_in = ",
                   " times as large (the Miller effect). Both capacitances charge through R′ ∥ R_in = "}) +
            siText(rParallel, "Ω") +
            in(l, {" を通して充電されるので f_H ≈ 1 / (2π (R′ ∥ R_in)(C_o + C_in)) = ",
                   ", so f_H ≈ 1 / (2π (R′ ∥ R_in)(C_o + C_in)) = "}) +
            siText(highEstimate, "Hz") + in(l, {"（帰還なしの実際の値 ", " (the actual value without feedback "}) +
            valueText(annotations.openLoop.upperHz, "Hz", l) + in(l, {"）。\n", ").\n"});
    return text;
}

// This section walks circuit.curves directly, using each curve's shown flag and ratio, so it needs
// no annotations and can be built on its own.
std::string squareWaveExplanationText(const Circuit& circuit, double squareHz, Language l) {
    std::string text = in(l, {"\n■ 方形波応答：立上り時間とサグ（", "\n■ The square-wave response: rise time and sag ("}) +
                       siText(squareHz, "Hz") + in(l, {"）\n", ")\n"});
    text += in(l, {"方形波を入れると、出力の縁の速さは上側の折れ点 f_H で、平らな部分の傾き（サグ）は下側の折れ点 f_L で"
                   "決まる。10〜90 % の立上り時間は単極なら ln 9 / (2π f_H) ≈ 0.35 / f_H、周波数 f の方形波の"
                   "サグ（半周期の間の低下を出力の振幅で割ったもの）は π f_L / f。帰還が帯域を |1 − βA₀| 倍に"
                   "広げると、立上り時間もサグも同じ割合で小さくなる。\n",
                   "With a square wave in, the upper corner f_H sets how fast the output's edges are and the lower "
                   "corner f_L how much its flat tops tilt (the sag). A single pole's 10–90 % rise time is "
                   "ln 9 / (2π f_H) ≈ 0.35 / f_H, and a square wave of frequency f sags by π f_L / f (the fall over a "
                   "half period over the output's amplitude). Feedback widens the band by |1 − βA₀| and shrinks the "
                   "rise time and the sag by the same factor.\n"});
    const AmplifierDerived d = deriveAmplifier(circuit.amplifier);
    for (const FeedbackCurve& curve : circuit.curves) {
        if (!curve.shown) continue;
        // The edge figures come from the same gain polynomial at the curve's ratio, evaluated for
        // the given square-wave frequency.
        const EdgeFigures e = edgeFigures(gainPolynomial(circuit.amplifier, d, curve.ratio), squareHz);
        text += in(l, {"・β = ", "• β = "}) + general4(curve.ratio * 100.0) + " %";
        // A non-finite rise time or sag is read as having no steady state; the curve gets the
        // short note and the loop moves on to the next curve.
        if (!std::isfinite(e.riseTimeS) || !std::isfinite(e.sagFraction)) {
            text += in(l, {"：極が右半平面（または虚軸上）にあり、定常状態がない\n",
                           ": a pole in the right half-plane (or on the imaginary axis), no steady state\n"});
            continue;
        }
        // Rise time and its prediction print in seconds with prefix letters, while sag is a
        // fraction printed as a percentage to four significant digits.
        text += in(l, {"：立上り時間 ", ": rise time "}) + siText(e.riseTimeS, "s") +
                in(l, {"（予測 0.35 / f_H = ", " (predicted 0.35 / f_H = "}) + siText(e.predictedRiseTimeS, "s") +
                in(l, {"）、サグ ", "), sag "}) + general4(e.sagFraction * 100.0) +
                in(l, {" %（予測 π f_L / f = ", " % (predicted π f_L / f = "}) +
                general4(e.predictedSagFraction * 100.0) + in(l, {" %）\n", " %)\n"});
    }
    return text;
}

// comparedRatio is passed in separately from the comparison and is used only to print which β the
// trace was matched against.
std::string scopeTraceExplanationText(const std::string& nameUtf8, const TraceComparison& comparison,
                                      double comparedRatio, Language l) {
    std::string text = in(l, {"\n■ オシロスコープの波形：", "\n■ The oscilloscope trace: "}) + nameUtf8 + "\n";
    // Without a valid comparison only the heading and a one-line note are returned, so none of the
    // comparison's figures are read.
    if (!comparison.valid)
        return text + in(l, {"この回路には定常状態がないため、比較できない。\n",
                             "no comparison: this circuit has no steady state.\n"});
    text += in(l, {"β = ", "Against the steady state at β = "}) + general4(comparedRatio * 100.0) +
            in(l, {" % の定常状態と、入力の立上りの位置（波形の時刻で ", " %, with the input's rising edge aligned (at "}) +
            siText(comparison.delayS, "s") +
            in(l, {"）と入力の振幅（", " on the trace's time) and the input amplitude fitted ("}) +
            siText(comparison.amplitudeV, "V") + in(l, {"）を合わせて比べると、RMS 差は ", "), the RMS difference is "}) +
            siText(comparison.rmsDifferenceV, "V") +
            in(l, {"。図では波形を入力の振幅に換算して定常状態の段に重ねた。\n",
                   ". The picture draws the trace scaled to its input amplitude over the steady state.\n"});
    return text;
}

}  // namespace morvant
