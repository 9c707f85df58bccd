#include "web/PagePanel.h"


#include "scenario/CircuitFields.h"
#include "scenario/FieldEntry.h"
#include "text/Catalogue.h"
#include "text/SiNumber.h"

namespace morvant {
namespace {

constexpr std::string_view kFeedbackPrefix = "feedback[";

}  // namespace

std::vector<PanelField> panelFields(const Circuit& c, Language language) {
    const auto said = [language](std::string_view japanese) { return std::string(translate(japanese, language)); };
    std::vector<PanelField> fields;
    for (const AmplifierField& f : amplifierFields())
        fields.push_back({std::string(f.name), said(f.meaningJa) + " " + std::string(f.symbol), std::string(f.unit),
                          fieldText(c, f.name)});
    for (std::size_t i = 0; i < std::size_t(kCurveCount); ++i) {
        const std::string key = std::string(kFeedbackPrefix) + std::to_string(i) + "]";
        fields.push_back({key, said("帰還率") + " " + std::to_string(i + 1), "%", fieldText(c, key)});
    }
    fields.push_back({"sweep.freqMin", said("掃引の始め"), "Hz", fieldText(c, "sweep.freqMin")});
    fields.push_back({"sweep.freqMax", said("掃引の終わり"), "Hz", fieldText(c, "sweep.freqMax")});
    fields.push_back({"sweep.pointCount", said("掃引の点数"), "", fieldText(c, "sweep.pointCount")});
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

}  // namespace morvant
