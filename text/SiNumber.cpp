/*
 * Reads typed numbers with SI prefix letters and unit symbols, and writes values back with
 * prefixes. parseSiNumber splits the text into sign, digit string and point position, and folds
 * three exponents into one decimal exponent: the written one, the prefix's, and the reading's
 * extra one. nearestDouble then hands fromChars an exact "<digits>e<n>" text, which is rounded
 * only once. splitSiNumber rounds to the style's digits, takes the shortest scientific digits,
 * then picks a prefix exponent that is a multiple of three and places the point.
 */
#include "text/SiNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>

#include "io/UntrustedText.h"
#include "text/SiPrefix.h"
#include "text/DoubleChars.h"

namespace morvant {
namespace {

// One accepted spelling of a unit's symbol, and a unit may have several. anyCase folds only the
// input's capitals, so it matches in any case only a spelling written in lower case.
struct UnitSymbol {
    EntryUnit unit;
    std::string_view spelling;  // UTF-8; ASCII ones in lower case are read in any case
    bool anyCase;
};

// Searched in order and the first match is taken, so "ohms" stands before "ohm". The other way
// round, "1kohms" would take "ohm" and leave "s" as trailing text.
constexpr UnitSymbol kUnitSymbols[] = {
    {EntryUnit::Farad, "F", false},
    {EntryUnit::Ohm, "\xCE\xA9", false},      // Ω, the Greek capital omega
    {EntryUnit::Ohm, "\xE2\x84\xA6", false},  // Ω, the ohm sign
    {EntryUnit::Ohm, "ohms", true},
    {EntryUnit::Ohm, "ohm", true},
    {EntryUnit::Siemens, "S", false},
    {EntryUnit::Hertz, "hz", true},
    {EntryUnit::Decibel, "db", true},
    {EntryUnit::Degree, "deg", true},
    {EntryUnit::Degree, "\xC2\xB0", false},      // °
    {EntryUnit::Degree, "\xE5\xBA\xA6", false},  // 度
};

bool startsWithSymbol(std::string_view s, const UnitSymbol& u) {
    if (s.size() < u.spelling.size()) return false;
    for (std::size_t i = 0; i < u.spelling.size(); ++i) {
        char c = s[i];
        if (u.anyCase && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != u.spelling[i]) return false;
    }
    return true;
}

// Takes `unit`'s symbol off the front of `text`; false when it is not there.
bool takeUnitSymbol(std::string_view& text, EntryUnit unit) {
    for (const UnitSymbol& u : kUnitSymbols) {
        if (u.unit == unit && startsWithSymbol(text, u)) {
            text.remove_prefix(u.spelling.size());
            return true;
        }
    }
    return false;
}

// The symbol as messages show it: ASCII for one-line English, UTF-8 for the window.
std::string_view unitSymbolEn(EntryUnit unit) {
    switch (unit) {
        case EntryUnit::None: return "";
        case EntryUnit::Farad: return "F";
        case EntryUnit::Ohm: return "ohm";
        case EntryUnit::Siemens: return "S";
        case EntryUnit::Hertz: return "Hz";
        case EntryUnit::Decibel: return "dB";
        case EntryUnit::Degree: return "deg";
    }
    return "";
}
std::string_view unitSymbolJa(EntryUnit unit) {
    return unit == EntryUnit::Ohm ? std::string_view("\xCE\xA9 \xE3\x81\x8B ohm") : unitSymbolEn(unit);  // Ω か ohm
}

// What a field has, after the number: its prefix letters and its unit.
constexpr std::string_view kLettersEn = "f p n u m k K M meg G T P";

// The written prefixes span f to P. splitSiNumber writes a value whose prefix exponent falls
// outside this range in shortest form, with no prefix.
constexpr int kLowestPrefixExponent = -15;
constexpr int kHighestPrefixExponent = 15;
// An exponent this large already lies far beyond the doubles; keeps the sum
// with the prefix's exponent from overflowing an int.
constexpr int kExponentCap = 100000;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The decimal number of an entry, split as written.
struct DecimalParts {
    bool negative = false;
    std::string digits;   // integer and fraction digits, without the point
    int pointAt = 0;      // digits before the point
    int exponent = 0;     // written exponent plus the prefix's
    // Set by any written non-zero digit, so nearestDouble can tell an entry of zero ("0.000") from
    // a non-zero one that underflowed to zero.
    bool anyNonZero = false;
};

// Reads sign, digits and point from the front of `s`; false without a digit.
bool takeMantissa(std::string_view& s, DecimalParts& d) {
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        d.negative = s.front() == '-';
        s.remove_prefix(1);
    }
    bool seenPoint = false;
    // A second '.' ends the mantissa and stays in `s`. "1.2.3" reads digits "12" with pointAt 1,
    // and ".3" later becomes TrailingText.
    while (!s.empty() && (isDigit(s.front()) || (s.front() == '.' && !seenPoint))) {
        if (s.front() == '.') {
            seenPoint = true;
        } else {
            d.digits += s.front();
            if (!seenPoint) ++d.pointAt;
            if (s.front() != '0') d.anyNonZero = true;
        }
        s.remove_prefix(1);
    }
    return !d.digits.empty();
}

// Reads "e[sign]digits" if `s` starts with e or E; false when it is malformed.
bool takeExponent(std::string_view& s, DecimalParts& d) {
    if (s.empty() || (s.front() != 'e' && s.front() != 'E')) return true;
    s.remove_prefix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // An 'e' with no digits after it ("1e", "1e-") is malformed, which parseSiNumber reports as
    // NotANumber.
    if (s.empty() || !isDigit(s.front())) return false;
    int e = 0;
    while (!s.empty() && isDigit(s.front())) {
        // Further digits are still consumed but no longer added, so "1e1234567" stops at e =
        // 123456 and cannot overflow an int.
        if (e < kExponentCap) e = e * 10 + (s.front() - '0');
        s.remove_prefix(1);
    }
    d.exponent = negative ? -e : e;
    return true;
}

NumberEntry nearestDouble(const DecimalParts& d) {
    // digits x 10^(exponent - digits after the point), as "0.<digits>e<...>"
    // would need a longer exponent; "<digits>e<n>" is exact and from_chars
    // rounds it once, to the nearest double.
    long long e = static_cast<long long>(d.exponent) - static_cast<long long>(d.digits.size() - d.pointAt);
    std::string text = (d.negative ? "-" : "") + d.digits + "e" + std::to_string(e);
    double value = 0.0;
    auto [end, ec] = fromChars(text.data(), text.data() + text.size(), value);
    // Four cases all count as OutOfRange: overflow, a text fromChars did not read to its end, an
    // infinite value, and written non-zero digits that came out as 0 (underflow).
    if (ec == std::errc::result_out_of_range || end != text.data() + text.size() || !std::isfinite(value) ||
        (value == 0.0 && d.anyNonZero))
        return {0.0, NumberEntryError::OutOfRange, {}};
    if (ec != std::errc()) return {0.0, NumberEntryError::NotANumber, {}};
    if (value == 0.0) value = 0.0;  // "-0" is zero
    return {value, NumberEntryError::None, {}};
}

}  // namespace

