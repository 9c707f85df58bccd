/*
 * Holds the text helpers shared by the measurement readers: byte checks that decide whether input
 * is UTF-8, Shift-JIS or not text, a reader that splits text into numbered lines, and small
 * functions for trimming, comment removal and case-blind prefix tests. Callers decode with asUtf8,
 * check the result with looksLikeText, then walk it with LineReader and contentOf.
 */
#include "measurement/TextLines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "text/ShiftJis.h"

namespace morvant::measurement_reading {

namespace {

// Tab, LF, CR and form feed are allowed; every other byte below 0x20, and DEL, counts as a
// control, while bytes from 0x80 up never do.
bool isControl(unsigned char c) { return (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7F; }

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

}  // namespace

// Well-formed UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing
// past U+10FFFF, no sequence cut short.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Eight ASCII bytes at a time: most of a measurement file.
        std::uint64_t eight = 0;
        // When eight bytes remain and none has its top bit set, all eight are ASCII and are
        // skipped at once; otherwise the bytes are checked one sequence at a time.
        if (text.size() - i >= sizeof eight) {
            std::memcpy(&eight, text.data() + i, sizeof eight);
            if ((eight & 0x8080808080808080u) == 0) {
                i += sizeof eight;
                continue;
            }
        }
        const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
        const unsigned char c = byte(i);
        std::size_t length = 0;
        // Only the second byte's range is narrowed: after E0 it starts at A0 and after F0 at 90
        // (no overlong form), after ED it ends at 9F (no surrogate), after F4 at 8F (nothing past
        // U+10FFFF). \xE0\x80\x80 fails since 0x80 is below 0xA0.
        unsigned char low = 0x80, high = 0xBF;  // the second byte's range
        if (c < 0x80) length = 1;
        else if (c >= 0xC2 && c <= 0xDF) length = 2;
        else if (c == 0xE0) length = 3, low = 0xA0;
        else if (c == 0xED) length = 3, high = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF) length = 3;
        else if (c == 0xF0) length = 4, low = 0x90;
        else if (c >= 0xF1 && c <= 0xF3) length = 4;
        else if (c == 0xF4) length = 4, high = 0x8F;
        else return false;
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = byte(i + k);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return false;
        }
        i += length;
    }
    return true;
}

std::optional<std::string> asUtf8(std::string_view text, bool markedUtf8, bool& fromShiftJis) {
    fromShiftJis = false;
    // Valid UTF-8 is taken first, so pure ASCII is never reported as Shift-JIS.
    if (isValidUtf8(text)) return std::string(text);
    if (markedUtf8) return std::nullopt;
    std::string converted = sjisToUtf8(text);
    // The converter marks every byte or pair it cannot read; valid UTF-8 input
    // was taken above, so a mark here means the bytes are no Shift-JIS either.
    if (converted.find(kReplacementCharacter) != std::string::npos) return std::nullopt;
    fromShiftJis = true;
    return converted;
}

bool looksLikeText(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return false;
    const auto controls =
        std::count_if(text.begin(), text.end(), [](char c) { return isControl(static_cast<unsigned char>(c)); });
    // At most one byte in twenty may be a control: 1000 bytes allow 50, and a 51st refuses the
    // text.
    return static_cast<std::size_t>(controls) * 20 <= text.size();
}

bool LineReader::next(std::string_view& line) {
    if (rest_.empty()) return false;
    const std::size_t end = rest_.find_first_of("\r\n");
    ++number_;
    if (end == std::string_view::npos) {
        line = rest_;
        rest_ = {};
        return true;
    }
    line = rest_.substr(0, end);
    // CR followed by LF ends one line, and a lone CR or LF ends one too. A final line end leaves
    // rest_ empty, so "a\n" yields one line and no empty line after it.
    const std::size_t skip = rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n' ? 2 : 1;
    rest_.remove_prefix(end + skip);
    return true;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// lowerPrefix must already be lowercase; only s is folded, and only its ASCII letters.
bool startsWithNoCase(std::string_view s, std::string_view lowerPrefix) {
    if (s.size() < lowerPrefix.size()) return false;
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
        if (asciiLower(s[i]) != lowerPrefix[i]) return false;
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool consume(std::string_view& s, std::string_view prefix) {
    if (!s.starts_with(prefix)) return false;
    s.remove_prefix(prefix.size());
    return true;
}

std::string_view contentOf(std::string_view line) {
    // A '#' cuts the line even inside quotes: "1,2 # note" leaves "1,2".
    const std::size_t hash = line.find('#');
    if (hash != std::string_view::npos) line = line.substr(0, hash);
    return trimmed(line);
}

}  // namespace morvant::measurement_reading
