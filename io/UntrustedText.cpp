#include "io/UntrustedText.h"

namespace morvant {
namespace {

// Length of the well-formed UTF-8 sequence at the start of `s` and its code
// point, or 0 when it is not one (bad lead, overlong, surrogate, beyond
// U+10FFFF, cut short).
std::size_t utf8Sequence(std::string_view s, char32_t& codePoint) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead >= 0xc2 && lead <= 0xdf) length = 2, minimum = 0x80, codePoint = lead & 0x1f;
    else if (lead >= 0xe0 && lead <= 0xef) length = 3, minimum = 0x800, codePoint = lead & 0x0f;
    else if (lead >= 0xf0 && lead <= 0xf4) length = 4, minimum = 0x10000, codePoint = lead & 0x07;
    else return 0;
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3f);
    }
    if (codePoint < minimum || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff)) return 0;
    return length;
}

// Characters that move, hide or end text on a terminal: C0 controls and DEL,
// C1 controls, line and paragraph separators, bidirectional marks,
// embeddings, overrides and isolates.
bool isHiddenControl(char32_t c) {
    return c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069) || c == 0x200e || c == 0x200f ||
           c == 0x061c;
}

// Calls shown(sequence) for each well-formed character that is not a hidden
// control and hidden(byte) for every byte of the others, in order; stops
// before a character that would take the text past `limit` bytes. Returns the
// bytes passed.
template <typename Shown, typename Hidden>
std::size_t forEachCharacter(std::string_view text, std::size_t limit, Shown shown, Hidden hidden) {
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t codePoint = 0;
        const std::size_t length = utf8Sequence(text.substr(i), codePoint);
        const std::size_t count = length > 0 ? length : 1;
        if (i + count > limit) break;
        if (length > 0 && !isHiddenControl(codePoint)) {
            shown(text.substr(i, length));
        } else {
            for (std::size_t k = 0; k < count; ++k) hidden(static_cast<unsigned char>(text[i + k]));
        }
        i += count;
    }
    return i;
}

void appendHex(std::string& out, unsigned char byte) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

}  // namespace

std::string escapeUntrusted(std::string_view text, UntrustedForm form) {
    const bool quoted = form == UntrustedForm::Quoted;
    std::string out = quoted ? "\"" : "";
    out.reserve(out.size() + text.size() + 2);
    const std::size_t passed = forEachCharacter(
        text, quoted ? kMaxQuotedBytes : text.size(),
        [&](std::string_view character) {
            if (character == "\\" || (quoted && character == "\"")) appendHex(out, static_cast<unsigned char>(character[0]));
            else out.append(character);
        },
        [&](unsigned char byte) { appendHex(out, byte); });
    if (!quoted) return out;
    out += '"';
    if (passed < text.size()) out += "...";
    return out;
}

}  // namespace morvant
