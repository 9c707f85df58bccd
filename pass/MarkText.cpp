#include "pass/MarkText.h"

#include <algorithm>
#include <cmath>

#include "axes/NumberFormat.h"
#include "draw/Primitives.h"
#include "text/ShiftJis.h"

namespace morvant {

void smallText(const DrawContext& dc, int x, int y, const std::string& utf8, ColourSlot colour) {
    drawText(dc, x, y, toSjis(utf8), kSmallWidth, kSmallHeight, colour, 0);
}

std::string prefixed(double value, const char* unit) {
    if (!std::isfinite(value)) return "--";
    char letter = ' ';
    const double m = splitPrefix(value, ' ', letter);
    char buffer[64];
    formatInCLocale(buffer, sizeof buffer, "%.4g%s%s", m, letter == ' ' ? "" : std::string(1, letter).c_str(), unit);
    return buffer;
}

namespace {

// How many leading bytes of `sjis` make whole characters within `bytes`;
// `afterBreak`, if given, gets where the last '-', '_', '.' or ' ' among them ends.
size_t wholeCharacters(const std::string& sjis, size_t bytes, size_t* afterBreak = nullptr) {
    size_t end = 0;
    while (end < sjis.size()) {
        const auto lead = static_cast<unsigned char>(sjis[end]);
        const size_t width = ((lead >= 0x81 && lead <= 0x9f) || (lead >= 0xe0 && lead <= 0xfc)) ? 2 : 1;
        if (end + width > bytes) break;
        end += width;
        if (afterBreak != nullptr && width == 1 && (lead == '-' || lead == '_' || lead == '.' || lead == ' '))
            *afterBreak = end;
    }
    return end;
}

// The first row of a wrapped text: whole characters within `bytes`, ended
// after a break when that keeps at least half the row ("scope-sample." and
// "csv", not "scope-sample.c" and "sv").
size_t rowLength(const std::string& sjis, size_t bytes) {
    size_t afterBreak = 0;
    const size_t end = wholeCharacters(sjis, bytes, &afterBreak);
    return end < sjis.size() && 2 * afterBreak >= end ? afterBreak : end;
}

}  // namespace

std::string cutSjis(const std::string& sjis, size_t bytes) {
    if (sjis.size() <= bytes) return sjis;
    return sjis.substr(0, wholeCharacters(sjis, bytes > 2 ? bytes - 2 : 0)) + "..";
}

std::vector<std::string> wrapSjis(const std::string& sjis, size_t bytes, size_t rows) {
    std::vector<std::string> wrapped;
    std::string rest = sjis;
    while (rows > 0 && !rest.empty()) {
        size_t take = rows == 1 ? rest.size() : rowLength(rest, bytes);
        if (take == 0) take = rest.size();  // not one character fits: this row is cut and the last
        wrapped.push_back(cutSjis(rest.substr(0, take), bytes));
        rest.erase(0, take);
        --rows;
    }
    return wrapped;
}

std::string signedFixed(double value, const char* format) {
    char buffer[48];
    formatInCLocale(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace morvant