NumberEntry parseSiNumber(std::string_view text, EntryUnit unit) { return parseSiNumber(text, NumberReading{unit}); }

NumberEntry parseSiNumber(std::string_view text, const NumberReading& reading) {
    // Checked before trimming, so leading and trailing blanks count toward the limit.
    if (text.size() > kMaxNumberEntryLength) return {0.0, NumberEntryError::TooLong, {}};
    std::string_view s = trimBlanks(text);
    if (s.empty()) return {0.0, NumberEntryError::Empty, {}};
    DecimalParts d;
    if (!takeMantissa(s, d)) return {0.0, NumberEntryError::NotANumber, {}};
    const std::size_t afterMantissa = s.size();
    if (!takeExponent(s, d)) return {0.0, NumberEntryError::NotANumber, {}};
    const bool writtenExponent = s.size() != afterMantissa;
    // Blanks may stand between the number and its prefix, as in "2.2 k", and again before the unit
    // symbol.
    s = trimBlanks(s);
    // Decibel and Degree never take a prefix. With exponentAndPrefix false, a written exponent
    // also shuts the prefix out, so "1e3k" leaves "k" and ends in TrailingText.
    const bool takesPrefix = reading.unit != EntryUnit::Decibel && reading.unit != EntryUnit::Degree &&
                             (reading.exponentAndPrefix || !writtenExponent);
    // The prefix and the unit symbol are both optional, so their results are not checked; whatever
    // they leave is judged at the end.
    if (takesPrefix) takePrefixLetter(s, d.exponent);
    if (reading.unit != EntryUnit::None) {
        s = trimBlanks(s);
        takeUnitSymbol(s, reading.unit);
    }
    // The column's prefix is added last, and clamping to kExponentCap keeps the narrowing back to
    // int in range. Example: "2.5" in a "[kHz]" column has exponent 0 + 3.
    d.exponent = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(d.exponent) + reading.extraExponent, -kExponentCap, kExponentCap));
    s = trimBlanks(s);
    if (!s.empty()) return {0.0, NumberEntryError::TrailingText, std::string(s)};
    return nearestDouble(d);
}

