#pragma once
// The values the explore panel shows under the amplifier's constants, worked
// out from them: the load R', the output capacitance C_o, the next stage's
// input resistance R_in, the midband gain A_0 and the Miller input capacitance
// C_in, each as one line with its formula. The window's panel and the page's
// show the same lines.

#include <string>
#include <string_view>
#include <vector>

#include "model/Amplifier.h"
#include "text/Language.h"

namespace morvant {

struct DerivedValueLine {
    std::string_view name;  // "R'", "C_o", "R_in", "A_0", "C_in"
    std::string text;       // UTF-8: "R' = r_d ∥ R_D = 8 kΩ"
};

// The five lines, in the order above, in `language`: values to six significant
// digits with their prefix letter against the unit ("8 kΩ", "263 pF"), the
// gain in dB to two decimals.
std::vector<DerivedValueLine> derivedValueLines(const AmplifierConstants& constants,
                                                Language language = Language::Japanese);

}  // namespace morvant
