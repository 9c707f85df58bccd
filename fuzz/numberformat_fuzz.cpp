// Number formatting with any double: the prefix split, the "%g%c" tick label and
// the legend text, for any input prefix letter.
//
// Input: 8 bytes of a double (little-endian), then optionally the input letter.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "axes/CurveLabels.h"
#include "axes/NumberFormat.h"

using namespace morvant;

namespace {

struct Prefix {
    char letter;
    int exponent;
    double multiplier;
};

constexpr Prefix kPrefixes[] = {
    {'f', -15, 1e-15}, {'p', -12, 1e-12}, {'n', -9, 1e-9}, {'u', -6, 1e-6}, {'m', -3, 1e-3}, {' ', 0, 1.0},
    {'k', 3, 1e3},     {'M', 6, 1e6},     {'G', 9, 1e9},   {'T', 12, 1e12}, {'P', 15, 1e15},
};

const Prefix* prefixOf(char c) {
    for (const Prefix& p : kPrefixes)
        if (p.letter == c) return &p;
    return nullptr;
}

bool isPrefixLetter(char c) { return prefixOf(c) != nullptr; }

// The decimal exponent of a letter of the table, 0 for any other character.
int exponentOf(char c) { return prefixOf(c) != nullptr ? prefixOf(c)->exponent : 0; }

// mantissa x 10^-shift is the value, to within the rounding of the shifts.
bool givesBack(double mantissa, int shift, double value) {
    const double back = mantissa * std::pow(10.0, -shift);
    if (!std::isnormal(value) || !std::isnormal(back)) return true;  // too small to compare
    return std::fabs(back - value) <= 1e-12 * std::fabs(value);
}

void checkText(const std::string& text, double value, std::size_t longest) {
    FUZZ_CHECK(!text.empty());
    FUZZ_CHECK(text.size() <= longest);
    FUZZ_CHECK(text.find('\0') == std::string::npos);
    FUZZ_CHECK(text.back() == ' ' || isPrefixLetter(text.back()));
    // Finite values print as plain digits: no exponent, no "inf" or "nan".
    if (std::isfinite(value))
        FUZZ_CHECK(text.find_first_not_of("-0123456789.") == text.size() - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) return 0;
    double value;
    std::memcpy(&value, data, 8);
    const char input = size > 8 ? static_cast<char>(data[8]) : ' ';

    FUZZ_CHECK(prefixMultiplier(input) == (prefixOf(input) != nullptr ? prefixOf(input)->multiplier : 1.0));

    char letter = 'x';
    const double mantissa = splitPrefix(value, input, letter);
    FUZZ_CHECK(letter == ' ' || isPrefixLetter(letter));
    if (!std::isfinite(value)) {
        FUZZ_CHECK(letter == ' ');
        FUZZ_CHECK(std::memcmp(&mantissa, &value, 8) == 0);
    } else if (value == 0.0) {
        FUZZ_CHECK(mantissa == 0.0 && letter == ' ');
    } else {
        // A signed mantissa in [0.1, 1000) that, with the shift its letter
        // stands for, gives the value back to within the rounding of the shifts.
        FUZZ_CHECK(std::signbit(mantissa) == std::signbit(value));
        FUZZ_CHECK(std::fabs(mantissa) >= 0.1 && std::fabs(mantissa) < 1000.0);
        // A blank letter is exponent 0, or an exponent beyond the table.
        const int e0 = exponentOf(input);
        if (letter != ' ') {
            FUZZ_CHECK(givesBack(mantissa, e0 - exponentOf(letter), value));
        } else if (!givesBack(mantissa, e0, value)) {
            const double base = std::fabs(value) * std::pow(10.0, e0);
            FUZZ_CHECK(base < 1e-15 * (1 + 1e-12) || base >= 1e17 * (1 - 1e-12));
        }
    }

    // "%g%c": a sign, "0.", six digits, the letter, or a non-finite word.
    checkText(tickLabelText(value, input), value, 11);
    // The legend's formats: "10.00" at most, "%g" below 0.1, and the letter.
    checkText(legendValueText(value), value, 11);
    return 0;
}
