/*
 * One table holds every prefix spelling. prefixLetters hands all of them to the reader in table
 * order, while writtenPrefixLetter and writtenPrefixOf search only the entries marked written, so
 * each exponent has one output letter.
 */
#include "text/SiPrefix.h"

namespace morvant {
namespace {

constexpr PrefixLetter kPrefixLetters[] = {
    {"meg", 6, false, 1e6}, {"Meg", 6, false, 1e6}, {"MEG", 6, false, 1e6},
    {"f", -15, true, 1e-15}, {"p", -12, true, 1e-12}, {"n", -9, true, 1e-9},
    {"u", -6, true, 1e-6},   {kMicroSign, -6, false, 1e-6}, {"\xCE\xBC", -6, false, 1e-6},  // µ, μ (Greek mu)
    {"m", -3, true, 1e-3},   {"k", 3, true, 1e3},    {"K", 3, false, 1e3},
    {"M", 6, true, 1e6},     {"G", 9, true, 1e9},    {"T", 12, true, 1e12},   {"P", 15, true, 1e15},
};

}  // namespace

std::span<const PrefixLetter> prefixLetters() { return kPrefixLetters; }

std::optional<std::string_view> writtenPrefixLetter(int exponent) {
    for (const PrefixLetter& p : kPrefixLetters)
        if (p.written && p.exponent == exponent) return p.spelling;
    return std::nullopt;
}

// Matches single-byte written letters only, so 'K' and the micro signs give nullptr.
const PrefixLetter* writtenPrefixOf(char letter) {
    for (const PrefixLetter& p : kPrefixLetters)
        if (p.written && p.spelling.size() == 1 && p.spelling[0] == letter) return &p;
    return nullptr;
}

}  // namespace morvant
