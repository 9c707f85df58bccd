/*
 * Holds the tables of amplifier constants and axis ends, each tying a name, labels, units and a
 * pointer to its member. Lookups, the change note and the checks all read these tables.
 * checkCircuit runs the amplifier, feedback, sweep, axis-pair and square-wave checks in that
 * order, and each appends FieldProblems with a field key, an optional related key and messages in
 * both languages; an empty result means that every value passes. ratioToPercent turns a stored
 * ratio back into the shortest percent that yields it again.
 */
#include "scenario/CircuitFields.h"

#include <charconv>
#include <cmath>
#include <string>

#include "text/SiNumber.h"
#include "text/DoubleChars.h"

namespace morvant {
namespace {

// Order matters: amplifierFields exposes it, and the change note lists fields in it. entryUnit
// reads unitEn, which here is only "F", "ohm" or "S".
constexpr AmplifierField kAmplifierFields[] = {
    {"couplingCapacitance", "Cc", "結合コンデンサ", "F", "F", &AmplifierConstants::couplingCapacitance},
    {"drainResistor", "RD", "ドレイン抵抗", "Ω", "ohm", &AmplifierConstants::drainResistor},
    {"transconductance", "gm", "相互コンダクタンス", "S", "S", &AmplifierConstants::transconductance},
    {"drainResistance", "rd", "ドレイン内部抵抗", "Ω", "ohm", &AmplifierConstants::drainResistance},
    {"gateResistor", "RG", "次段のゲート抵抗", "Ω", "ohm", &AmplifierConstants::gateResistor},
    {"drainSourceCapacitance", "Cds", "ドレイン・ソース間容量", "F", "F", &AmplifierConstants::drainSourceCapacitance},
    {"gateSourceCapacitance", "Cgs", "ゲート・ソース間容量", "F", "F", &AmplifierConstants::gateSourceCapacitance},
    {"gateDrainCapacitance", "Cgd", "ゲート・ドレイン間容量", "F", "F", &AmplifierConstants::gateDrainCapacitance},
};

// Each min is followed by its max, with the min at an even index; checkAxisPair and checkCircuit's
// step of two rely on this.
constexpr AxisField kAxisFields[] = {
    {"gainMin", "利得軸の最小", "dB", &AxisRanges::gainMin},
    {"gainMax", "利得軸の最大", "dB", &AxisRanges::gainMax},
    {"phaseMin", "位相軸の最小", "度", &AxisRanges::phaseMin},
    {"phaseMax", "位相軸の最大", "度", &AxisRanges::phaseMax},
    {"locusRealMin", "ベクトル軌跡の実軸の最小", "", &AxisRanges::locusRealMin},
    {"locusRealMax", "ベクトル軌跡の実軸の最大", "", &AxisRanges::locusRealMax},
    {"locusImagMin", "ベクトル軌跡の虚軸の最小", "", &AxisRanges::locusImagMin},
    {"locusImagMax", "ベクトル軌跡の虚軸の最大", "", &AxisRanges::locusImagMax},
};

// Values with a unit prefix read best as the panel writes them ("10n F"); percents
// and axis values as plain numbers ("2000 %", "-360").
std::string shown(double v) { return formatSiNumber(v); }
// Keeps the characters toChars writes up to the end it returns, without a unit prefix.
std::string plain(double v) {
    char buffer[64];
    return std::string(buffer, toChars(buffer, buffer + sizeof buffer, v).ptr);
}

// The Japanese text comes before the English here, but it is stored after it.
FieldProblem problem(std::string field, std::string otherField, std::string japanese, std::string english) {
    return {std::move(field), std::move(otherField), {.english = std::move(english), .japanese = std::move(japanese)}};
}

// Why a value lies outside [low, high]; empty when it lies inside.
struct RangeFault {
    std::string ja, en;
};
RangeFault outsideRange(double v, double low, double high, bool positiveOnly) {
    // The finiteness test must come first: NaN fails both comparisons below and would otherwise
    // count as inside the range.
    if (!std::isfinite(v)) return {"有限の数値ではありません", "is not a finite number"};
    // Zero or a negative value is reported as such before "too small" can be reported.
    if (positiveOnly && v <= 0.0) return {"ゼロ以下です", "must be positive"};
    if (v < low) return {"小さすぎます", "is too small"};
    if (v > high) return {"大きすぎます", "is too large"};
    // Callers treat an empty ja as "inside the range".
    return {};
}

void checkAmplifier(const AmplifierConstants& k, std::vector<FieldProblem>& out) {
    for (const AmplifierField& f : kAmplifierFields) {
        double v = k.*f.member;
        RangeFault fault = outsideRange(v, kMinComponentValue, kMaxComponentValue, true);
        if (fault.ja.empty()) continue;
        std::string name(f.name), symbol(f.symbol), unit(f.unit), unitEn(f.unitEn);
        out.push_back(problem(name, {},
                       std::string(f.meaningJa) + " " + symbol + " の値 " + shown(v) + " " + unit + " は" + fault.ja +
                           "。1f〜1P " + unit + " の正の値にしてください。",
                       name + " (" + symbol + ") = " + shown(v) + " " + fault.en + "; allowed 1f to 1P " + unitEn));
    }
}

void checkFeedback(const Circuit& c, std::vector<FieldProblem>& out) {
    for (int i = 0; i < kCurveCount; ++i) {
        // The ratio is checked as a percent, so a ratio of 12.5 is judged as 1250.
        double percent = c.curves[i].ratio * 100.0;
        RangeFault fault = outsideRange(percent, -kMaxFeedbackPercent, kMaxFeedbackPercent, false);
        if (fault.ja.empty()) continue;
        // Messages number the curves from 1 and keys from 0, so i=2 gives "feedback[2]" and "帰還率
        // 3".
        std::string n = std::to_string(i + 1);
        out.push_back(problem("feedback[" + std::to_string(i) + "]", {},
                       "帰還率 " + n + " の値 " + plain(percent) + " % は" + fault.ja +
                           "。-1000〜1000 % にしてください（負の値は正帰還）。",
                       "feedback " + n + " = " + plain(percent) + " % " + fault.en +
                           "; allowed -1000 to 1000 percent (negative is positive feedback)"));
    }
}

void checkSweepEnd(double v, const char* key, const char* labelJa, std::vector<FieldProblem>& out) {
    RangeFault fault = outsideRange(v, kMinSweepHz, kMaxSweepHz, true);
    if (fault.ja.empty()) return;
    out.push_back(problem(std::string("sweep.") + key, {},
                   std::string(labelJa) + " " + shown(v) + " Hz は" + fault.ja + "。1f〜1P Hz にしてください。",
                   std::string("sweep ") + key + " = " + shown(v) + " Hz " + fault.en + "; allowed 1f to 1P Hz"));
}

void checkSweep(const SweepRange& s, std::vector<FieldProblem>& out) {
    std::size_t before = out.size();
    checkSweepEnd(s.freqMin, "freqMin", "掃引の開始周波数", out);
    checkSweepEnd(s.freqMax, "freqMax", "掃引の終了周波数", out);
    // The order of the ends is checked only when both ends are valid; !(min < max) also reports
    // equal ends.
    if (out.size() == before && !(s.freqMin < s.freqMax)) {
        out.push_back(problem("sweep.freqMax", "sweep.freqMin",
                       "掃引の終了周波数 " + shown(s.freqMax) + " Hz は開始周波数 " + shown(s.freqMin) +
                           " Hz より大きくしてください。",
                       "sweep freqMax " + shown(s.freqMax) + " Hz must be above freqMin " + shown(s.freqMin) + " Hz"));
    }
    // A bad count returns at once, because the step check below divides by it.
    if (s.pointCount < 1 || s.pointCount > kMaxSweepPoints) {
        std::string n = std::to_string(s.pointCount);
        out.push_back(problem("sweep.pointCount", {},
                       "掃引の点数 " + n + " は範囲外です。1〜2000 点にしてください（それ以上は描画が間に合いません）。",
                       "sweep pointCount " + n + " out of range; allowed 1 to 2000"));
        return;
    }
    // Any earlier problem skips the step check, which relies on valid ends and a valid count.
    if (out.size() != before) return;
    int visited = sweepPointsVisited(s, kMaxSweepPoints);
    if (visited == 0 || visited > kMaxSweepPoints + 1) {
        out.push_back(problem("sweep.pointCount", "sweep.freqMax",
                       "この周波数範囲を " + std::to_string(s.pointCount) +
                           " 点に分けると刻みが細かすぎて掃引が進みません。点数を減らすか範囲を広げてください。",
                       "sweep pointCount " + std::to_string(s.pointCount) + " from " + shown(s.freqMin) + " to " +
                           shown(s.freqMax) + " Hz cannot advance; use fewer points or a wider range"));
    }
}

// minIndex is the even index of a min field, and the max follows it.
void checkAxisPair(const AxisRanges& a, std::size_t minIndex, std::vector<FieldProblem>& out) {
    const AxisField& lo = kAxisFields[minIndex];
    const AxisField& hi = kAxisFields[minIndex + 1];
    std::size_t before = out.size();
    for (const AxisField* f : {&lo, &hi}) {
        double v = a.*f->member;
        RangeFault fault = outsideRange(v, -kMaxAxisMagnitude, kMaxAxisMagnitude, false);
        if (fault.ja.empty()) continue;
        out.push_back(problem("axes." + std::string(f->name), {},
                       std::string(f->labelJa) + " " + plain(v) + " は" + fault.ja + "。-1000000〜1000000 にしてください。",
                       "axes " + std::string(f->name) + " = " + plain(v) + " " + fault.en + "; allowed -1e6 to 1e6"));
    }
    // The span is judged only when both ends are in range.
    if (out.size() != before) return;
    double min = a.*lo.member, max = a.*hi.member;
    // The phase pair is recognised by its member pointer, not by its position.
    bool phase = lo.member == &AxisRanges::phaseMin;
    std::string ja, en;
    // This also fires when max lies below min.
    if (!(max - min >= kMinAxisSpan)) {
        ja = "は最小 " + plain(min) + " より 0.000001 以上大きくしてください。";
        en = " must exceed " + std::string(lo.name) + " " + plain(min) + " by at least 1e-6";
    } else if (phase && std::fmax(max, 0.0) - std::fmin(min, 0.0) > kMaxPhaseSpan) {
        // The degree axis always reaches 0: it widens to multiples of 90 from 0.
        ja = "と最小 " + plain(min) + " は、0 度を含めて 1800 度の幅に収めてください（位相軸は必ず 0 度まで広がります）。";
        en = " and " + std::string(lo.name) + " " + plain(min) +
             " must lie within 1800 degrees of each other and of 0 (the phase axis always reaches 0)";
    } else {
        return;
    }
    // The problem belongs to the max field, with the min as the related field.
    out.push_back(problem("axes." + std::string(hi.name), "axes." + std::string(lo.name),
                   std::string(hi.labelJa) + " " + plain(max) + " " + ja,
                   "axes " + std::string(hi.name) + " " + plain(max) + en));
}

// The shortest text of a double, for choosing among candidates.
std::size_t shortestLength(double v) {
    char buffer[64];
    return static_cast<std::size_t>(toChars(buffer, buffer + sizeof buffer, v).ptr - buffer);
}

void checkSquareWave(const SquareWaveInput& s, std::vector<FieldProblem>& out) {
    // The frequency and amplitude are checked independently, so both may be reported.
    RangeFault fault = outsideRange(s.frequencyHz, kMinSquareWaveHz, kMaxSquareWaveHz, true);
    if (!fault.ja.empty())
        out.push_back(problem("squareWave.frequency", {},
                              "方形波の周波数 " + shown(s.frequencyHz) + " Hz は" + fault.ja + "。1m〜1G Hz にしてください。",
                              "square wave frequency = " + shown(s.frequencyHz) + " Hz " + fault.en +
                                  "; allowed 1m to 1G Hz"));
    fault = outsideRange(s.amplitudeV, kMinSquareWaveVolts, kMaxSquareWaveVolts, true);
    if (!fault.ja.empty())
        out.push_back(problem("squareWave.amplitude", {},
                              "方形波の振幅 " + shown(s.amplitudeV) + " V は" + fault.ja + "。1u〜1k V にしてください。",
                              "square wave amplitude = " + shown(s.amplitudeV) + " V " + fault.en +
                                  "; allowed 1u to 1k V"));
}

}  // namespace

// Every table entry maps to one of the three units, and None is only for other fields.
EntryUnit entryUnit(const AmplifierField& field) {
    if (field.unitEn == "F") return EntryUnit::Farad;
    if (field.unitEn == "ohm") return EntryUnit::Ohm;
    if (field.unitEn == "S") return EntryUnit::Siemens;
    return EntryUnit::None;
}

std::span<const AmplifierField> amplifierFields() { return kAmplifierFields; }

// Matches the name or the symbol, case-sensitively: "RD" finds drainResistor and "rd" finds
// drainResistance.
const AmplifierField* findAmplifierField(std::string_view nameOrSymbol) {
    for (const AmplifierField& f : kAmplifierFields)
        if (f.name == nameOrSymbol || f.symbol == nameOrSymbol) return &f;
    return nullptr;
}

std::span<const AxisField> axisFields() { return kAxisFields; }

// Matches by name only, and gives nullptr when no field has that name.
const AxisField* findAxisField(std::string_view name) {
    for (const AxisField& f : kAxisFields)
        if (f.name == name) return &f;
    return nullptr;
}

// Counts the frequencies the sweep steps through, from freqMin, multiplying by ratio while f stays
// at most freqMax. It stops once the count passes limit, so it returns at most limit+1. For
// example, 1 to 1000 Hz with 3 points gives a ratio of 10 and visits 1, 10, 100 and 1000, a count
// of 4.
int sweepPointsVisited(const SweepRange& sweep, int limit) {
    if (!(std::isfinite(sweep.freqMin) && std::isfinite(sweep.freqMax) && sweep.freqMin > 0.0) ||
        sweep.pointCount < 1)
        return 0;
    // The pass's own computation, so that the count is the one it draws.
    double ratio = std::pow(10.0, std::log10(sweep.freqMax / sweep.freqMin) / static_cast<double>(sweep.pointCount));
    // The ratio can round to exactly 1: with freqMin 1 and freqMax the next double above it over
    // 2000 points, the exponent is about 5e-20, so f would never grow.
    if (!(ratio > 1.0)) return 0;
    int visited = 0;
    for (double f = sweep.freqMin; f <= sweep.freqMax && visited <= limit; f = f * ratio) ++visited;
    return visited;
}

// The order of the checks sets the order of the problems.
std::vector<FieldProblem> checkCircuit(const Circuit& c) {
    std::vector<FieldProblem> out;
    checkAmplifier(c.amplifier, out);
    checkFeedback(c, out);
    checkSweep(c.sweep, out);
    for (std::size_t i = 0; i < std::size(kAxisFields); i += 2) checkAxisPair(c.axes, i, out);
    checkSquareWave(c.squareWave, out);
    return out;
}

double percentToRatio(double percent) { return percent / 100.0; }

double ratioToPercent(double ratio) {
    double guess = ratio * 100.0;
    // Infinite and NaN products are returned unchanged.
    if (!std::isfinite(guess)) return guess;
    // The product's rounding and the quotient's differ by a few units in the
    // last place; the neighbours within 8 hold every percent that gives `ratio`.
    double best = guess;
    bool found = false;
    double below = guess, above = guess;
    // The search starts at the guess itself and widens by one unit in the last place each way per
    // step.
    for (int step = 0; step <= 8; ++step) {
        for (double candidate : {below, above}) {
            if (percentToRatio(candidate) != ratio) continue;
            // Strict less keeps the candidate found first on ties, the one nearer the guess and
            // below it. If no candidate yields ratio again, the guess itself is returned.
            if (!found || shortestLength(candidate) < shortestLength(best)) best = candidate;
            found = true;
        }
        below = std::nextafter(below, -INFINITY);
        above = std::nextafter(above, INFINITY);
    }
    return best;
}

}  // namespace morvant
