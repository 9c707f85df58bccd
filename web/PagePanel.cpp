#include "web/PagePanel.h"

#include <cstdio>

#include "scenario/CircuitFields.h"
#include "scenario/FieldEntry.h"
#include "text/CLocale.h"
#include "text/SiNumber.h"

namespace morvant {
namespace {

constexpr std::string_view kFeedbackPrefix = "feedback[";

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
                          std::string(f.unit), fieldText(c, f.name)});
    for (std::size_t i = 0; i < std::size_t(kCurveCount); ++i) {
        const std::string key = std::string(kFeedbackPrefix) + std::to_string(i) + "]";
        fields.push_back({key, "帰還率 " + std::to_string(i + 1), "%", fieldText(c, key)});
    }
    fields.push_back({"sweep.freqMin", "掃引の始め", "Hz", fieldText(c, "sweep.freqMin")});
    fields.push_back({"sweep.freqMax", "掃引の終わり", "Hz", fieldText(c, "sweep.freqMax")});
    fields.push_back({"sweep.pointCount", "掃引の点数", "", fieldText(c, "sweep.pointCount")});
    return fields;
}

bool setPanelField(Circuit& circuit, std::string_view key, std::string_view text, std::string& whyNot) {
    Circuit candidate = circuit;
    if (const std::optional<Message> refusal = setFieldFromText(candidate, key, text)) {
        whyNot = refusal->japanese;
        return false;
    }
    const std::vector<FieldProblem> problems = checkCircuit(candidate);
    if (!problems.empty()) {
        whyNot = problems.front().message.japanese;
        return false;
    }
    circuit = candidate;
    return true;
}

}  // namespace morvant
