#include "text/ShiftJis.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace morvant {
namespace {

// Code points from `first` on, the run's CP932 codes starting at kCodes[offset].
struct CodeRun {
    char32_t first;
    std::uint16_t count;
    std::uint16_t offset;
};

#include "text/ShiftJisTables.inc"

constexpr std::uint16_t kNone = 0xFFFF;     // no character, no form
constexpr std::uint16_t kNothing = 0xFFFE;  // a form of no bytes

// The CP932 code of `c`: a byte below 0x100, a pair as lead * 256 + trail; or kNone, kNothing.
std::uint16_t cp932Code(char32_t c) {
    const auto after = std::upper_bound(std::begin(kCodeRuns), std::end(kCodeRuns), c,
                                        [](char32_t value, const CodeRun& run) { return value < run.first; });
    if (after == std::begin(kCodeRuns)) return kNone;
    const CodeRun& run = *std::prev(after);
    return c - run.first < run.count ? kCodes[run.offset + (c - run.first)] : kNone;
}

// How many bytes the sequence led by `lead` announces: 1 to 4. A stray
// continuation byte or 0xC0/0xC1 counts as two, 0xF5..0xFF as four.
std::size_t announcedLength(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4; }

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The code point of the valid UTF-8 sequence at the front of `s` (shortest
// form, complete), or false. Surrogates and values beyond U+10FFFF have no
// CP932 form, so they need no refusal of their own here.
bool decodeUtf8(std::string_view s, char32_t& c, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(s[0]);
    length = announcedLength(lead);
    if (length == 1) {
        c = lead;
        return true;
    }
    if (lead < 0xC2 || lead > 0xF7 || s.size() < length) return false;
    c = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (!isContinuation(b)) return false;
        c = (c << 6) | (b & 0x3F);
    }
    // Longer than needed ("overlong"): 3 bytes below U+0800, 4 below U+10000.
    return !(length == 3 && c < 0x800) && !(length == 4 && c < 0x10000);
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The character of the CP932 byte or pair at the front of `s`, and how many
// bytes it takes; kNone when the first byte does not convert.
std::uint16_t decodeCp932(std::string_view s, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(s[0]);
    length = 1;
    if (kSingleByte[lead] != kNone || kLeadRow[lead] == 0 || s.size() < 2) return kSingleByte[lead];
    const auto trail = static_cast<unsigned char>(s[1]);
    if (trail < kFirstTrail || trail > kLastTrail) return kNone;
    length = 2;
    const std::uint16_t c = kPairs[(kLeadRow[lead] - 1u) * (kLastTrail - kFirstTrail + 1) + (trail - kFirstTrail)];
    if (c == kNone) length = 1;
    return c;
}

}  // namespace

std::string toSjis(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t c = 0;
        std::size_t length = 0;
        const std::uint16_t code = decodeUtf8(utf8, c, length) ? cp932Code(c) : kNone;
        if (code == kNone) {
            out += '?';
        } else if (code > 0xFF && code != kNothing) {
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        } else if (code != kNothing) {
            out += static_cast<char>(code);
        }
        utf8.remove_prefix(std::min(length, utf8.size()));
    }
    return out;
}

std::string sjisToUtf8(std::string_view sjis) {
    std::string out;
    out.reserve(sjis.size() * 3 / 2);
    while (!sjis.empty()) {
        std::size_t length = 1;
        const std::uint16_t c = decodeCp932(sjis, length);
        appendUtf8(out, c == kNone ? 0xFFFD : c);
        sjis.remove_prefix(length);
    }
    return out;
}

}  // namespace morvant
