#include "web/PagePanel.h"

#include <cstdio>

#include "scenario/CircuitFields.h"
#include "scenario/FieldEntry.h"
#include "text/SiNumber.h"

namespace morvant {
namespace {

constexpr std::string_view kFeedbackPrefix = "feedback[";
constexpr std::string_view kAxesPrefix = "axes.";

// The headings of the window's boxes.
constexpr const char* kAmplifierGroup = "回路定数";
constexpr const char* kFeedbackGroup = "負帰還率";
constexpr const char* kSweepGroup = "掃引";
constexpr const char* kAxesGroup = "グラフ定数（軸の範囲）";

}  // namespace

std::vector<PanelField> panelFields(const Circuit& c) {
    std::vector<PanelField> fields;
    for (const AmplifierField& f : amplifierFields())
        fields.push_back({std::string(f.name), std::string(f.meaningJa) + " " + std::string(f.symbol),
                          std::string(f.unit), fieldText(c, f.name), kAmplifierGroup});
    for (std::size_t i = 0; i < std::size_t(kCurveCount); ++i) {
        const std::string key = std::string(kFeedbackPrefix) + std::to_string(i) + "]";
        fields.push_back({key, "曲線 " + std::to_string(i + 1), "%", fieldText(c, key), kFeedbackGroup});
    }
    fields.push_back({"sweep.freqMin", "開始周波数", "Hz", fieldText(c, "sweep.freqMin"), kSweepGroup});
    fields.push_back({"sweep.freqMax", "終了周波数", "Hz", fieldText(c, "sweep.freqMax"), kSweepGroup});
    fields.push_back({"sweep.pointCount", "点数", "", fieldText(c, "sweep.pointCount"), kSweepGroup});
    for (const AxisField& a : axisFields()) {
        const std::string key = std::string(kAxesPrefix) + std::string(a.name);
        fields.push_back({key, std::string(a.labelJa), std::string(a.unit), fieldText(c, key), kAxesGroup});
    }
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

std::string comparedPercentText(double ratio) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", ratio * 100.0);
    return buffer;
}

}  // namespace morvant
