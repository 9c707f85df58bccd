#include "pass/MarkText.h"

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

std::string cutSjis(const std::string& sjis, size_t bytes) {
    if (sjis.size() <= bytes) return sjis;
    const size_t keep = bytes > 2 ? bytes - 2 : 0;
    size_t end = 0;
    for (;;) {
        const auto lead = static_cast<unsigned char>(sjis[end]);
        const size_t width = ((lead >= 0x81 && lead <= 0x9f) || (lead >= 0xe0 && lead <= 0xfc)) ? 2 : 1;
        if (end + width > keep) break;
        end += width;
    }
    return sjis.substr(0, end) + "..";
}

std::string signedFixed(double value, const char* format) {
    char buffer[48];
    formatInCLocale(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace morvant
