// Numbers with unit-prefix letters: tick labels and legend values.
#include <cmath>
#include <limits>

#include "TestSupport.h"
#include "axes/CurveLabels.h"
#include "axes/NumberFormat.h"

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
}  // namespace morvant
