#pragma once
// Numbers typed by people: plain ("1e-8", "0.5", "-3") or with the unit-prefix
// letter the tick labels write ("10n", "40k", "1M", "3p", "2.2 k"), and the
// inverse text for showing a value back. Locale-independent: "1,5" is refused
// under every locale, and '.' is the only decimal point.

#include <string>
#include <string_view>

#include "text/SiPrefix.h"

namespace morvant {

// Why a text is not a number; None when it is one.
enum class NumberEntryError {
    None,
    Empty,         // nothing but blanks
    TooLong,       // more than kMaxNumberEntryLength bytes
    NotANumber,    // no digits where the number starts, or a malformed exponent
    TrailingText,  // a number followed by something that is not one prefix letter
    OutOfRange,    // beyond the doubles (1e400), or a non-zero value that rounds to 0 (1e-400)
};

// Longer entries are refused before they are read: no field needs more.
inline constexpr std::size_t kMaxNumberEntryLength = 64;

struct NumberEntry {
    double value = 0.0;  // finite when error is None, else 0
    NumberEntryError error = NumberEntryError::None;
    std::string unread;  // TrailingText: what follows the understood part, trimmed (outside text: quote it)
    bool ok() const { return error == NumberEntryError::None; }
};

// The unit of a field, whose symbol may follow the value's prefix letter
// ("10nF", "4.7 kΩ", "1 kohm", "2mS", "1MHz"). None: no unit may be written.
// Decibel (dB) and Degree (deg, °, 度) are a measurement file's gain and phase:
// they take no prefix letter.
enum class EntryUnit { None, Farad, Ohm, Siemens, Hertz, Decibel, Degree };

// How a text is read beyond its unit: what a measurement file's column adds.
struct NumberReading {
    EntryUnit unit = EntryUnit::None;
    int extraExponent = 0;          // a column's unit prefix ("[kHz]": 3), added to the written exponent
    bool exponentAndPrefix = true;  // false: "1e3k" is refused (a file's column: which did they mean?)
};

// Reads a whole entry: optional blanks, an optional sign, digits with an
// optional '.', an optional exponent (e or E, signed), optional blanks, then at
// most one prefix letter f p n u m k M G T P (µ and μ also stand for u, K for k,
// and meg, Meg or MEG for M as SPICE writes it; m is milli, M mega), then, when
// the field has a unit, optionally its symbol (F; Ω, Ω or ohm in any case; S;
// Hz in any case), then optional blanks. Nothing else may follow. The value is
// the double nearest to the decimal number written: the prefix only moves the
// decimal exponent, so "10n" gives exactly the double of 1e-8 and "0.1" that of
// 0.1. "inf", "nan", hexadecimal and "1,5" are refused; so is a result beyond
// the doubles' range or a non-zero entry that would round to zero.
NumberEntry parseSiNumber(std::string_view text, EntryUnit unit = EntryUnit::None);
NumberEntry parseSiNumber(std::string_view text, const NumberReading& reading);

// Where a formatted value's mantissa lies: [0.1, 1000) as the tick labels
// write it ("0.5", "0.263n"), or [1, 1000) as a textbook does ("500m", "263p").
enum class MantissaRange { FromTenth, FromOne };

// How a value is written with its prefix.
struct SiStyle {
    int significantDigits = 0;  // rounded to this many first; 0: the value exactly
    MantissaRange range = MantissaRange::FromTenth;
    MicroSign micro = MicroSign::LetterU;  // µ only for prose: the reader takes both
};

// A value as a mantissa and its prefix ("" when it has none).
struct SiParts {
    std::string mantissa;
    std::string_view prefix;
};

// The one formatter of numbers with prefixes. The value, rounded to the
// style's digits, as a mantissa in the style's range with the shortest digits
// that read back as the same double, and the prefix letter of its exponent
// ("10n", "40k", "0.1", "2.2M", "-3p", "0"). In the default style
// parseSiNumber(formatSiNumber(x)).value == x for every finite x (-0 comes
// back as 0). Beyond the letters (below 0.1f or from 1000P) it is the shortest
// scientific text ("1e-20") without a prefix; non-finite values give "inf",
// "-inf" or "nan".
SiParts splitSiNumber(double value, const SiStyle& style = {});
std::string formatSiNumber(double value, const SiStyle& style = {});
// The value, a blank, its prefix and `unit` (UTF-8): "8 kΩ", "263 pF", "0.5 F",
// "1e-20 F".
std::string siQuantityText(double value, std::string_view unit, const SiStyle& style);

// Takes the prefix letter at the start of `text` (f p n u m k M G T P, µ and
// μ for u, K for k, meg Meg MEG for M) off it, adding the letter's decimal exponent to `exponent`;
// false, with both unchanged, when `text` does not start with one.
bool takePrefixLetter(std::string_view& text, int& exponent);

// Why an entry was refused, in Japanese for the window and in English for a
// command line; both name what is allowed. Empty for None.
std::string numberEntryMessageJa(NumberEntryError error);
std::string numberEntryMessageEn(NumberEntryError error);

// The same for a field with `unit`, naming the text after the number that was
// not understood ("\"H\" after the number is not understood: ...").
std::string numberEntryMessageJa(const NumberEntry& entry, EntryUnit unit);
std::string numberEntryMessageEn(const NumberEntry& entry, EntryUnit unit);

}  // namespace morvant
