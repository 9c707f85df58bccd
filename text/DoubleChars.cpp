#include "text/DoubleChars.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <system_error>
#include <utility>

namespace morvant {
namespace {

// `text` copied to [first, last) if it fits.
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
    char digits[24] = {};
    int count = 0;
    int exponent = 0;
};

// {fmt}'s "{}" writes the shortest digits (as std::to_chars does), fixed or
// with an exponent by a rule of its own; this takes them back out of it.
ShortestDigits shortestDigits(double value) {
    char buffer[32];  // "{}" of a double takes at most 24
    const auto result = fmt::format_to_n(buffer, sizeof buffer, "{}", value);
    std::string_view s(buffer, static_cast<std::size_t>(result.out - buffer));
    ShortestDigits d;
    d.negative = s.front() == '-';
    if (d.negative) s.remove_prefix(1);
    const std::size_t e = s.find('e');
    const std::string_view mantissa = s.substr(0, e);
    int pointAt = static_cast<int>(mantissa.find('.'));
    if (pointAt < 0) pointAt = static_cast<int>(mantissa.size());
    int leadingZeros = 0;
    for (char c : mantissa) {
        if (c == '.') continue;
        if (c == '0' && d.count == 0) {
            ++leadingZeros;
            continue;
        }
        d.digits[d.count++] = c;
    }
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    int writtenExponent = 0;
    if (e != std::string_view::npos) {
        std::string_view exponent = s.substr(e + 1);
        const bool negativeExponent = exponent.front() == '-';
        if (exponent.front() == '-' || exponent.front() == '+') exponent.remove_prefix(1);
        std::from_chars(exponent.data(), exponent.data() + exponent.size(), writtenExponent);
        if (negativeExponent) writtenExponent = -writtenExponent;
    }
    // The first significant digit stands leadingZeros places after the first
    // written one (those zeros run on past the point for values below 1).
    d.exponent = writtenExponent + pointAt - 1 - leadingZeros;
    return d;
}

int exponentDigits(int exponent) {
    const int magnitude = exponent < 0 ? -exponent : exponent;
    return magnitude >= 100 ? 3 : 2;
}

std::size_t scientificLength(const ShortestDigits& d) {
    return static_cast<std::size_t>(d.negative + d.count + (d.count > 1) + 2 + exponentDigits(d.exponent));
}

// d1.d2...dne±xx
std::to_chars_result writeScientific(char* first, char* last, const ShortestDigits& d) {
    if (scientificLength(d) > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
    char* p = first;
    if (d.negative) *p++ = '-';
    *p++ = d.digits[0];
    if (d.count > 1) {
        *p++ = '.';
        p = std::copy(d.digits + 1, d.digits + d.count, p);
    }
    *p++ = 'e';
    *p++ = d.exponent < 0 ? '-' : '+';
    const int magnitude = d.exponent < 0 ? -d.exponent : d.exponent;
    if (magnitude >= 100) *p++ = static_cast<char>('0' + magnitude / 100);
    *p++ = static_cast<char>('0' + magnitude / 10 % 10);
    *p++ = static_cast<char>('0' + magnitude % 10);
    return {p, std::errc()};
}

bool isInteger(const ShortestDigits& d) { return d.exponent >= d.count - 1; }

std::size_t fixedLength(const ShortestDigits& d) {
    const int digits = isInteger(d) ? d.exponent + 1 : d.exponent < 0 ? 1 - d.exponent + d.count : d.count + 1;
    return static_cast<std::size_t>(d.negative + digits);
}

// The shortest digits placed around the point; an integer has all its digits
// exactly, as %.0f writes it.
std::to_chars_result writeFixed(char* first, char* last, double value, const ShortestDigits& d) {
    if (isInteger(d)) return written(first, last, "{:.0f}", value);
    if (fixedLength(d) > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
    char* p = first;
    if (d.negative) *p++ = '-';
    if (d.exponent < 0) {
        *p++ = '0';
        *p++ = '.';
        p = std::fill_n(p, -d.exponent - 1, '0');
        p = std::copy(d.digits, d.digits + d.count, p);
    } else {
        p = std::copy(d.digits, d.digits + d.exponent + 1, p);
        *p++ = '.';
        p = std::copy(d.digits + d.exponent + 1, d.digits + d.count, p);
    }
    return {p, std::errc()};
}

// "inf", "-inf", "nan", "-nan" and "0", "-0": the same in every form.
bool isSpecial(double value) { return !std::isfinite(value) || value == 0.0; }

std::string_view specialText(double value) {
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
    return fixedLength(d) <= scientificLength(d) ? writeFixed(first, last, value, d) : writeScientific(first, last, d);
}

std::to_chars_result toCharsScientific(char* first, char* last, double value) {
    if (std::isfinite(value) && value == 0.0) return copied(first, last, std::signbit(value) ? "-0e+00" : "0e+00");
    if (isSpecial(value)) return copied(first, last, specialText(value));
    return writeScientific(first, last, shortestDigits(value));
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