namespace {

// `value` rounded to `digits` significant digits (0: as it is), as the
// decimal text of that many digits reads back.
double roundedTo(double value, int digits) {
    // Example: 999.6 at 3 digits gives "1e+03" and reads back as 1000, which splitSiNumber then
    // writes as "1k". If the text does not fit, the value stays unrounded.
    if (digits <= 0) return value;
    char buffer[64];
    const auto [end, status] = toChars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    double rounded = value;
    if (status == std::errc()) fromChars(buffer, end, rounded);
    return rounded;
}

}  // namespace

SiParts splitSiNumber(double value, const SiStyle& style) {
    value = roundedTo(value, style.significantDigits);
    if (std::isnan(value)) return {"nan", {}};
    if (std::isinf(value)) return {value < 0 ? "-inf" : "inf", {}};
    if (value == 0.0) return {"0", {}};
    // The shortest digits that give the value back, as d.ddde±x.
    char buffer[64];
    auto result = toCharsScientific(buffer, buffer + sizeof buffer, value);
    std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));
    bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    std::size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits += c;
    int exponent = 0;
    // from_chars for int does not take a leading '+', so it is skipped. -2.63e-10 gives negative,
    // digits "263" and exponent -10.
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);

    // Into the mantissa's range, as little as possible: [0.1, 1000) as the
    // tick labels move a value, or [1, 1000).
    const int lowest = style.range == MantissaRange::FromTenth ? -1 : 0;
    // Starting from 0, the prefix steps by 3 until exponent - prefix lies in [lowest, 2], and only
    // one of the two loops can run. Example: exponent -10 gives prefix -9 and shift -1 under
    // FromTenth, or prefix -12 and shift 2 under FromOne.
    int prefix = 0;
    while (exponent - prefix > 2) prefix += 3;
    while (exponent - prefix < lowest) prefix -= 3;
    // Outside f..P the shortest general text is written with no prefix, for example "1e-20".
    if (prefix < kLowestPrefixExponent || prefix > kHighestPrefixExponent) {
        result = toChars(buffer, buffer + sizeof buffer, value);
        return {std::string(buffer, result.ptr), {}};
    }
    int shift = exponent - prefix;  // -1 .. 2: the mantissa's leading digit is 10^shift
    std::string mantissa;
    if (shift < 0) {
        mantissa = "0." + digits;
    } else {
        std::size_t intLength = static_cast<std::size_t>(shift) + 1;
        // Otherwise shift + 1 digits go before the point, padded with zeros when there are too
        // few. Digits "4" with shift 1 give "40", and "22" with shift 0 give "2.2".
        if (digits.size() <= intLength)
            mantissa = digits + std::string(intLength - digits.size(), '0');
        else
            mantissa = digits.substr(0, intLength) + "." + digits.substr(intLength);
    }
    SiParts parts{(negative ? "-" : "") + mantissa, {}};
    if (prefix == -6 && style.micro == MicroSign::Micro) parts.prefix = kMicroSign;
    else if (prefix != 0) parts.prefix = writtenPrefixLetter(prefix).value_or("");
    return parts;
}

