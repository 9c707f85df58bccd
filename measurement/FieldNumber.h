#pragma once
// One number of a measurement file: a frequency, a gain or a phase.

#include <string_view>

namespace morvant::measurement_reading {

enum class Quantity { Frequency, Gain, Phase, Plain };  // Plain: a time or a voltage, no unit written

enum class NumberStatus { Ok, Unreadable, OutOfRange };

// Reads one field as the number entry reads it, with the file's own spellings
// first made plain: the typographic or full-width minus Japanese text often
// carries, and decimal commas where the file has them. A column's prefix
// ("[kHz]") is added to the written exponent, so "2.2" in kHz is exactly the
// double nearest 2.2e3; a field may not write both an exponent and a prefix
// ("1e3k": which did they mean?).
NumberStatus parseField(std::string_view field, Quantity quantity, bool decimalComma, int columnExponent,
                        double& value);

}  // namespace morvant::measurement_reading
