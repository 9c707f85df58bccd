/*
 * Builds the explore panel's fields from a circuit and applies the panel's edits to it. Each edit
 * (a typed entry, a decade step, a curve switch) changes a copy of the circuit. acceptChecked then
 * checks the whole copy and writes it back only when nothing is wrong, so a refused edit leaves
 * the caller's circuit untouched. Refusals are worded in the requested language, and labels are
 * translated from their Japanese text.
 */
#include "web/PagePanel.h"

#include <cstdio>

#include "io/UntrustedText.h"
#include "scenario/CircuitFields.h"
#include "scenario/FieldEntry.h"
#include "text/Catalogue.h"
#include "text/SiNumber.h"

namespace morvant {
namespace {

// Field keys are built from these prefixes: "feedback[" + index + "]" gives "feedback[2]", and
// "axes." + an axis name gives keys such as "axes.gainMax".
constexpr std::string_view kFeedbackPrefix = "feedback[";
constexpr std::string_view kAxesPrefix = "axes.";

// The headings of the window's boxes.
constexpr const char* kAmplifierGroup = "回路定数";
constexpr const char* kFeedbackGroup = "負帰還率";
constexpr const char* kSweepGroup = "掃引";
constexpr const char* kAxesGroup = "グラフ定数（軸の範囲）";
constexpr const char* kSquareWaveGroup = "方形波";

// Only English selects the English text; any other language gets the Japanese one.
const std::string& said(const Message& m, Language language) {
    return language == Language::English ? m.english : m.japanese;
}

// `candidate` taken into `circuit` when it can be drawn; else why not, the
// first problem in field order, as the window's panel shows it.
bool acceptChecked(Circuit& circuit, const Circuit& candidate, std::string& whyNot, Language language) {
    // Only the first problem is reported, even when the candidate has several.
    const std::vector<FieldProblem> problems = checkCircuit(candidate);
    if (!problems.empty()) {
        whyNot = said(problems.front().message, language);
        return false;
    }
    // The copy happens only after the check, so a refused candidate never reaches `circuit`.
    circuit = candidate;
    return true;
}

}  // namespace

std::vector<PanelField> panelFields(const Circuit& c, Language language) {
    // This lambda shadows the file's `said`; it takes a Japanese text and translates it rather
    // than picking from a Message.
    const auto said = [language](std::string_view japanese) { return std::string(translate(japanese, language)); };
    std::vector<PanelField> fields;
    for (const AmplifierField& f : amplifierFields())
        fields.push_back({.key = std::string(f.name),
                          .label = said(f.meaningJa) + " " + std::string(f.symbol),
                          .unit = std::string(f.unit),
                          .text = fieldText(c, f.name),
                          .group = said(kAmplifierGroup),
                          .steps = true});
    // For i = 2 the key is "feedback[2]" and the label is numbered i + 1, giving 曲線 3.
    for (std::size_t i = 0; i < std::size_t(kCurveCount); ++i) {
        const std::string key = std::string(kFeedbackPrefix) + std::to_string(i) + "]";
        fields.push_back({.key = key,
                          .label = said("曲線") + " " + std::to_string(i + 1),
                          .unit = "%",
                          .text = fieldText(c, key),
                          .group = said(kFeedbackGroup),
                          .curve = int(i),
                          .shown = c.curves[i].shown});
    }
    // Positional initialisation fills key, label, unit, text and group in that order, leaving
    // curve at -1 and shown and steps false.
    fields.push_back({"sweep.freqMin", said("開始周波数"), "Hz", fieldText(c, "sweep.freqMin"), said(kSweepGroup)});
    fields.push_back({"sweep.freqMax", said("終了周波数"), "Hz", fieldText(c, "sweep.freqMax"), said(kSweepGroup)});
    fields.push_back({"sweep.pointCount", said("点数"), "", fieldText(c, "sweep.pointCount"), said(kSweepGroup)});
    fields.push_back({"squareWave.frequency", said("周波数"), "Hz", fieldText(c, "squareWave.frequency"),
                      said(kSquareWaveGroup)});
    fields.push_back({"squareWave.amplitude", said("振幅"), "V", fieldText(c, "squareWave.amplitude"),
                      said(kSquareWaveGroup)});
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
    // The entry is read into a copy, so a text that setFieldFromText refuses leaves `circuit` as
    // it was.
    Circuit candidate = circuit;
    if (const std::optional<Message> refusal = setFieldFromText(candidate, key, text)) {
        whyNot = said(*refusal, language);
        return false;
    }
    return acceptChecked(circuit, candidate, whyNot, language);
}

bool stepPanelField(Circuit& circuit, std::string_view key, int decades, std::string& whyNot, Language language) {
    Circuit candidate = circuit;
    // A false return is reported as an unknown amplifier constant name.
    if (!stepAmplifierField(candidate, key, decades)) {
        whyNot = said(Message{.english = "no amplifier constant is named " + quoteUntrusted(key),
                              .japanese = quoteUntrusted(key) + " という回路定数はありません。"},
                      language);
        return false;
    }
    return acceptChecked(circuit, candidate, whyNot, language);
}

bool showPanelCurve(Circuit& circuit, int curve, bool shown, std::string& whyNot, Language language) {
    // The range is checked before indexing curves. Messages number curves from 1, so curve 6 reads
    // "no curve 7".
    if (curve < 0 || curve >= kCurveCount) {
        whyNot = said(Message{.english = "no curve " + std::to_string(curve + 1) + "; the curves are 1 to 6",
                              .japanese = "曲線 " + std::to_string(curve + 1) + " はありません（曲線は 1〜6 です）。"},
                      language);
        return false;
    }
    Circuit candidate = circuit;
    candidate.curves[std::size_t(curve)].shown = shown;
    return acceptChecked(circuit, candidate, whyNot, language);
}

std::string comparedPercentText(double ratio) {
    char buffer[32];
    // With %.6g, a ratio of 0.01 gives 1 and prints "1", and 0.123456789 gives "12.3457".
    std::snprintf(buffer, sizeof buffer, "%.6g", ratio * 100.0);
    return buffer;
}

}  // namespace morvant
