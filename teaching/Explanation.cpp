#include "teaching/Explanation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "text/SiNumber.h"
#include "text/DoubleChars.h"

namespace morvant {
namespace {


std::string fixed2(double value) { return numberText(value, std::chars_format::fixed, 2); }
std::string general4(double value) { return numberText(value, std::chars_format::general, 4); }

// A short reason in place of a missing value (the panel's table gives the long one).
const char* missingWord(ValueStatus status) {
    switch (status) {
        case ValueStatus::Found: return "";
        case ValueStatus::BelowSweep: return "掃引範囲より下";
        case ValueStatus::AboveSweep: return "掃引範囲より上";
        case ValueStatus::PeakAtRangeEnd: return "範囲内に山がない";
        case ValueStatus::Pole: return "極";
        case ValueStatus::NonFinite: return "有限でない";
        case ValueStatus::InvalidSweep: return "掃引範囲が不正";
    }
    return "";
}

std::string valueText(const AnnotatedValue& v, const char* unit) {
    return v.exists() ? siText(v.value, unit) : std::string("—［") + missingWord(v.status) + "］";
}

std::string dbText(const AnnotatedValue& v) {
    return v.exists() ? fixed2(v.value) + " dB" : std::string("—［") + missingWord(v.status) + "］";
}

std::string curveLine(const CurveAnnotation& c, double a0) {
    std::string line = "・β = " + general4(c.beta * 100.0) + " %：|1 − βA₀| = " +
                       general4(std::fabs(1.0 - c.beta * a0)) + "（" + dbText(c.feedbackFactorDb) + "）、中域利得 " +
                       dbText(c.midbandGainDb) + "、帯域 " + valueText(c.lowerHz, "Hz") + " 〜 " +
                       valueText(c.upperHz, "Hz");
    if (c.predictedLowerHz.exists() && c.predictedUpperHz.exists())
        line += "（単極の予測 " + siText(c.predictedLowerHz.value, "Hz") + " 〜 " +
                siText(c.predictedUpperHz.value, "Hz") + "）";
    if (c.gainBandwidthHz.exists()) line += "、利得帯域幅積 " + siText(c.gainBandwidthHz.value, "Hz");
    if (c.loopGainAboveOne) line += "。βA₀ ≥ 1 の正帰還で回路は実際には振り切れる（数値は描かれた曲線のもの）";
    return line + "\n";
}

}  // namespace

std::string numberText(double value, std::chars_format format, int precision, const char* missing) {
    if (!std::isfinite(value)) return missing;
    char buffer[64];
    const auto result = toChars(buffer, buffer + sizeof buffer, value, format, precision);
    return std::string(buffer, result.ptr);
}

std::string siText(double value, const char* unit) {
    if (!std::isfinite(value)) return "—";
    // A frequency below 1 Hz reads plainly ("0.1964 Hz"): a student takes
    // "196.4 mHz" for megahertz at a glance.
    if (std::string_view(unit) == "Hz" && value != 0.0 && std::fabs(value) < 1.0) return general4(value) + " " + unit;
    return siQuantityText(value, unit, {4, MantissaRange::FromOne, MicroSign::Micro});
}

std::string explanationText(const Circuit& circuit, const CircuitAnnotations& annotations) {
    const AmplifierConstants& k = circuit.amplifier;
    const AmplifierDerived d = deriveAmplifier(k);
    const double a0 = d.midbandGain;
    const double miller = 1.0 + std::fabs(a0);
    std::string text;

    text += "■ 帰還で利得が下がり、帯域が広がるわけ\n";
    text += "帰還をかけた増幅器の利得は Af = A / (1 − βA)。中域では A ≈ A₀ = −g_m R′ = " + general4(a0) + "（" +
            fixed2(20.0 * std::log10(std::fabs(a0))) +
            " dB）なので、利得は帰還の量 |1 − βA₀| の分だけ小さくなる。折れ点に近づくと |A| が小さくなって "
            "|βA| も小さくなり、帰還が効かなくなる。だから利得が下がるのは中域だけで、その結果、上側の折れ点は "
            "|1 − βA₀| 倍高く、下側の折れ点は |1 − βA₀| 分の 1 に低くなる（利得と帯域幅の積はほぼ変わらない）。"
            "β が負の正帰還で 0 < βA₀ < 2 のときは |1 − βA₀| < 1 となり、逆に利得が上がって帯域が狭くなる。\n";
    for (const CurveAnnotation& c : annotations.curves) text += curveLine(c, a0);

    text += "\n■ 正帰還でラッチする条件\n";
    text += "β が負の正帰還で中域のループ利得 βA₀ が 1 以上になると、帰還で戻る信号は入力と同じ向きで入力以上の大きさになる。"
            "Af = A / (1 − βA) の分母は βA₀ = 1 で 0 になり（極）、それを越えると閉ループの極が右半平面に移るので、"
            "出力は電源電圧まで振り切れて止まる（ラッチ）か発振する。描かれる曲線 A / (1 − βA) は安定な定常状態を"
            "仮定した計算なので、そのような回路では実在しない。グラフはその曲線を破線で描き、警告を添える。"
            "この回路では β ≤ −1 / |A₀| = " +
            general4(-100.0 / std::fabs(a0)) + " % でラッチする。\n";

    const double rSum = d.loadResistance + d.nextGateResistance;
    const double lowEstimate = 1.0 / (kTwoPi * k.couplingCapacitance * rSum);
    text += "\n■ 低域の折れ点\n";
    text += "結合コンデンサ C_c = " + siText(k.couplingCapacitance, "F") + " は、ドレイン側の R′ = r_d ∥ R_D = " +
            siText(d.loadResistance, "Ω") + " と次段のゲート抵抗 R_in = R_G = " +
            siText(d.nextGateResistance, "Ω") +
            " を直列にして充放電される。そのため f_L ≈ 1 / (2π C_c (R′ + R_in)) = " + siText(lowEstimate, "Hz") +
            "（帰還なしの実際の値 " + valueText(annotations.openLoop.lowerHz, "Hz") +
            "）。これより低い周波数では C_c のリアクタンスが大きくなり、信号が次段に届かなくなる。\n";

    const double rParallel = d.loadResistance * d.nextGateResistance / rSum;
    const double cSum = d.outputCapacitance + d.inputCapacitance;
    const double highEstimate = 1.0 / (kTwoPi * rParallel * cSum);
    text += "\n■ 高域の折れ点\n";
    text += "ドレイン側の出力容量 C_o = C_ds + C_gd = " + siText(d.outputCapacitance, "F") +
            " と、次段のゲートの入力容量 C_in = C_gs + (1 + |A₀|)·C_gd = " + siText(k.gateSourceCapacitance, "F") +
            " + " + general4(miller) + " × " + siText(k.gateDrainCapacitance, "F") + " = " +
            siText(d.inputCapacitance, "F") + " が効く。C_gd は入力と出力の間にあり、出力が入力の " +
            general4(std::fabs(a0)) + " 倍で逆向きに振れるので、入力から見ると (1 + |A₀|) = " + general4(miller) +
            " 倍の容量に見える（ミラー効果）。両方の容量は R′ ∥ R_in = " + siText(rParallel, "Ω") +
            " を通して充電されるので f_H ≈ 1 / (2π (R′ ∥ R_in)(C_o + C_in)) = " + siText(highEstimate, "Hz") +
            "（帰還なしの実際の値 " + valueText(annotations.openLoop.upperHz, "Hz") + "）。\n";
    return text;
}

}  // namespace morvant
