#pragma once
// Doubles to decimal text and back, exactly as std::to_chars and
// std::from_chars do it (same digits, same choice of form, same errors), on
// every C++ library: the browser build's has neither for doubles. Writing goes
// through {fmt} and reading through fast_float; tests/double_chars_test.cpp
// holds them to the standard functions of the native build.

#include <charconv>
#include <cstdint>
#include <cstring>

namespace morvant {

// The shortest text that reads back as the same double, fixed or scientific,
// whichever is shorter (fixed on a tie): "0.1", "123456", "1e+10", "1e-05",
// "-0", "inf", "-nan". An integer written fixed has all its digits exactly
// ("12345678901234567168"). {last, value_too_large} when it does not fit.
std::to_chars_result toChars(char* first, char* last, double value);

// The shortest digits that read back as the same double, in scientific form,
// as std::to_chars(first, last, value, std::chars_format::scientific):
// "1.5e+00", "1e-05", "5e-324".
std::to_chars_result toCharsScientific(char* first, char* last, double value);

// As printf's %.<precision>f, %.<precision>e or %.<precision>g in the C locale,
// rounded exactly ("0.10", "1.0000000000000000e-01", "1e+02").
std::to_chars_result toChars(char* first, char* last, double value, std::chars_format format, int precision);

// Reads a double in the general format: an optional '-', digits with an
// optional '.', an optional exponent; "inf", "infinity", "nan" and "nan(...)"
// in any case. No blanks, no '+', no hexadecimal. The value is the double
// nearest to the text; a text beyond the doubles (1e400) or a non-zero one
// that rounds to zero (1e-400) gives result_out_of_range, and without a
// number invalid_argument, both leaving `value` as it was.
std::from_chars_result fromChars(const char* first, const char* last, double& value);

// The bits of one value as another type of the same size (std::bit_cast,
// which not every C++ library has).
template <typename To, typename From>
To bitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

}  // namespace morvant
