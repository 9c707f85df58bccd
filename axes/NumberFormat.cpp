#include "axes/NumberFormat.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "draw/Primitives.h"

namespace morvant {
namespace {

struct Prefix {
    int exponent;
    char letter;
    double multiplier;
};

constexpr Prefix kPrefixes[] = {
    {-15, 'f', 1e-15}, {-12, 'p', 1e-12}, {-9, 'n', 1e-9}, {-6, 'u', 1e-6}, {-3, 'm', 1e-3}, {0, ' ', 1.0},
    {3, 'k', 1e3},     {6, 'M', 1e6},     {9, 'G', 1e9},   {12, 'T', 1e12}, {15, 'P', 1e15},
};

const Prefix* prefixOfLetter(char letter) {
    for (const Prefix& p : kPrefixes)
        if (p.letter == letter) return &p;
    return nullptr;
}

locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

const Prefix* prefixOfExponent(int exponent) {
    for (const Prefix& p : kPrefixes)
        if (p.exponent == exponent) return &p;
    return nullptr;
}

}  // namespace

double prefixMultiplier(char letter) {
    const Prefix* p = prefixOfLetter(letter);
    return p != nullptr ? p->multiplier : 1.0;
}

double splitPrefix(double value, char inputLetter, char& outputLetter) {
    outputLetter = ' ';
    if (value == 0.0) return 0.0;
    // Scaling an infinity or NaN by 1000 never reaches [0.1, 1000).
    if (!std::isfinite(value)) return value;
    double sign = value < 0.0 ? -1.0 : 1.0;
    double a = std::fabs(value);
    const Prefix* input = prefixOfLetter(inputLetter);
    int e0 = input != nullptr ? input->exponent : 0;
    int shift = 0;
    while (a < 0.1 || a >= 1000.0) {
        if (a < 0.1) {
            a = a * 1000.0;
            shift += 3;
        } else {
            a = a * 0.001;
            shift -= 3;
        }
    }
    const Prefix* result = prefixOfExponent(e0 - shift);
    if (result != nullptr) outputLetter = result->letter;
    return sign * a;
}

std::string tickLabelText(double value, char inputLetter) {
    char letter = ' ';
    double mantissa = splitPrefix(value, inputLetter, letter);
    char buffer[40];
    formatInCLocale(buffer, sizeof buffer, "%g%c", mantissa, letter);
    return buffer;
}

int formatInCLocale(char* buffer, std::size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Only this thread's locale changes, and only for this call.
    const locale_t previous = uselocale(cLocale());
    const int length = std::vsnprintf(buffer, size, format, args);
    uselocale(previous);
    va_end(args);
    return length;
}

double strtodInCLocale(const char* text, char** end) { return strtod_l(text, end, cLocale()); }

void drawTickLabel(int x, int y, double value, double widthFactor, double heightFactor, int colour,
                   char inputLetter) {
    drawText(x, y, tickLabelText(value, inputLetter), widthFactor, heightFactor, colour, 0);
}

void drawPlainText(int x, int y, std::string_view sjis, int colour, int direction) {
    drawText(x, y, sjis, 1.0, 1.0, colour, direction);
}

}  // namespace morvant
