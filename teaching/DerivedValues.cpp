#include "teaching/DerivedValues.h"

#include <charconv>
#include <cmath>

#include "model/Circuit.h"
#include "teaching/Explanation.h"
#include "text/Catalogue.h"
#include "text/SiNumber.h"

namespace morvant {
namespace {

// A derived value to six significant digits, with its prefix letter against
// the unit: "8 kΩ", "263 pF" (0.26299999999999997n is the same capacitance).
std::string siValue(double value, std::string_view unit) {
    return siQuantityText(value, unit, {.significantDigits = 6});
}

// A count without a unit: "-80", "81" (the quantity's text ends in a blank then).
std::string siCount(double value) {
    std::string text = siValue(value, "");
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The catalogue's text of `japanese` in `language` with "%1" replaced by `value`.
std::string filled(std::string_view japanese, Language language, const std::string& value) {
    std::string text(translate(japanese, language));
    for (std::size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + value.size()))
        text.replace(at, 2, value);
    return text;
}

}  // namespace

std::vector<DerivedValueLine> derivedValueLines(const AmplifierConstants& k, Language language) {
    const AmplifierDerived d = deriveAmplifier(k);
    const std::string millerFactor = siCount(std::fabs(d.midbandGain) + 1.0);
    const std::string gainDb = numberText(20.0 * std::log10(std::fabs(d.midbandGain)), std::chars_format::fixed, 2);
    return {
        {"R'", "R' = r_d ∥ R_D = " + siValue(d.loadResistance, "Ω")},
        {"C_o", "C_o = C_ds + C_gd = " + siValue(d.outputCapacitance, "F")},
        {"R_in", "R_in = R_G = " + siValue(d.nextGateResistance, "Ω")},
        {"A_0", "A_0 = −gm·R' = " + siCount(d.midbandGain) + filled("（%1 dB）", language, gainDb)},
        {"C_in", "C_in = (1 + |A_0|)·C_gd + C_gs = " + millerFactor + " × " + siValue(k.gateDrainCapacitance, "F") +
                     " + " + siValue(k.gateSourceCapacitance, "F") + " = " + siValue(d.inputCapacitance, "F") +
                     filled("（ミラー係数 %1）", language, millerFactor)},
    };
}

}  // namespace morvant
