#pragma once
// Numbers as a short mantissa and a unit-prefix letter (1000 -> 1 k, 0.05 -> 50 m),
// and the two text operations of the axes and labels.

#include <cstddef>
#include <string>
#include <string_view>

#include "draw/DrawContext.h"
#include "text/CLocale.h"  // the axes write their numbers in the C locale

namespace morvant {

// 10 raised to the exponent of a prefix letter (f p n u m blank k M G T P);
// 1.0 for the blank and for any other character.
double prefixMultiplier(char letter);

// Splits `value` (in the unit of `inputLetter`) into a signed mantissa in
// [0.1, 1000) and the prefix letter of the result, stored in `outputLetter`
// (blank when the exponent has no letter). Non-finite values come back as they
// are with a blank letter.
double splitPrefix(double value, char inputLetter, char& outputLetter);

// The "%g%c" text of a value: mantissa then prefix letter (a blank when none).
std::string tickLabelText(double value, char inputLetter);

// Draws tickLabelText horizontally with its top-left corner at (x, y).
void drawTickLabel(const DrawContext& dc, int x, int y, double value, double widthFactor, double heightFactor,
                   ColourSlot colour, char inputLetter);

// Shift-JIS text at the normal size; direction 0 horizontal (top-left at x, y),
// 1 reading upwards (baseline at x, y).
void drawPlainText(const DrawContext& dc, int x, int y, std::string_view sjis, ColourSlot colour, int direction);

}  // namespace morvant