std::string formatSiNumber(double value, const SiStyle& style) {
    const SiParts parts = splitSiNumber(value, style);
    return parts.mantissa + std::string(parts.prefix);
}

std::string siQuantityText(double value, std::string_view unit, const SiStyle& style) {
    const SiParts parts = splitSiNumber(value, style);
    return parts.mantissa + " " + std::string(parts.prefix) + std::string(unit);
}

bool takePrefixLetter(std::string_view& text, int& exponent) {
    // The first spelling that `text` starts with wins, compared byte for byte. "MEG" and "Meg"
    // match, while "mEg" reads as "m" and leaves "Eg".
    for (const PrefixLetter& p : prefixLetters()) {
        if (text.starts_with(p.spelling)) {
            exponent += p.exponent;
            text.remove_prefix(p.spelling.size());
            return true;
        }
    }
    return false;
}

// Fixed text for each error kind, naming only the prefix letters. The overload taking a
// NumberEntry adds the unread text and the field's unit.
std::string numberEntryMessageJa(NumberEntryError error) {
    switch (error) {
        case NumberEntryError::None: return {};
        case NumberEntryError::Empty: return "値を入力してください（例: 10n、40k、1e-8）。";
        case NumberEntryError::TooLong: return "入力が長すぎます（64 文字まで）。";
        case NumberEntryError::NotANumber:
            return "数値として読めません。数字（小数点は「.」）と、必要なら指数（e-8）と接頭辞 "
                   "f p n u m k M G T P のどれか一つで書いてください（例: 10n、40k、1e-8）。";
        case NumberEntryError::TrailingText:
            return "数値の後に読めない文字があります。続けてよいのは接頭辞 f p n u m k M G T P の一文字だけです"
                   "（m はミリ、M はメガ。単位は書きません）。";
        case NumberEntryError::OutOfRange: return "数値が大きすぎるか小さすぎます（倍精度の範囲外）。";
    }
    return {};
}

std::string numberEntryMessageEn(NumberEntryError error) {
    switch (error) {
        case NumberEntryError::None: return {};
        case NumberEntryError::Empty: return "a number is required (e.g. 10n, 40k, 1e-8)";
        case NumberEntryError::TooLong: return "too long for a number (at most 64 bytes)";
        case NumberEntryError::NotANumber:
            return "not a number: digits with '.' as the decimal point, an optional exponent and one prefix "
                   "f p n u m k M G T P (e.g. 10n, 40k, 1e-8)";
        case NumberEntryError::TrailingText:
            return "unexpected text after the number: only one prefix letter f p n u m k M G T P may follow "
                   "(m milli, M mega; no unit)";
        case NumberEntryError::OutOfRange: return "number beyond the range of doubles";
    }
    return {};
}

// Only TrailingText gets its own message: the unread text is passed through quoteUntrusted, and
// the unit's Japanese symbol is added when the field has one. Every other error uses the fixed
// message.
std::string numberEntryMessageJa(const NumberEntry& entry, EntryUnit unit) {
    if (entry.error != NumberEntryError::TrailingText) return numberEntryMessageJa(entry.error);
    std::string allowed = "接頭辞 " + std::string(kLettersEn) + " のどれか一つ";
    if (unit != EntryUnit::None) allowed += "と単位 " + std::string(unitSymbolJa(unit));
    return "数値の後に読めない文字があります: " + quoteUntrusted(entry.unread) + "。続けてよいのは" + allowed +
           "だけです（m はミリ、M はメガ）。";
}

std::string numberEntryMessageEn(const NumberEntry& entry, EntryUnit unit) {
    if (entry.error != NumberEntryError::TrailingText) return numberEntryMessageEn(entry.error);
    std::string allowed = "one prefix letter " + std::string(kLettersEn) + " (m milli, M mega)";
    allowed += unit != EntryUnit::None ? " and the unit " + std::string(unitSymbolEn(unit)) : "; no unit";
    return "unexpected text after the number: " + quoteUntrusted(entry.unread) + " is not understood; only " + allowed +
           " may follow";
}

}  // namespace morvant
