#include "web/PagePanel.h"

#include <charconv>
#include <cstdio>

#include "scenario/CircuitFields.h"
#include "text/CLocale.h"
#include "text/SiNumber.h"

namespace morvant {
namespace {

constexpr std::string_view kFeedbackPrefix = "feedback[";

// The shortest text that reads back as the same double ("0.3", "1e-06").
std::string shortestText(double value) {
    char buffer[32];
    const auto [end, status] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return status == std::errc() ? std::string(buffer, end) : "nan";
}

int feedbackIndex(std::string_view key) {
    if (!key.starts_with(kFeedbackPrefix) || !key.ends_with("]")) return -1;
    const std::string_view digits = key.substr(kFeedbackPrefix.size(), key.size() - kFeedbackPrefix.size() - 1);
    int index = -1;
    const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (status != std::errc() || end != digits.data() + digits.size() || index < 0 || index >= kCurveCount)
        return -1;
    return index;
}

// Without the blanks around it, as the window's field hands its text over.
std::string_view trimmedAscii(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

double* sweepEnd(Circuit& c, std::string_view key) {
    if (key == "sweep.freqMin") return &c.sweep.freqMin;
    if (key == "sweep.freqMax") return &c.sweep.freqMax;
    return nullptr;
}

std::string fixed(double value, int decimals) {
    char text[64];
    formatInCLocale(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

std::vector<std::vector<std::string>> comparisonRows(const Comparison& comparison) {
    std::vector<std::vector<std::string>> rows;
    const std::string none = "—";
    for (const ComparisonRow& r : comparison.rows) {
        char hz[64];
        formatInCLocale(hz, sizeof hz, "%.4g", r.frequencyHz);
        rows.push_back({hz, fixed(r.measuredGainDb, 2), fixed(r.modelGainDb, 2), fixed(r.gainDifferenceDb, 2),
                        r.measuredPhaseDeg ? fixed(*r.measuredPhaseDeg, 1) : none, fixed(r.modelPhaseDeg, 1),
                        r.phaseDifferenceDeg ? fixed(*r.phaseDifferenceDeg, 1) : none});
    }
    return rows;
}

std::string comparisonSummary(const Comparison& comparison) {
    const ComparisonSummary& s = comparison.summary;
    std::string text = "帰還率 " + fixed(comparison.feedbackRatio * 100.0, 2) + " %、" + std::to_string(s.pointCount) +
                       " 点: 利得の差 最大 " + fixed(s.maxAbsGainDifferenceDb, 2) + " dB、RMS " +
                       fixed(s.rmsGainDifferenceDb, 2) + " dB";
    if (s.phasePointCount > 0)
        text += "; 位相の差 最大 " + fixed(s.maxAbsPhaseDifferenceDeg, 1) + " 度、RMS " +
                fixed(s.rmsPhaseDifferenceDeg, 1) + " 度";
    const std::string left = comparisonNotice(comparison);
    if (!left.empty()) text += "\n" + left;
    return text;
}

std::vector<PanelField> panelFields(const Circuit& c) {
    std::vector<PanelField> fields;
    for (const AmplifierField& f : amplifierFields())
        fields.push_back({std::string(f.name), std::string(f.meaningJa) + " " + std::string(f.symbol),
                          std::string(f.unit), formatSiNumber(c.amplifier.*f.member)});
    for (std::size_t i = 0; i < std::size_t(kCurveCount); ++i)
        fields.push_back({std::string(kFeedbackPrefix) + std::to_string(i) + "]", "帰還率 " + std::to_string(i + 1),
                          "%", shortestText(ratioToPercent(c.curves[i].ratio))});
    fields.push_back({"sweep.freqMin", "掃引の始め", "Hz", formatSiNumber(c.sweep.freqMin)});
    fields.push_back({"sweep.freqMax", "掃引の終わり", "Hz", formatSiNumber(c.sweep.freqMax)});
    fields.push_back({"sweep.pointCount", "掃引の点数", "", std::to_string(c.sweep.pointCount)});
    return fields;
}

bool setPanelField(Circuit& circuit, std::string_view key, std::string_view text, std::string& whyNot) {
    Circuit candidate = circuit;
    if (key == "sweep.pointCount") {
        int count = 0;
        const std::string_view trimmed = trimmedAscii(text);
        const auto [end, status] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), count);
        if (trimmed.empty() || status != std::errc() || end != trimmed.data() + trimmed.size()) {
            whyNot = "点数は 1〜" + std::to_string(kMaxSweepPoints) + " の整数で入力してください。";
            return false;
        }
        candidate.sweep.pointCount = count;
    } else {
        const AmplifierField* field = findAmplifierField(key);
        const int curve = feedbackIndex(key);
        double* end = sweepEnd(candidate, key);
        if (field == nullptr && curve < 0 && end == nullptr) {
            whyNot = "この欄はありません。";
            return false;
        }
        const EntryUnit unit = field != nullptr ? entryUnit(*field) : end != nullptr ? EntryUnit::Hertz : EntryUnit::None;
        const NumberEntry entry = parseSiNumber(text, unit);
        if (!entry.ok()) {
            whyNot = numberEntryMessageJa(entry, unit);
            return false;
        }
        if (field != nullptr) candidate.amplifier.*field->member = entry.value;
        else if (curve >= 0) candidate.curves[std::size_t(curve)].ratio = percentToRatio(entry.value);
        else *end = entry.value;
    }
    const std::vector<FieldProblem> problems = checkCircuit(candidate);
    if (!problems.empty()) {
        whyNot = problems.front().messageJa;
        return false;
    }
    circuit = candidate;
    return true;
}

}  // namespace morvant
