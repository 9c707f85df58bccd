#include "text/DoubleChars.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <cmath>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace morvant {
namespace {

// The text {fmt} made, copied to [first, last) if it fits.
std::to_chars_result copied(char* first, char* last, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// {fmt}'s text written straight into [first, last) if it fits.
template <typename... Args>
std::to_chars_result written(char* first, char* last, fmt::format_string<Args...> format, Args&&... args) {
    const auto room = static_cast<std::size_t>(last - first);
    const auto result = fmt::format_to_n(first, room, format, std::forward<Args>(args)...);
    if (result.size > room) return {last, std::errc::value_too_large};
    return {result.out, std::errc()};
}

// A finite non-zero double's shortest round-trip digits d1 d2 ... dn (no
// trailing zeros) and its decimal exponent: the value is d1.d2...dn x 10^exponent.
struct ShortestDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// {fmt}'s "{}" writes the shortest digits (as std::to_chars does), fixed or
// with an exponent by a rule of its own; this takes them back out of it.
ShortestDigits shortestDigits(double value) {
    const std::string text = fmt::format("{}", value);
    ShortestDigits d;
    std::string_view s = text;
    d.negative = s.front() == '-';
    if (d.negative) s.remove_prefix(1);
    const std::size_t e = s.find('e');
    const std::string_view mantissa = s.substr(0, e);
    int pointAt = static_cast<int>(mantissa.find('.'));
    if (pointAt < 0) pointAt = static_cast<int>(mantissa.size());
    int leadingZeros = 0;
    for (char c : mantissa) {
        if (c == '.') continue;
        if (c == '0' && d.digits.empty()) {
            ++leadingZeros;
            continue;
        }
        d.digits += c;
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    int written = 0;
    if (e != std::string_view::npos) {
        std::string_view exponent = s.substr(e + 1);
        const bool negativeExponent = exponent.front() == '-';
        if (exponent.front() == '-' || exponent.front() == '+') exponent.remove_prefix(1);
        std::from_chars(exponent.data(), exponent.data() + exponent.size(), written);
        if (negativeExponent) written = -written;
    }
    // The first significant digit stands leadingZeros places after the first
    // written one (those zeros run on past the point for values below 1).
    d.exponent = written + pointAt - 1 - leadingZeros;
    return d;
}

std::string exponentText(int exponent) {
    return fmt::format("e{}{:02}", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
}

std::string scientificText(const ShortestDigits& d) {
    std::string text = d.negative ? "-" : "";
    text += d.digits.front();
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    return text + exponentText(d.exponent);
}

// The shortest digits placed around the point; an integer has all its digits
// exactly, as %.0f writes it.
std::string fixedText(double value, const ShortestDigits& d) {
    const int n = static_cast<int>(d.digits.size());
    if (d.exponent >= n - 1) return fmt::format("{:.0f}", value);
    std::string text = d.negative ? "-" : "";
    if (d.exponent < 0) return text + "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
    const auto integerDigits = static_cast<std::size_t>(d.exponent + 1);
    return text + d.digits.substr(0, integerDigits) + "." + d.digits.substr(integerDigits);
}

// "inf", "-inf", "nan", "-nan" and "0", "-0": the same in every form.
bool isSpecial(double value) { return !std::isfinite(value) || value == 0.0; }

std::string specialText(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    return std::signbit(value) ? "-0" : "0";
}

// Whether [first, end), a number fast_float read, has a non-zero digit before
// its exponent: such a number read as zero lies below the doubles.
bool hasNonZeroDigit(const char* first, const char* end) {
    for (const char* p = first; p != end && *p != 'e' && *p != 'E'; ++p)
        if (*p >= '1' && *p <= '9') return true;
    return false;
}

}  // namespace

std::to_chars_result toChars(char* first, char* last, double value) {
    if (isSpecial(value)) return copied(first, last, specialText(value));
    const ShortestDigits d = shortestDigits(value);
    const std::string fixed = fixedText(value, d);
    const std::string scientific = scientificText(d);
    return copied(first, last, fixed.size() <= scientific.size() ? fixed : scientific);
}

std::to_chars_result toCharsScientific(char* first, char* last, double value) {
    if (std::isfinite(value) && value == 0.0) return copied(first, last, std::signbit(value) ? "-0e+00" : "0e+00");
    if (isSpecial(value)) return copied(first, last, specialText(value));
    return copied(first, last, scientificText(shortestDigits(value)));
}

std::to_chars_result toChars(char* first, char* last, double value, std::chars_format format, int precision) {
    switch (format) {
        case std::chars_format::fixed: return written(first, last, "{:.{}f}", value, precision);
        case std::chars_format::scientific: return written(first, last, "{:.{}e}", value, precision);
        default: return written(first, last, "{:.{}g}", value, precision);
    }
}

std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    double read = 0.0;
    const auto result = fast_float::from_chars(first, last, read);
    if (result.ec != std::errc()) return {result.ptr, result.ec};
    // fast_float gives the infinity or zero it rounded to; std::from_chars
    // calls both out of range (the texts "inf" and "0" aside).
    const bool spelledInfinity = *first == 'i' || *first == 'I' || (*first == '-' && (first[1] == 'i' || first[1] == 'I'));
    if ((std::isinf(read) && !spelledInfinity) || (read == 0.0 && hasNonZeroDigit(first, result.ptr)))
        return {result.ptr, std::errc::result_out_of_range};
    value = read;
    return {result.ptr, std::errc()};
}

}  // namespace morvant
