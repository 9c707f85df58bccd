#include "web/PagePanel.h"

#include <cstdio>

#include "scenario/CircuitFields.h"
#include "scenario/FieldEntry.h"
#include "text/Catalogue.h"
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

std::vector<PanelField> panelFields(const Circuit& c, Language language) {
    const auto said = [language](std::string_view japanese) { return std::string(translate(japanese, language)); };
    std::vector<PanelField> fields;
    for (const AmplifierField& f : amplifierFields())
        fields.push_back({std::string(f.name), said(f.meaningJa) + " " + std::string(f.symbol), std::string(f.unit),
                          fieldText(c, f.name), said(kAmplifierGroup)});
    for (std::size_t i = 0; i < std::size_t(kCurveCount); ++i) {
        const std::string key = std::string(kFeedbackPrefix) + std::to_string(i) + "]";
        fields.push_back({key, said("曲線") + " " + std::to_string(i + 1), "%", fieldText(c, key), said(kFeedbackGroup)});
    }
    fields.push_back({"sweep.freqMin", said("開始周波数"), "Hz", fieldText(c, "sweep.freqMin"), said(kSweepGroup)});
    fields.push_back({"sweep.freqMax", said("終了周波数"), "Hz", fieldText(c, "sweep.freqMax"), said(kSweepGroup)});
    fields.push_back({"sweep.pointCount", said("点数"), "", fieldText(c, "sweep.pointCount"), said(kSweepGroup)});
    for (const AxisField& a : axisFields()) {
        const std::string key = std::string(kAxesPrefix) + std::string(a.name);
        // Only the phase axis has a unit in words (度); dB and the plane's none stay as they are.
        const std::string unit = a.unit == "度" ? said(a.unit) : std::string(a.unit);
        fields.push_back({key, said(a.labelJa), unit, fieldText(c, key), said(kAxesGroup)});
    }
    return fields;
}

bool setPanelField(Circuit& circuit, std::string_view key, std::string_view text, std::string& whyNot,
                   Language language) {
    const auto said = [language](const Message& m) { return language == Language::English ? m.english : m.japanese; };
    Circuit candidate = circuit;
    if (const std::optional<Message> refusal = setFieldFromText(candidate, key, text)) {
        whyNot = said(*refusal);
        return false;
    }
    const std::vector<FieldProblem> problems = checkCircuit(candidate);
    if (!problems.empty()) {
        whyNot = said(problems.front().message);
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
