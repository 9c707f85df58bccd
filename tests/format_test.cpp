// Numbers with unit-prefix letters: tick labels and legend values.
#include <cmath>
#include <limits>

#include "TestSupport.h"
#include "axes/CurveLabels.h"
#include "axes/NumberFormat.h"
#include "text/SiNumber.h"

namespace morvant {
namespace {

TEST(NumberFormat, TickLabelTexts) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0 "},
        {0.1, "0.1 "},        // inside [0.1, 1000): not scaled
        {0.099, "99m"},
        {1, "1 "},
        {999.9, "999.9 "},
        {1000, "1k"},         // exactly 1000 scales
        {1.0e7, "10M"},
        {0.05, "50m"},
        {-10, "-10 "},
        {-0.002, "-2m"},
        {1.5e6, "1.5M"},
        {2.5e-7, "0.25u"},     // mantissas stay in [0.1, 1000)
        {1e15, "1P"},
        {1e-18, "1 "},        // beyond the table: scaled mantissa, no letter
        {std::numeric_limits<double>::infinity(), "inf "},
        {-std::numeric_limits<double>::infinity(), "-inf "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(tickLabelText(c.value, ' '), c.text);
    }
    EXPECT_EQ(tickLabelText(5, '\0'), "5 ");
    EXPECT_EQ(tickLabelText(std::nan(""), ' ').back(), ' ');  // ends, whatever the sign of NaN
}

TEST(NumberFormat, PrefixMultipliers) {
    EXPECT_EQ(prefixMultiplier('k'), 1000.0);
    EXPECT_EQ(prefixMultiplier('u'), 1e-6);
    EXPECT_EQ(prefixMultiplier('M'), 1e6);
    EXPECT_EQ(prefixMultiplier('m'), 1e-3);
    EXPECT_EQ(prefixMultiplier(' '), 1.0);
    EXPECT_EQ(prefixMultiplier('x'), 1.0);
    EXPECT_EQ(prefixMultiplier('\0'), 1.0);
}

TEST(NumberFormat, InputLetterShiftsTheResultExponent) {
    char letter = '?';
    EXPECT_EQ(splitPrefix(5.0, 'k', letter), 5.0);
    EXPECT_EQ(letter, 'k');
    EXPECT_EQ(splitPrefix(5000.0, 'm', letter), 5.0);
    EXPECT_EQ(letter, ' ');
}

TEST(LegendFormat, DecimalsChosenByTheMantissaBeforeRounding) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0 "}, {1, "1.00 "}, {3, "3.00 "}, {10, "10.0 "}, {30, "30.0 "}, {100, "100 "},
        {0.1, "0.10 "}, {9.999, "10.00 "}, {1000, "1.00k"}, {-5, "-5 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(legendValueText(c.value), c.text);
    }
}

}  // namespace
// One table of prefix letters: what the axes scale by, what the reader takes
// and what the formatter writes agree letter by letter.
TEST(PrefixKit, TheAxesTheReaderAndTheFormatterShareTheLetters) {
    const struct {
        const char* letter;
        double one;  // 1 of the letter
    } letters[] = {{"f", 1e-15}, {"p", 1e-12}, {"n", 1e-9}, {"u", 1e-6}, {"m", 1e-3},
                   {"k", 1e3},   {"M", 1e6},   {"G", 1e9},  {"T", 1e12}, {"P", 1e15}};
    for (const auto& l : letters) {
        SCOPED_TRACE(l.letter);
        EXPECT_EQ(prefixMultiplier(l.letter[0]), l.one);
        EXPECT_EQ(parseSiNumber(std::string("1") + l.letter).value, l.one);
        EXPECT_EQ(formatSiNumber(l.one), std::string("1") + l.letter);
    }
    EXPECT_EQ(prefixMultiplier('K'), 1.0);  // typed for kilo, never an axis's letter
    EXPECT_EQ(parseSiNumber("1K").value, 1e3);
}

// One formatter: the digits, the mantissa's range and the micro sign are the
// caller's choice, each visible in the text.
TEST(PrefixKit, OneFormatterWithTheStyleAsAChoice) {
    struct Case {
        double value;
        SiStyle style;
        const char* unit;
        std::string text;
    };
    const SiStyle panel{.significantDigits = 6};
    const SiStyle prose{4, MantissaRange::FromOne, MicroSign::Micro};
    const Case cases[] = {
        {4.7e-6, {}, "F", "4.7 uF"},
        {4.7e-6, prose, "F", "4.7 \xC2\xB5" "F"},
        {2.63e-10, panel, "F", "0.263 nF"},
        {2.63e-10, prose, "F", "263 pF"},
        {0.26299999999999997e-9, panel, "F", "0.263 nF"},  // rounded to six digits first
        {0.5, panel, "", "0.5 "},
        {0.5, prose, "F", "500 mF"},
        {999.96, prose, "Hz", "1 kHz"},  // rounded up into the next prefix
        {-1500.0, prose, "\xCE\xA9", "-1.5 k\xCE\xA9"},
        {1e-20, panel, "F", "1e-20 F"},  // beyond the letters
        {0.0, prose, "Hz", "0 Hz"},
    };
    for (const Case& c : cases) EXPECT_EQ(siQuantityText(c.value, c.unit, c.style), c.text) << c.value;
    // The micro sign reads back: the prose's numbers may be typed in again.
    EXPECT_EQ(parseSiNumber(formatSiNumber(4.7e-6, prose)).value, 4.7e-6);
}

}  // namespace morvant
