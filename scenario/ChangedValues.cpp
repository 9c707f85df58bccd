/*
 * Builds a one-line note of every value where a circuit differs from designCircuit(): the
 * amplifier constants, the feedback ratios and hidden curves, the sweep, and the axis ends. The
 * items follow the order of the field tables and are joined with ", " after a heading. Each fixed
 * word goes through translate.
 */
#include "scenario/ChangedValues.h"

#include <charconv>
#include <vector>

#include "scenario/CircuitFields.h"
#include "text/Catalogue.h"
#include "text/SiNumber.h"
#include "text/DoubleChars.h"

namespace morvant {
namespace {

// The symbol as the panel writes it: subscripts after '_'.
std::string displaySymbol(std::string_view symbol) {
    // Except for "gm", the first character is the letter and the rest is a subscript: "Cgs"
    // becomes "C_gs" and "RD" becomes "R_D".
    if (symbol == "gm") return "gm";
    std::string text(symbol);
    if (text.size() > 1) text.insert(1, "_");
    return text;
}

// Gives "?" when toChars reports a failure, so the note never holds a partial buffer.
std::string shortest(double value) {
    char text[32];
    auto [end, status] = toChars(text, text + sizeof text, value);
    return status == std::errc() ? std::string(text, end) : std::string("?");
}

}  // namespace

std::string changedValuesNote(const Circuit& circuit, Language language) {
    auto word = [language](std::string_view japanese) { return std::string(translate(japanese, language)); };
    const Circuit design = designCircuit();
    std::vector<std::string> items;
    for (const AmplifierField& field : amplifierFields()) {
        const double value = circuit.amplifier.*field.member;
        // The comparison is exact, so a value that differs from the design only in its last bit is
        // listed too.
        if (value != design.amplifier.*field.member)
            items.push_back(displaySymbol(field.symbol) + " = " + formatSiNumber(value) + " " + std::string(field.unit));
    }
    for (int i = 0; i < kCurveCount; ++i) {
        const FeedbackCurve& curve = circuit.curves[size_t(i)];
        const FeedbackCurve& classic = design.curves[size_t(i)];
        const std::string name = "β" + std::to_string(i + 1);
        // The ratio is shown as ratioToPercent's shortest percent, so a ratio of 0.07 is shown as
        // "7" and not "7.000000000000001".
        if (curve.ratio != classic.ratio) items.push_back(name + " = " + shortest(ratioToPercent(curve.ratio)) + " %");
        // A hidden curve is listed whenever it is hidden, without comparing it to the design's
        // flag.
        if (!curve.shown) items.push_back(name + word(" 非表示"));
    }
    // The sweep is compared as a whole, and any difference prints all three parts as
    // min:max:count.
    if (circuit.sweep != design.sweep)
        items.push_back(word("掃引 = ") + formatSiNumber(circuit.sweep.freqMin) + ":" + formatSiNumber(circuit.sweep.freqMax) +
                        ":" + std::to_string(circuit.sweep.pointCount));
    for (const AxisField& field : axisFields()) {
        const double value = circuit.axes.*field.member;
        if (value != design.axes.*field.member)
            items.push_back(std::string(language == Language::English ? field.name : field.labelJa) + " = " +
                            shortest(value) + (field.unit.empty() ? "" : " " + word(field.unit)));
    }
    // Nothing differs, so there is no heading either.
    if (items.empty()) return "";
    std::string note = word("設計値から変更: ");
    for (size_t i = 0; i < items.size(); ++i) note += (i == 0 ? "" : ", ") + items[i];
    return note;
}

}  // namespace morvant
