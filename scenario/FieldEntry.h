#pragma once
// The circuit's fields as a form shows and takes them: each field's text, and
// a typed text turned into the field's value or refused with what is allowed.
// Fields are named by their scenario keys ("couplingCapacitance",
// "feedback[2]", "sweep.freqMin", "sweep.pointCount", "axes.gainMax",
// "squareWave.frequency", "squareWave.amplitude"), so the
// window's panel and the web page refuse the same texts with the same words.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "io/Message.h"
#include "model/Circuit.h"

namespace morvant {

// The text a field shows for `circuit`: amplifier values and sweep ends with
// their prefix letter ("10n", "40k"), the square wave's frequency and
// amplitude too ("100", "500m"), feedback in percent and axis ends as the
// shortest text that reads back as the same double ("0.3", "-360", "1e-06"),
// the point count in digits. Empty for a key that names no field.
std::string fieldText(const Circuit& circuit, std::string_view key);

// Sets the field `key` of `circuit` from the text typed into it, or says why
// not (the text is no number of the field, or the key names no field) and
// leaves `circuit` as it was. The value is not checked against the others:
// checkCircuit does that for the whole circuit.
std::optional<Message> setFieldFromText(Circuit& circuit, std::string_view key, std::string_view text);

// The steps beside each amplifier constant: one decade down or up, the step a
// student usually tries first.
struct DecadeStep {
    std::string_view label;  // UTF-8, the button's text: "÷10", "×10"
    int decades;             // how many decades the constant moves: -1, 1
};
inline constexpr std::array<DecadeStep, 2> kDecadeSteps{{{"÷10", -1}, {"×10", 1}}};

// Moves the amplifier constant `key` ("couplingCapacitance" or its symbol
// "Cc") of `circuit` by `decades`: its shortest decimal digits with the
// exponent moved, so that a step up and one down give the field's text back
// (0.01 x 10 x 0.1 in doubles is 0.010000000000000002). False, with `circuit`
// as it was, for a key that names no amplifier constant. As setFieldFromText,
// the result is not checked: checkCircuit does that.
bool stepAmplifierField(Circuit& circuit, std::string_view key, int decades);

// A feedback ratio typed in percent for comparing with a measurement: 0 to
// 100 as any number field reads it ("2.5", "500m"), a '%' after it allowed
// ("1%"). The panel's field and the renderer's --compare-feedback read it so.
struct ComparedRatioEntry {
    double percent = 0.0;            // as typed, when not refused
    double ratio = 0.0;              // percent / 100: 0.01 for 1 %
    std::optional<Message> refusal;  // why not, and what is allowed
};
ComparedRatioEntry readComparedPercent(std::string_view text);

}  // namespace morvant
