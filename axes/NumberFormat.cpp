/*
 * Splits a value into a mantissa and a prefix letter, and draws text. splitPrefix multiplies or
 * divides by 1000 until the magnitude lies in [0.1, 1000) and counts the shift. It then looks up
 * the letter for the input letter's exponent minus that shift. tickLabelText formats the result in
 * the C locale, and the two draw functions pass their text to drawText.
 */
#include "axes/NumberFormat.h"

#include <cmath>
#include <cstdio>

#include "draw/Primitives.h"
#include "text/CLocale.h"
#include "text/SiPrefix.h"

namespace morvant {
namespace {

// The axes' letters: the one-byte written ones, and the blank for none.
const PrefixLetter kNoPrefix{" ", 0, true, 1.0};

const PrefixLetter* prefixOfLetter(char letter) { return letter == ' ' ? &kNoPrefix : writtenPrefixOf(letter); }

}  // namespace

double prefixMultiplier(char letter) {
    const PrefixLetter* p = prefixOfLetter(letter);
    // A letter with no entry gives multiplier 1.0.
    return p != nullptr ? p->multiplier : 1.0;
}

double splitPrefix(double value, char inputLetter, char& outputLetter) {
    outputLetter = ' ';
    // Zero returns early, because the scaling loop could never lift it to 0.1.
    if (value == 0.0) return 0.0;
    // Scaling an infinity or NaN by 1000 never reaches [0.1, 1000).
    if (!std::isfinite(value)) return value;
    double sign = value < 0.0 ? -1.0 : 1.0;
    double a = std::fabs(value);
    const PrefixLetter* input = prefixOfLetter(inputLetter);
    // An unknown input letter counts as exponent 0.
    int e0 = input != nullptr ? input->exponent : 0;
    int shift = 0;
    // 0.05 becomes 50 with shift 3, which is exponent -3. 2500 becomes 2.5 with shift -3, which is
    // exponent 3.
    while (a < 0.1 || a >= 1000.0) {
        if (a < 0.1) {
            a = a * 1000.0;
            shift += 3;
        } else {
            a = a * 0.001;
            shift -= 3;
        }
    }
    // When the exponent has no letter, the letter stays blank.
    if (const std::optional<std::string_view> letter = writtenPrefixLetter(e0 - shift)) outputLetter = letter->front();
    return sign * a;
}

std::string tickLabelText(double value, char inputLetter) {
    char letter = ' ';
    double mantissa = splitPrefix(value, inputLetter, letter);
    char buffer[40];
    formatInCLocale(buffer, sizeof buffer, "%g%c", mantissa, letter);
    return buffer;
}

void drawTickLabel(const DrawContext& dc, int x, int y, double value, double widthFactor, double heightFactor,
                   ColourSlot colour, char inputLetter) {
    drawText(dc, x, y, tickLabelText(value, inputLetter), widthFactor, heightFactor, colour, 0);
}

void drawPlainText(const DrawContext& dc, int x, int y, std::string_view sjis, ColourSlot colour, int direction) {
    drawText(dc, x, y, sjis, 1.0, 1.0, colour, direction);
}

}  // namespace morvant
