// The number writer and reader against the standard library's own
// std::to_chars and std::from_chars, which the native build has: the same
// bytes, the same end and the same error for every case tried.

#include "text/DoubleChars.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace morvant {
namespace {

// Doubles that reach every branch: random bit patterns (subnormals, huge and
// tiny exponents), short decimals (ties between fixed and scientific, integers
// written with all their digits), powers of ten and their neighbours, the
// limits, zeros, infinities and NaNs of both signs.
std::vector<double> sampleDoubles() {
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.1, 100.0, 1e10, 1e-5, 1e-4, 123456.0, 1e15, 1e16,
                                  12345678901234567890.0, 9007199254740993.0, 1e21, 1e22, 1e23,
                                  std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::epsilon(),
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};
    for (int e = -325; e <= 309; ++e) {
        const double p = std::pow(10.0, e);
        values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, INFINITY), -p, 5.0 * p, 1.5 * p});
    }
    std::mt19937_64 random(20261213);
    for (int i = 0; i < 100000; ++i) values.push_back(bitCast<double>(random()));
    std::uniform_int_distribution<int> mantissa(1, 999999), exponent(-30, 30);
    for (int i = 0; i < 100000; ++i) values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    return values;
}

const std::vector<double>& doubles() {
    static const std::vector<double> values = sampleDoubles();
    return values;
}

std::string bitsText(double v) { return std::to_string(bitCast<std::uint64_t>(v)); }

// Compares the two writers over the sample (every `stride`th value) in a room of `room` bytes.
template <typename Write, typename Expected>
void expectSameText(Write write, Expected expected, std::size_t room = 512, std::size_t stride = 1) {
    static char mine[1024], theirs[1024];
    const std::vector<double>& values = doubles();
    for (std::size_t i = 0; i < values.size(); i += stride) {
        const double v = values[i];
        const auto a = write(mine, mine + room, v);
        const auto b = expected(theirs, theirs + room, v);
        ASSERT_EQ(a.ec, b.ec) << bitsText(v);
        ASSERT_EQ(a.ptr - mine, b.ptr - theirs) << bitsText(v);
        if (a.ec == std::errc()) {
            ASSERT_EQ(std::string_view(mine, a.ptr), std::string_view(theirs, b.ptr)) << bitsText(v);
        }
    }
}

TEST(DoubleChars, ShortestTextIsTheStandardOne) {
    expectSameText([](char* f, char* l, double v) { return toChars(f, l, v); },
                   [](char* f, char* l, double v) { return std::to_chars(f, l, v); });
    expectSameText([](char* f, char* l, double v) { return toCharsScientific(f, l, v); },
                   [](char* f, char* l, double v) { return std::to_chars(f, l, v, std::chars_format::scientific); });
}

TEST(DoubleChars, TextAtAPrecisionIsTheStandardOne) {
    // 0 and 1 digits, the callers' 2, 3, 4, 6, 16 and 17, and a long fixed tail.
    for (std::chars_format format : {std::chars_format::fixed, std::chars_format::scientific, std::chars_format::general})
        for (int precision : {0, 1, 2, 3, 4, 6, 16, 17, 40}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(format)) + " at " + std::to_string(precision));
            expectSameText([&](char* f, char* l, double v) { return toChars(f, l, v, format, precision); },
                           [&](char* f, char* l, double v) { return std::to_chars(f, l, v, format, precision); },
                           1024, 7);
        }
}

TEST(DoubleChars, TooSmallARoomIsRefusedAsTheStandardDoes) {
    // The callers' buffers of 32 and 40 bytes, and rooms too small for most texts.
    for (std::size_t room : {0, 1, 3, 5, 8, 32, 40}) {
        SCOPED_TRACE(room);
        expectSameText([](char* f, char* l, double v) { return toChars(f, l, v); },
                       [](char* f, char* l, double v) { return std::to_chars(f, l, v); }, room, 13);
        expectSameText([](char* f, char* l, double v) { return toChars(f, l, v, std::chars_format::fixed, 2); },
                       [](char* f, char* l, double v) { return std::to_chars(f, l, v, std::chars_format::fixed, 2); },
                       room, 13);
    }
}

void expectSameReading(const std::string& text) {
    double mine = 42.0, theirs = 42.0;
    const auto a = fromChars(text.data(), text.data() + text.size(), mine);
    const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
    ASSERT_EQ(a.ec, b.ec) << '"' << text << '"';
    ASSERT_EQ(a.ptr - text.data(), b.ptr - text.data()) << '"' << text << '"';
    ASSERT_EQ(bitsText(mine), bitsText(theirs)) << '"' << text << '"';
}

TEST(DoubleChars, ReadingIsTheStandardOne) {
    const char* const cases[] = {
        "", "-", ".", "-.", "+1", " 1", "1 ", "\t1", "0x1p3", "1e", "1e+", "1e-", ".e1", "1.e1", ".5", "5.", "1E5",
        "inf", "-infinity", "infinit", "INF", "-Inf", "nan", "NaN", "-nan", "nan(abc)", "nan(ab", "nan()", "in", "-n",
        "1,5", "1e400", "-1e400", "1e-400", "-1e-400", "2e-324", "3e-324", "2.4703282292062327e-324",
        "2.4703282292062328e-324", "1.7976931348623158e308", "1.7976931348623159e308", "0e999", "0e-999",
        "0.000e99999999999999999999", "1e99999999999999999999", "1e-99999999999999999999",
        "100000000000000000000000000000000000e-400", "0.0000000000000000000000000000000000001e-300",
        "9007199254740993", "0.1", "-0", "00012.500e-1x",
    };
    for (const char* text : cases) expectSameReading(text);
    // Every text of up to four characters from the ones numbers are made of.
    const std::string alphabet = "019.e-+in";
    std::vector<std::string> texts = {""};
    for (int length = 1; length <= 4; ++length) {
        std::vector<std::string> longer;
        for (const std::string& t : texts)
            for (char c : alphabet) longer.push_back(t + c);
        for (const std::string& t : longer) expectSameReading(t);
        texts = std::move(longer);
    }
}

TEST(DoubleChars, WhatIsWrittenReadsBackTheSame) {
    for (double v : doubles()) {
        char text[64];
        const auto written = toChars(text, text + sizeof text, v);
        expectSameReading(std::string(text, written.ptr));
        const auto digits17 = toChars(text, text + sizeof text, v, std::chars_format::scientific, 16);
        expectSameReading(std::string(text, digits17.ptr));
    }
}

TEST(DoubleChars, BitCastKeepsEveryBit) {
    // A NaN's payload and the sign of zero survive both ways.
    for (std::uint64_t bits : {std::uint64_t{0x7ff8'dead'beef'0001}, std::uint64_t{0x8000'0000'0000'0000},
                               std::uint64_t{0x3ff0'0000'0000'0000}})
        EXPECT_EQ(bitCast<std::uint64_t>(bitCast<double>(bits)), bits);
    EXPECT_EQ(bitCast<double>(std::uint64_t{0x3ff8'0000'0000'0000}), 1.5);
}

}  // namespace
}  // namespace morvant
