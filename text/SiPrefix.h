#pragma once
// The SI prefix letters, in one table: what the tick labels write, what the
// number reader accepts, what the formatters write.

#include <optional>
#include <span>
#include <string_view>

namespace morvant {

struct PrefixLetter {
    std::string_view spelling;  // UTF-8
    int exponent;               // the letter's decimal exponent
    bool written;               // the one the program writes for its exponent
    double multiplier;          // 10^exponent, the nearest double
};

// Every spelling the reader takes: the tick labels' letters f p n u m k M G T
// P, plus what people type for them: the two micro signs a keyboard may give
// for u, K for kilo, and SPICE's meg for mega. meg comes first, since m and M
// would take its first letter.
std::span<const PrefixLetter> prefixLetters();

// The letter written for `exponent` (a multiple of 3 from -15 to 15, not 0);
// nothing otherwise.
std::optional<std::string_view> writtenPrefixLetter(int exponent);

// The written one-byte letter `letter` (f p n u m k M G T P), as the tick
// labels name their axis's unit; nothing for any other character.
const PrefixLetter* writtenPrefixOf(char letter);

// The written micro prefix as the typed letter or as the micro sign: the
// entry fields and files keep to ASCII, the explanation's prose uses µ.
enum class MicroSign { LetterU, Micro };
inline constexpr std::string_view kMicroSign = "\xC2\xB5";  // µ, U+00B5

}  // namespace morvant
