/*
 * Quotes arbitrary bytes for a message: well-formed printable UTF-8 is copied, quote and backslash
 * get a backslash, and control bytes, C1 controls, DEL and bytes outside valid UTF-8 become \xHH.
 * Input past kMaxQuotedBytes is cut at a sequence boundary, and "..." is added after the closing
 * quote.
 */
#include "scenario/UntrustedText.h"

#include <cstdio>

namespace morvant {
namespace {

// Length of the valid UTF-8 sequence at the start of `s` (1..4), or 0 when the
// first byte does not start one (bad lead, short, overlong, surrogate, beyond U+10FFFF).
std::size_t utf8SequenceLength(std::string_view s) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(0);
    if (b0 < 0x80) return 1;
    // Lead bytes C0 and C1 could only start overlong two-byte forms, and F5 and above lie beyond
    // U+10FFFF, so all of them give 0.
    std::size_t n = b0 >= 0xC2 && b0 <= 0xDF ? 2 : b0 >= 0xE0 && b0 <= 0xEF ? 3 : b0 >= 0xF0 && b0 <= 0xF4 ? 4 : 0;
    if (n == 0 || s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    if (b0 == 0xE0 && byte(1) < 0xA0) return 0;  // overlong
    if (b0 == 0xED && byte(1) >= 0xA0) return 0; // surrogate
    if (b0 == 0xF0 && byte(1) < 0x90) return 0;  // overlong
    if (b0 == 0xF4 && byte(1) >= 0x90) return 0; // beyond U+10FFFF
    return n;
}

void appendHex(std::string& out, unsigned char b) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\x%02X", b);
    out += buffer;
}

}  // namespace

std::string quoteUntrusted(std::string_view text) {
    std::string out = "\"";
    std::size_t i = 0;
    while (i < text.size()) {
        std::string_view rest = text.substr(i);
        std::size_t n = utf8SequenceLength(rest);
        // The limit counts input bytes consumed, and a sequence that would cross it is not split;
        // with a limit of 10, a three-byte character starting at byte 9 ends the quote at 9.
        if (i + (n == 0 ? 1 : n) > kMaxQuotedBytes) break;
        unsigned char b0 = static_cast<unsigned char>(rest[0]);
        // U+0080 to U+009F are encoded C2 80 to C2 9F; both bytes are shown, so U+0085 becomes
        // \xC2\x85.
        bool c1Control = n == 2 && b0 == 0xC2 && static_cast<unsigned char>(rest[1]) < 0xA0;
        // An invalid byte advances by one only, so decoding resumes at the very next byte.
        if (n == 0 || b0 < 0x20 || b0 == 0x7F) {
            appendHex(out, b0);
            i += 1;
            continue;
        }
        if (c1Control) {
            appendHex(out, b0);
            appendHex(out, static_cast<unsigned char>(rest[1]));
        } else if (b0 == '"' || b0 == '\\') {
            out += '\\';
            out += static_cast<char>(b0);
        } else {
            out.append(rest.substr(0, n));
        }
        i += n;
    }
    out += '"';
    if (i < text.size()) out += "...";
    return out;
}

}  // namespace morvant
