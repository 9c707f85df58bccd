// Outside text to a Circuit and back: number entry, the field checks (against
// the axes code), the form's fields as text, scenario files and the renderer's
// circuit options.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <tuple>

#include "TestSupport.h"
#include "axes/AxisFrame.h"
#include "axes/NumberFormat.h"
#include "scenario/CircuitFields.h"
#include "scenario/CircuitOptions.h"
#include "scenario/FieldEntry.h"
#include "scenario/ScenarioFile.h"
#include "text/SiNumber.h"
#include "io/UntrustedText.h"
#include "shell/QtFiles.h"

namespace morvant {
namespace {

using testing::DrawingTest;
// Quiet NaN and infinity are what the checks must refuse in any field, and what formatSiNumber
// must print as "nan" and "inf".
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// ---- Number entry --------------------------------------------------------

struct AcceptedEntry {
    // Passed to parseSiNumber as written, so blanks, tabs and Unicode prefix signs are part of
    // what each row checks.
    const char* text;
    double value;  // the literal of the decimal number meant
};
// Every row is compared with EXPECT_EQ, so the parse must give exactly the double of the decimal
// literal. For example, "1.5e3k" must equal 1.5e6, and "0000012.50000" must equal 12.5 despite its
// zeros. The same table feeds the default-unit test below.
const AcceptedEntry kAcceptedEntries[] = {
    {"10n", 1e-8},  // the design's C_c: exactly the literal, not 10 * 1e-9
    {"40k", 40e3},
    {"1M", 1e6},
    {"1m", 1e-3},  // milli, not mega
    {"3p", 3e-12},
    {"20p", 2e-11},
    {"2.2 k", 2.2e3},
    {"2.2k ", 2.2e3},
    {"\t7\t", 7.0},
    {"1e-8", 1e-8},
    {"1E3", 1e3},
    {"0.5", 0.5},
    {".5", 0.5},
    {"5.", 5.0},
    {"-3", -3.0},
    {"+4", 4.0},
    {"0.1", 0.1},
    {"0", 0.0},
    {"1.5e3k", 1.5e6},  // exponent and prefix add up
    {"1f", 1e-15},
    {"1u", 1e-6},
    {"10\xC2\xB5", 1e-5},  // micro sign
    {"10\xCE\xBC", 1e-5},  // Greek mu
    {"1G", 1e9},
    {"1T", 1e12},
    {"999P", 999e15},
    {"0.07", 0.07},
    {"0000012.50000", 12.5},
    {"1e308", 1e308},
    {"100000000000000000000000000000000000000000000000000000000000000", 1e62},  // 64 bytes
    {"10K", 1e4},        // kilo as people type it
    {"1meg", 1e6},       // SPICE's mega (its M would be milli; here M stays mega)
    {"2.2Meg", 2.2e6},
    {"1 MEG", 1e6},
    {"4.7u", 4.7e-6},
    {"4.7\xC2\xB5", 4.7e-6},
};

// Values as people write them, with the field's unit after the prefix letter.
TEST(SiNumber, ReadsTheFieldsOwnUnitAfterThePrefix) {
    // Each row pairs a text with the unit of the field it is typed into, because the same letters
    // mean different things per unit.
    struct Case {
        const char* text;
        EntryUnit unit;
        double value;
    };
    // Rows mix the unit's symbols, its spelled names in any case ("ohms", "khz") and optional
    // blanks. Row "10K Ohm" shows the prefix K taken as kilo before a spelled unit.
    const Case cases[] = {
        {"10nF", EntryUnit::Farad, 1e-8},          {"10 nF", EntryUnit::Farad, 1e-8},
        {"1F", EntryUnit::Farad, 1.0},             {"1fF", EntryUnit::Farad, 1e-15},
        {"4.7\xC2\xB5" "F", EntryUnit::Farad, 4.7e-6},  {"3 pF ", EntryUnit::Farad, 3e-12},
        {"10f", EntryUnit::Farad, 1e-14},          // f alone is femto, not farad
        {"4.7k\xCE\xA9", EntryUnit::Ohm, 4.7e3},  // Greek omega
        {"4.7 k\xE2\x84\xA6", EntryUnit::Ohm, 4.7e3},  // ohm sign
        {"1megohm", EntryUnit::Ohm, 1e6},          {"10K Ohm", EntryUnit::Ohm, 1e4},
        {"220 ohms", EntryUnit::Ohm, 220.0},       {"2mS", EntryUnit::Siemens, 2e-3},
        {"1 S", EntryUnit::Siemens, 1.0},          {"1MHz", EntryUnit::Hertz, 1e6},
        {"100 mHz", EntryUnit::Hertz, 0.1},        {"10 khz", EntryUnit::Hertz, 1e4},
        {"10 Hz", EntryUnit::Hertz, 10.0},
    };
    // Each row parses on its own, and SCOPED_TRACE puts the text into any failure report.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The unit argument decides which suffix may follow the prefix. "nF" is accepted only for
        // EntryUnit::Farad.
        const NumberEntry e = parseSiNumber(c.text, c.unit);
        // ASSERT stops the row on refusal so a refused entry's value is never compared. The error
        // code and unread text are printed to show where reading stopped.
        ASSERT_TRUE(e.ok()) << static_cast<int>(e.error) << " " << e.unread;
        EXPECT_EQ(e.value, c.value);
    }
}

// A refusal names the text it did not understand and what may follow.
TEST(SiNumber, RefusalNamesWhatWasNotUnderstood) {
    // unread is the exact tail that was not understood. messageEn, when not null, is the whole
    // English line expected.
    struct Case {
        const char* text;
        EntryUnit unit;
        const char* unread;
        const char* messageEn;
    };
    // The first three rows show the message naming the field's own unit, or saying no unit may
    // follow for EntryUnit::None. The rest only check the unread fragment, such as "k" after a
    // unit.
    const Case cases[] = {
        {"10nH", EntryUnit::Farad, "H",
         "unexpected text after the number: \"H\" is not understood; only one prefix letter f p n u m k K M meg G T "
         "P (m milli, M mega) and the unit F may follow"},
        {"10nF", EntryUnit::Ohm, "F",
         "unexpected text after the number: \"F\" is not understood; only one prefix letter f p n u m k K M meg G T "
         "P (m milli, M mega) and the unit ohm may follow"},
        {"10nF", EntryUnit::None, "F",
         "unexpected text after the number: \"F\" is not understood; only one prefix letter f p n u m k K M meg G T "
         "P (m milli, M mega); no unit may follow"},
        {"1 F F", EntryUnit::Farad, "F", nullptr},
        {"1kk", EntryUnit::Hertz, "k", nullptr},
        {"1 kHz x", EntryUnit::Hertz, "x", nullptr},
        {"1Hz k", EntryUnit::Hertz, "k", nullptr},  // the prefix comes before the unit
        {"1,5n", EntryUnit::Farad, ",5n", nullptr},
    };
    // Every row must fail with TrailingText, never with NotANumber, because a number was read
    // before the unexpected text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const NumberEntry e = parseSiNumber(c.text, c.unit);
        EXPECT_EQ(e.error, NumberEntryError::TrailingText);
        EXPECT_EQ(e.unread, c.unread);
        // The fragment is wrapped in double quotes, e.g. "H" becomes "\"H\"". Both the English and
        // Japanese messages must contain that quoted form.
        const std::string quoted = std::string("\"") + c.unread + "\"";
        EXPECT_NE(numberEntryMessageEn(e, c.unit).find(quoted), std::string::npos) << numberEntryMessageEn(e, c.unit);
        EXPECT_NE(numberEntryMessageJa(e, c.unit).find(quoted), std::string::npos) << numberEntryMessageJa(e, c.unit);
        // A null messageEn means the row checks only the unread fragment, not the full wording.
        if (c.messageEn != nullptr) {
            EXPECT_EQ(numberEntryMessageEn(e, c.unit), c.messageEn);
        }
    }
    // Other faults keep their messages.
    EXPECT_EQ(numberEntryMessageEn(parseSiNumber("abc", EntryUnit::Farad), EntryUnit::Farad),
              numberEntryMessageEn(NumberEntryError::NotANumber));
}

// Uses the one-argument parseSiNumber, so no unit letter may follow the prefix. Every accepted
// entry must still equal its literal exactly.
TEST(SiNumber, ReadsTheNearestDoubleOfTheDecimalWritten) {
    for (const AcceptedEntry& c : kAcceptedEntries) {
        SCOPED_TRACE(c.text);
        NumberEntry e = parseSiNumber(c.text);
        ASSERT_TRUE(e.ok()) << static_cast<int>(e.error);
        EXPECT_EQ(e.value, c.value);
    }
    // "-0" parses as positive zero, so no negative zero enters a field from typed text.
    EXPECT_FALSE(std::signbit(parseSiNumber("-0").value));  // -0 is zero
}

// Each row names the error expected. Empty and blank-only text is Empty, text with no leading
// number is NotANumber, and a number followed by junk is TrailingText.
TEST(SiNumber, RefusesWhatIsNotOneWholeFiniteNumber) {
    struct Case {
        const char* text;
        NumberEntryError error;
    };
    // "1e400", "1e308k" and "-1e309" overflow a double; "1e-400" underflows to zero although it is
    // non-zero, so all four are OutOfRange. The 64-digit number with a trailing point is TooLong,
    // while the 63-digit one in kAcceptedEntries is accepted.
    const Case cases[] = {
        {"", NumberEntryError::Empty},
        {"  \t ", NumberEntryError::Empty},
        {"abc", NumberEntryError::NotANumber},
        {"inf", NumberEntryError::NotANumber},
        {"nan", NumberEntryError::NotANumber},
        {"-", NumberEntryError::NotANumber},
        {".", NumberEntryError::NotANumber},
        {"e5", NumberEntryError::NotANumber},
        {"k", NumberEntryError::NotANumber},
        {"--1", NumberEntryError::NotANumber},
        {"1e", NumberEntryError::NotANumber},
        {"1e+", NumberEntryError::NotANumber},
        {"1ek", NumberEntryError::NotANumber},
        {"\xEF\xBC\x91\xEF\xBC\x90", NumberEntryError::NotANumber},  // full-width 10
        {"1,5", NumberEntryError::TrailingText},                       // a decimal comma, in any locale
        {"0x10", NumberEntryError::TrailingText},
        {"1.2.3", NumberEntryError::TrailingText},
        {"10nF", NumberEntryError::TrailingText},  // no unit after the prefix
        {"1kk", NumberEntryError::TrailingText},
        {"1 k x", NumberEntryError::TrailingText},
        {"1E", NumberEntryError::NotANumber},
        {"1\n", NumberEntryError::TrailingText},
        {"1\0", NumberEntryError::None},  // (the literal ends at the NUL; see below)
        {"1e400", NumberEntryError::OutOfRange},
        {"1e308k", NumberEntryError::OutOfRange},
        {"-1e309", NumberEntryError::OutOfRange},
        {"1e-400", NumberEntryError::OutOfRange},  // non-zero, would read as 0
        {"1e99999999999", NumberEntryError::OutOfRange},
        {"1000000000000000000000000000000000000000000000000000000000000000.", NumberEntryError::TooLong},
    };
    // For every failing code, both message functions must return non-empty text, so no error
    // reaches the user without words.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseSiNumber(c.text).error, c.error);
        if (c.error != NumberEntryError::None) {
            EXPECT_FALSE(numberEntryMessageJa(c.error).empty());
            EXPECT_FALSE(numberEntryMessageEn(c.error).empty());
        }
    }
    // A string_view of length 2 keeps the NUL byte inside the text, so the parser sees a '1'
    // followed by an unexpected byte and refuses it. The "1\0" row above passes only "1", because
    // the const char* stops at the NUL.
    EXPECT_EQ(parseSiNumber(std::string_view("1\0", 2)).error, NumberEntryError::TrailingText);
    // A zero mantissa with a huge exponent stays 0 and is not reported as OutOfRange.
    EXPECT_EQ(parseSiNumber("0e999999").value, 0.0);  // zero stays zero at any exponent
}

// formatSiNumber uses prefix letters from f to P. Outside that range it switches to exponent form,
// e.g. 1e-17 becomes "1e-17" and 1e18 becomes "1e+18". Negative zero prints as "0".
TEST(SiNumber, WritesAsTheTickLabelsDo) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1e-8, "10n"},  {4e4, "40k"},   {1e6, "1M"},     {3e-12, "3p"},     {2e-11, "20p"},  {0.01, "10m"},
        {0.1, "0.1"},   {0.05, "50m"},  {100.0, "100"},  {1000.0, "1k"},    {2200.0, "2.2k"}, {-3e-12, "-3p"},
        {0.0, "0"},     {-0.0, "0"},    {0.5, "0.5"},    {1e7, "10M"},      {1e-4, "0.1m"},  {999e15, "999P"},
        {1e-16, "0.1f"}, {1e-17, "1e-17"}, {1e18, "1e+18"}, {0.07, "70m"},
        {kInf, "inf"},  {-kInf, "-inf"}, {kNaN, "nan"},
    };
    // Each row checks the full text, including "0.1m" for 1e-4, where the prefix is kept instead
    // of falling back to an exponent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatSiNumber(c.value), c.text);
    }
    // Where "%g" is exact, the tick label of the axes is the same text plus its
    // letter or a blank.
    for (double v : {1e-8, 4e4, 1e6, 3e-12, 0.01, 0.1, 0.05, 100.0, 1000.0, 2200.0, 0.5, 1e7, 250e-15, 47e12}) {
        // A blank is passed as the no-prefix letter, so 100 comes back as "100 ". The trailing
        // blank is dropped before comparing with formatSiNumber's "100".
        std::string label = tickLabelText(v, ' ');
        if (label.back() == ' ') label.pop_back();
        EXPECT_EQ(formatSiNumber(v), label) << v;
    }
}

// Round-trip property: for every finite normal double and the sampled ones, formatting then
// parsing must give back the same bits.
TEST(SiNumber, WrittenTextReadsBackAsTheSameDouble) {
    // A fixed seed makes the 20000 random values the same on every run, so a failure can be
    // reproduced.
    std::mt19937_64 random(20261212);
    // Fixed cases at the edges are the largest double, the smallest normal, one subnormal, 0.1 +
    // 0.2 and 1/3 with their long shortest texts, and values one ulp below round decimals.
    std::vector<double> values = {std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min() * 1e10, 0.1 + 0.2, 1.0 / 3.0,
                                  std::nextafter(1000.0, 0.0), std::nextafter(0.1, 0.0), 1e15, 1e-15};
    for (int i = 0; i < 20000; ++i) {
        // Random 64-bit patterns copied into a double cover every exponent. NaN, infinities and
        // subnormals are dropped because only finite values are formatted for reading back.
        std::uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v) && std::fpclassify(v) != FP_SUBNORMAL) values.push_back(v);
        // Also values of the fields' size, where the letters are used.
        values.push_back(std::ldexp(static_cast<double>(random() >> 11), -53) * std::pow(10.0, i % 36 - 18));
    }
    // ASSERT stops at the first value that fails to round-trip and prints the text written for it.
    for (double v : values) {
        std::string text = formatSiNumber(v);
        NumberEntry back = parseSiNumber(text);
        ASSERT_TRUE(back.ok()) << text;
        ASSERT_EQ(back.value, v) << text;
    }
}

// The system's de_DE locale, or the one the build makes under build/locale.
bool setGermanLocale() {
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) return true;
    // The third argument 1 overwrites any LOCPATH already set, so only the build's folder is
    // searched on the second try.
    setenv("LOCPATH", MORVANT_BINARY_DIR "/locale", 1);
    bool found = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    // LOCPATH is removed again so later locale lookups in the process do not depend on the build
    // folder.
    unsetenv("LOCPATH");
    return found;
}

// The program's numbers must not follow the user's locale, where ',' may be
// the decimal point.
TEST(SiNumber, IgnoresTheLocale) {
    // The current locale name is copied into a std::string because the pointer setlocale returns
    // may be overwritten by the next setlocale call.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!setGermanLocale()) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    // Confirms the locale really uses a comma as its decimal point; otherwise the checks below
    // would prove nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(parseSiNumber("2.5k").value, 2500.0);
    // Under this locale a locale-aware reader would take "2,5k" as 2.5 kilo. It must still be
    // refused at the comma.
    EXPECT_EQ(parseSiNumber("2,5k").error, NumberEntryError::TrailingText);
    EXPECT_EQ(formatSiNumber(2500.0), "2.5k");
    // The exponent form must also keep the '.' under a comma locale.
    EXPECT_EQ(formatSiNumber(1.5e-300), "1.5e-300");
    // -12.5 needs a decimal point in the scenario file, so writing then reading it under the
    // German locale checks the file path too.
    Circuit c;
    c.axes.gainMin = -12.5;
    ScenarioRead back = readScenario(writeScenario(c));
    EXPECT_TRUE(back.ok) << back.error.english;
    EXPECT_EQ(back.circuit, c);
    // Restores the saved locale so later tests in the process run under the original one.
    std::setlocale(LC_ALL, saved.c_str());
}

// ---- Untrusted text ------------------------------------------------------

TEST(QuoteUntrusted, ShowsControlsAndBadBytesAsHex) {
    // Each row gives the raw bytes and the exact quoted text expected.
    struct Case {
        std::string text, quoted;
    };
    // Controls, DEL, invalid or overlong UTF-8, surrogates, C1 and bidirectional or line-separator
    // characters become lowercase \xHH per byte. The quote and backslash also become hex, so the
    // quoted text cannot close early. Valid printable UTF-8 such as the Japanese word passes
    // through.
    const Case cases[] = {
        {"abc", "\"abc\""},
        {"a\nb\tc", "\"a\\x0ab\\x09c\""},
        {std::string("a\0b", 3), "\"a\\x00b\""},
        {"\x1b[31m", "\"\\x1b[31m\""},
        {"\x7f", "\"\\x7f\""},
        {"\xff\xfe", "\"\\xff\\xfe\""},
        {"\xC2\x85", "\"\\xc2\\x85\""},        // NEL, a C1 control
        {"a\xE2\x80\xAE" "b", "\"a\\xe2\\x80\\xaeb\""},  // right-to-left override
        {"\xE2\x80\xA8", "\"\\xe2\\x80\\xa8\""},        // line separator
        {"\xE3\x81", "\"\\xe3\\x81\""},        // cut short
        {"\xC0\xAF", "\"\\xc0\\xaf\""},        // overlong '/'
        {"\xED\xA0\x80", "\"\\xed\\xa0\\x80\""},  // a surrogate
        {"帰還", "\"帰還\""},
        {"say \"hi\" \\", "\"say \\x22hi\\x22 \\x5c\""},
    };
    // The streamed expectation shows the expected form on failure, since the raw input may hold
    // terminal controls.
    for (const Case& c : cases) EXPECT_EQ(quoteUntrusted(c.text), c.quoted) << c.quoted;
    // Long text is cut after whole characters.
    EXPECT_EQ(quoteUntrusted(std::string(100, 'x')), "\"" + std::string(60, 'x') + "\"...");
    // Each hiragana character is 3 UTF-8 bytes, so 30 of them make 90 bytes. The 60-byte cut falls
    // exactly after the 20th character.
    std::string kana;
    for (int i = 0; i < 30; ++i) kana += "あ";  // 90 bytes
    EXPECT_EQ(quoteUntrusted(kana), "\"" + kana.substr(0, 60) + "\"...");
}

// ---- Fields and their checks -----------------------------------------------

TEST(CircuitFields, NamesSymbolsAndUnitsOfTheEightConstants) {
    // One row per entry of amplifierFields, in the same order: long name, symbol, unit text and
    // the design value.
    struct Expected {
        const char* name;
        const char* symbol;
        const char* unit;
        double design;
    };
    const Expected expected[] = {
        {"couplingCapacitance", "Cc", "F", 1e-8},     {"drainResistor", "RD", "Ω", 1e4},
        {"transconductance", "gm", "S", 0.01},        {"drainResistance", "rd", "Ω", 4e4},
        {"gateResistor", "RG", "Ω", 1e6},             {"drainSourceCapacitance", "Cds", "F", 3e-12},
        {"gateSourceCapacitance", "Cgs", "F", 2e-11}, {"gateDrainCapacitance", "Cgd", "F", 3e-12},
    };
    // A default-constructed AmplifierConstants holds the design values that each field's member
    // pointer must read.
    const AmplifierConstants design;
    // Exactly eight fields, so the index loop below can pair entries with amplifierFields by
    // position.
    ASSERT_EQ(amplifierFields().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const AmplifierField& f = amplifierFields()[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(f.name, expected[i].name);
        EXPECT_EQ(f.symbol, expected[i].symbol);
        EXPECT_EQ(f.unit, expected[i].unit);
        EXPECT_FALSE(f.meaningJa.empty());
        // The member pointer in each field entry reaches the matching constant of
        // AmplifierConstants.
        EXPECT_EQ(design.*f.member, expected[i].design);
        // Lookup by long name and by symbol must return the address of the same table entry, not a
        // copy.
        EXPECT_EQ(findAmplifierField(expected[i].name), &f);
        EXPECT_EQ(findAmplifierField(expected[i].symbol), &f);
    }
    // Lookup is case-sensitive: "rd" and "RD" are different fields, and "cc" or a name with wrong
    // case finds nothing.
    EXPECT_EQ(findAmplifierField("rd")->name, "drainResistance");  // case decides r_d or R_D
    EXPECT_EQ(findAmplifierField("RD")->name, "drainResistor");
    EXPECT_EQ(findAmplifierField("cc"), nullptr);
    EXPECT_EQ(findAmplifierField("Couplingcapacitance"), nullptr);
    // An empty key finds no field.
    EXPECT_EQ(findAmplifierField(""), nullptr);
}

// percentToRatio must equal p / 100.0 exactly, and ratioToPercent must invert it exactly. For
// example, 33.333 becomes 0.33333 and returns as 33.333 rather than a neighbour such as
// 33.333000000000006.
TEST(CircuitFields, PercentAndRatio) {
    for (double p : {0.0, 1.0, 3.0, 10.0, 30.0, 100.0, 7.0, -5.0, 12.5, 0.1, 999.9, -1000.0, 33.333}) {
        double r = percentToRatio(p);
        EXPECT_EQ(r, p / 100.0);
        EXPECT_EQ(ratioToPercent(r), p) << p;  // the shortest percent of the ratio is the one typed
    }
    // The design curves' ratios must equal the percents 0, 1, 3, 10, 30 and 100 converted with
    // percentToRatio, curve by curve.
    const Circuit design;
    const double classic[] = {0.0, 1.0, 3.0, 10.0, 30.0, 100.0};
    for (int i = 0; i < kCurveCount; ++i) EXPECT_EQ(percentToRatio(classic[i]), design.curves[i].ratio);
}

// Each row changes one thing of the design's circuit; `field` is the problem
// expected, empty when the change is allowed.
struct CircuitCase {
    const char* name;
    // Applied to a default Circuit, which holds the design values, before checking.
    void (*change)(Circuit&);
    const char* field;
    // The second field a problem names, as the min field of a min/max pair; empty when a problem
    // concerns one field.
    const char* otherField;
};
// Rows probe both sides of each bound: components 1f to 1P inclusive, feedback ratio -10 to 10
// (-1000 to 1000 %), sweep within 1P Hz with 1 to 2000 points, gain span at least 1e-6 with ends
// within 1e6, and phase span at most 1800 degrees including 0. Ranges whose ends are equal or
// reversed name both fields.
const CircuitCase kCircuitCases[] = {
    {"design", [](Circuit&) {}, "", ""},
    {"Cc zero", [](Circuit& c) { c.amplifier.couplingCapacitance = 0.0; }, "couplingCapacitance", ""},
    {"gm negative", [](Circuit& c) { c.amplifier.transconductance = -0.01; }, "transconductance", ""},
    {"rd NaN", [](Circuit& c) { c.amplifier.drainResistance = kNaN; }, "drainResistance", ""},
    {"RG inf", [](Circuit& c) { c.amplifier.gateResistor = kInf; }, "gateResistor", ""},
    {"Cgs below 1f", [](Circuit& c) { c.amplifier.gateSourceCapacitance = 0.99e-15; }, "gateSourceCapacitance", ""},
    {"Cgs at 1f", [](Circuit& c) { c.amplifier.gateSourceCapacitance = 1e-15; }, "", ""},
    {"RD at 1P", [](Circuit& c) { c.amplifier.drainResistor = 1e15; }, "", ""},
    {"RD above 1P", [](Circuit& c) { c.amplifier.drainResistor = 1.01e15; }, "drainResistor", ""},
    {"feedback -1000 %", [](Circuit& c) { c.curves[2].ratio = -10.0; }, "", ""},
    {"feedback 1000.1 %", [](Circuit& c) { c.curves[3].ratio = 10.001; }, "feedback[3]", ""},
    {"feedback NaN", [](Circuit& c) { c.curves[5].ratio = kNaN; }, "feedback[5]", ""},
    {"hidden curve still checked", [](Circuit& c) { c.curves[4] = {kInf, false}; }, "feedback[4]", ""},
    {"sweep start zero", [](Circuit& c) { c.sweep.freqMin = 0.0; }, "sweep.freqMin", ""},
    {"sweep end 1P", [](Circuit& c) { c.sweep.freqMax = 1e15; }, "", ""},
    {"sweep end beyond", [](Circuit& c) { c.sweep.freqMax = 2e15; }, "sweep.freqMax", ""},
    {"sweep ends equal", [](Circuit& c) { c.sweep.freqMax = c.sweep.freqMin; }, "sweep.freqMax", "sweep.freqMin"},
    {"sweep reversed", [](Circuit& c) { c.sweep = {10.0, 1.0, 250}; }, "sweep.freqMax", "sweep.freqMin"},
    {"sweep 0 points", [](Circuit& c) { c.sweep.pointCount = 0; }, "sweep.pointCount", ""},
    {"sweep 2000 points", [](Circuit& c) { c.sweep.pointCount = 2000; }, "", ""},
    {"sweep 2001 points", [](Circuit& c) { c.sweep.pointCount = 2001; }, "sweep.pointCount", ""},
    {"sweep 1 point", [](Circuit& c) { c.sweep.pointCount = 1; }, "", ""},
    {"sweep cannot advance", [](Circuit& c) { c.sweep = {1.0, 1.0 + 1e-13, 2000}; }, "sweep.pointCount", "sweep.freqMax"},
    {"gain min = max", [](Circuit& c) { c.axes.gainMax = c.axes.gainMin; }, "axes.gainMax", "axes.gainMin"},
    {"gain reversed", [](Circuit& c) { c.axes.gainMin = 50.0; }, "axes.gainMax", "axes.gainMin"},
    {"gain span below 1e-6", [](Circuit& c) { c.axes.gainMax = c.axes.gainMin + 0.5e-6; }, "axes.gainMax", "axes.gainMin"},
    {"gain end beyond 1e6", [](Circuit& c) { c.axes.gainMax = 1.5e6; }, "axes.gainMax", ""},
    {"gain min NaN", [](Circuit& c) { c.axes.gainMin = kNaN; }, "axes.gainMin", ""},
    {"phase 1800 degrees", [](Circuit& c) { c.axes.phaseMin = -1800.0; }, "", ""},
    {"phase 1801 degrees", [](Circuit& c) { c.axes.phaseMin = -1801.0; }, "axes.phaseMax", "axes.phaseMin"},
    {"locus real -inf", [](Circuit& c) { c.axes.locusRealMin = -kInf; }, "axes.locusRealMin", ""},
    {"locus imag whole range", [](Circuit& c) { c.axes.locusImagMin = -1e6, c.axes.locusImagMax = 1e6; }, "", ""},
};

// For each row, checkCircuit must report exactly the one expected problem, or none, with messages
// in both languages.
TEST(CheckCircuit, NamesTheFieldAndWhatIsAllowed) {
    for (const CircuitCase& c : kCircuitCases) {
        SCOPED_TRACE(c.name);
        // Every row starts from a fresh design circuit, so the only fault is the row's change.
        Circuit circuit;
        c.change(circuit);
        std::vector<FieldProblem> problems = checkCircuit(circuit);
        // An empty expected field means the change is allowed. The message after << is built only
        // when the expectation fails, so front() is never called on an empty vector.
        if (c.field[0] == '\0') {
            EXPECT_TRUE(problems.empty()) << problems.front().message.english;
            continue;
        }
        // A single change must give a single problem; a min/max pair counts as one, with
        // otherField naming the second end.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].field, c.field);
        EXPECT_EQ(problems[0].otherField, c.otherField);
        EXPECT_FALSE(problems[0].message.japanese.empty());
        // The English message is one line, because it is printed on a single line.
        EXPECT_EQ(problems[0].message.english.find('\n'), std::string::npos);
        // The English line names the field as the file spells it.
        std::string key = std::string(c.field).substr(std::string(c.field).find('.') + 1);
        // Feedback keys are skipped because the English message counts curves from 1: index 1
        // appears as "feedback 2 = ... %", not as "feedback[1]".
        if (key.rfind("feedback", 0) != 0) {
            EXPECT_NE(problems[0].message.english.find(key), std::string::npos);
        }
    }
    // Three independent faults give three problems: zero Cc, a 2000 % feedback, and a phase range
    // whose max -400 lies below its min -360.
    Circuit many;
    many.amplifier.couplingCapacitance = 0.0;
    many.curves[1].ratio = 20.0;
    many.axes.phaseMax = -400.0;
    EXPECT_EQ(checkCircuit(many).size(), 3u);
}

// The form's fields, as the window's panel and the web page show and take them.
TEST(FieldEntry, ShowsEachFieldAsItIsTyped) {
    // The values written to the form are chosen to show each field's text style.
    Circuit c;
    c.amplifier.couplingCapacitance = 1e-8;
    c.curves[2].ratio = 0.03;
    c.sweep.freqMax = 40e3;
    c.sweep.pointCount = 250;
    c.axes.phaseMin = -360.0;
    c.axes.gainMax = 1e-6;
    // Amplifier fields and sweep frequencies use prefix letters, feedback shows a percent, and
    // axes show plain numbers, such as "1e-06". Unknown keys, a feedback index past the six curves
    // and a dotted key with no name all give empty text.
    const std::pair<const char*, const char*> shown[] = {
        {"couplingCapacitance", "10n"}, {"Cc", "10n"},        {"feedback[2]", "3"},  {"sweep.freqMax", "40k"},
        {"sweep.pointCount", "250"},    {"axes.phaseMin", "-360"}, {"axes.gainMax", "1e-06"},
        {"feedback[6]", ""},            {"axes.nothing", ""},  {"sweep.", ""},
    };
    // Each key is looked up on the same circuit, and any mismatch is reported with the key.
    for (const auto& [key, text] : shown) EXPECT_EQ(fieldText(c, key), text) << key;
}

struct FieldTextCase {
    const char* key;
    const char* text;
    // NaN is a marker for the refused case: valueOf is not called when a row is refused.
    double expected;          // the value set; NaN when the text is refused
    // An empty text means the row only requires some non-empty Japanese message.
    const char* japanese;     // the refusal beside the field, when fixed; "" otherwise
};

// Reads back the value behind a key so set values can be compared. Amplifier names and symbols go
// through findAmplifierField; only the other keys used in the cases are handled, and any other key
// gives NaN.
double valueOf(const Circuit& c, std::string_view key) {
    if (const AmplifierField* f = findAmplifierField(key)) return c.amplifier.*f->member;
    if (key == "feedback[2]") return c.curves[2].ratio;
    if (key == "sweep.freqMin") return c.sweep.freqMin;
    if (key == "sweep.freqMax") return c.sweep.freqMax;
    // The integer point count is widened to double so the same comparison serves every key.
    if (key == "sweep.pointCount") return c.sweep.pointCount;
    if (key == "axes.gainMax") return c.axes.gainMax;
    return std::nan("");
}

// Every accepted text must set exactly the value shown, and every refused text must leave the
// whole circuit equal to a fresh one.
TEST(FieldEntry, SetsTheFieldOrSaysWhyNotAndLeavesTheCircuit) {
    const double kRefused = std::nan("");
    // " 300 " is accepted but "3.5" and "1e3" are refused, although 1e3 is 1000 and within 1 to
    // 2000, so the count field takes only a plain whole number. Axes refuse a unit such as "dB",
    // and feedback index 6 does not exist.
    const FieldTextCase cases[] = {
        {"couplingCapacitance", "10nF", 1e-8, ""},
        {"rd", " 4.7 kohm ", 4700.0, ""},
        {"feedback[2]", "3", 0.03, ""},
        {"feedback[2]", "-2.5", -0.025, ""},
        {"sweep.freqMax", "1MHz", 1e6, ""},
        {"sweep.pointCount", " 300 ", 300.0, ""},
        {"axes.gainMax", "40", 40.0, ""},
        // Refusals keep every field as it was, whatever the text would mean.
        {"sweep.pointCount", "3.5", kRefused, "点数は 1〜2000 の整数で入力してください。"},
        {"sweep.pointCount", "1e3", kRefused, "点数は 1〜2000 の整数で入力してください。"},
        {"sweep.pointCount", "", kRefused, "点数は 1〜2000 の整数で入力してください。"},
        {"rd", "1,5", kRefused, ""},
        {"couplingCapacitance", "10nH", kRefused, ""},
        {"axes.gainMax", "40 dB", kRefused, ""},
        {"sweep.freqMin", "", kRefused, "値を入力してください（例: 10n、40k、1e-8）。"},
        {"feedback[6]", "3", kRefused, ""},
        {"axes.nothing", "3", kRefused, ""},
    };
    for (const FieldTextCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " <- '" + c.text + "'");
        // A fresh design circuit per row, so a refusal can be checked against Circuit{} as a
        // whole.
        Circuit circuit;
        const std::optional<Message> whyNot = setFieldFromText(circuit, c.key, c.text);
        // A non-NaN expected value selects the accepted branch.
        if (!std::isnan(c.expected)) {
            // whyNot is dereferenced in the message only when the expectation fails, that is when
            // it holds a value.
            ASSERT_FALSE(whyNot.has_value()) << whyNot->english;
            EXPECT_EQ(valueOf(circuit, c.key), c.expected);
            continue;
        }
        ASSERT_TRUE(whyNot.has_value());
        // Comparing the whole circuit catches a refusal that still changed some other field.
        EXPECT_EQ(circuit, Circuit{});
        EXPECT_FALSE(whyNot->japanese.empty());
        if (c.japanese[0] != '\0') {
            EXPECT_EQ(whyNot->japanese, c.japanese);
        }
        // One English line that starts with the field it is about.
        EXPECT_EQ(whyNot->english.find('\n'), std::string::npos);
        // The English line must contain the key exactly as given, e.g. "sweep.pointCount" or "rd".
        EXPECT_NE(whyNot->english.find(c.key), std::string::npos) << whyNot->english;
    }
}

// The ratio a measurement is compared with, typed in percent: read as every
// number field reads, and kept within 0 to 100 %.
TEST(FieldEntry, ReadsTheComparedRatioInPercent) {
    // Each row is the text, then the percent read and the ratio stored. "500m" is 0.5 %, so the
    // ratio is 0.005; one '%' after the number, with or without a blank, is allowed.
    const std::tuple<const char*, double, double> taken[] = {
        {"5", 5.0, 0.05},   {" 2.5 ", 2.5, 0.025}, {"100", 100.0, 1.0}, {"0", 0.0, 0.0},
        {"500m", 0.5, 0.005}, {"1e1", 10.0, 0.1}, {"1%", 1.0, 0.01},    {"5 %", 5.0, 0.05},
    };
    for (const auto& [text, percent, ratio] : taken) {
        const ComparedRatioEntry entry = readComparedPercent(text);
        EXPECT_FALSE(entry.refusal.has_value()) << text;
        EXPECT_EQ(entry.percent, percent) << text;
        EXPECT_EQ(entry.ratio, ratio) << text;
    }
    // Numbers outside 0 to 100 %, including "5k" as 5000 %, get the fixed range message. Text that
    // is not a single number, or a stray, doubled or leading '%', gets some other non-empty
    // refusal.
    const std::pair<const char*, const char*> refused[] = {
        {"-1", "0 から 100 までの数を % で入力してください。"},
        {"101", "0 から 100 までの数を % で入力してください。"},
        {"5k", "0 から 100 までの数を % で入力してください。"},
        {"abc", ""}, {"nan", ""}, {"inf", ""}, {"", ""}, {"1,5", ""}, {"5%%", ""}, {"%", ""}, {"% 5", ""},
    };
    for (const auto& [text, japanese] : refused) {
        const ComparedRatioEntry entry = readComparedPercent(text);
        ASSERT_TRUE(entry.refusal.has_value()) << text;
        EXPECT_FALSE(entry.refusal->japanese.empty()) << text;
        if (japanese[0] != '\0') {
            EXPECT_EQ(entry.refusal->japanese, japanese) << text;
        }
        // rfind with start 0 tests that the English refusal begins with "compared ratio".
        EXPECT_EQ(entry.refusal->english.rfind("compared ratio", 0), 0u) << entry.refusal->english;
    }
}

TEST(CheckCircuit, SweepPointsVisitedAsThePassSteps) {
    // Counted independently: 1, 10, 100 with ratio 10.
    EXPECT_EQ(sweepPointsVisited({1.0, 100.0, 2}, 2000), 3);
    // Equal ends, reversed ends and a zero start all count 0 points.
    EXPECT_EQ(sweepPointsVisited({1.0, 1.0, 5}, 2000), 0);
    EXPECT_EQ(sweepPointsVisited({2.0, 1.0, 5}, 2000), 0);
    EXPECT_EQ(sweepPointsVisited({0.0, 1.0, 5}, 2000), 0);
    // With a limit of 10, counting stops at 11, one past the limit, instead of walking all 2000
    // steps.
    EXPECT_EQ(sweepPointsVisited({1.0, 1e15, 2000}, 10), 11);  // stops counting past the limit
    // The design sweep runs from 0.1 to 10M in 250 steps. Whether rounding lets the last step land
    // on the end decides between 250 and 251, so both are allowed.
    int classic = sweepPointsVisited(SweepRange{}, 2000);
    EXPECT_TRUE(classic == 250 || classic == 251) << classic;
}

// The validator accepts only axis ranges the axes code draws: every row and a
// few thousand random ranges inside the limits go through drawAxes as the
// graphs set them up (gain: log x, linear y; phase: degree y; locus: both linear).
class AxisRangesAgainstAxes : public DrawingTest {
protected:
    // accepted is the validator's verdict (checkCircuit found nothing), and drawn is whether
    // drawAxes returned kAxesDrawn.
    struct Verdict {
        bool accepted, drawn;
    };
    // yKind 1 puts min and max into the gain range, 2 into the phase range, and 4 into both locus
    // ranges, also making the x axis a locus axis with the same ends. Every other circuit field
    // keeps its design value.
    Verdict judge(int yKind, double min, double max) {
        Circuit c;
        PlotViewport v;
        // A fixed viewport and a 0.1 to 1e7 Hz logarithmic x axis, so only the y range under test
        // varies.
        v.left = 64, v.bottom = 328, v.width = 448, v.height = 304;
        v.xKind = AxisKind::Logarithmic, v.xMin = 0.1, v.xMax = 1e7;
        v.yKind = static_cast<AxisKind>(yKind), v.yMin = min, v.yMax = max;
        if (yKind == 1) c.axes.gainMin = min, c.axes.gainMax = max;
        if (yKind == 2) c.axes.phaseMin = min, c.axes.phaseMax = max;
        if (yKind == 4) {
            c.axes.locusRealMin = c.axes.locusImagMin = min;
            c.axes.locusRealMax = c.axes.locusImagMax = max;
            v.xKind = AxisKind::Locus, v.xMin = min, v.xMax = max;
        }
        // The drawing surface is cleared so each judgement draws on an empty surface.
        surface.clear();
        return {checkCircuit(c).empty(), drawAxes(context, v, ' ', ' ') == kAxesDrawn};
    }
};

TEST_F(AxisRangesAgainstAxes, AcceptedRangesAreDrawnAndRefusedOnesExplained) {
    // accepted is what the validator must answer; for the phase axis the test narrows it further
    // by span.
    struct Case {
        double min, max;
        bool accepted;  // by the validator, on every axis kind
    };
    // Rows cover the smallest span 1e-6 at the largest end 1e6 and at 0. Refused rows are empty or
    // reversed ranges, non-finite ends, huge ends, spans below 1e-6 and ends beyond 1e6.
    const Case cases[] = {
        {-10, 40, true},           {-360, 0, true},           {-80, 0, true},
        {-1e6, 1e6, true},         {1e6 - 1e-6, 1e6, true},   // the smallest span at the largest end
        {-1e6, -1e6 + 1e-6, true}, {0, 1e-6, true},           {3, 3 + 2e-6, true},
        {5, 5, false},             {5, 4, false},             {0, 0, false},
        {0, kInf, false},          {kNaN, 1, false},          {-1e308, 1e308, false},
        {1e20, 1e20 + 65536, false},  // the axes' step cannot move a value this large
        {0, 0.5e-6, false},        {-2e6, 0, false},
    };
    // Every row is tried on the gain, phase and locus setups.
    for (int kind : {1, 2, 4}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "kind " << kind << ": " << c.min << ".." << c.max);
            Verdict v = judge(kind, c.min, c.max);
            // The degree axis always reaches 0, and spans at most 1800 degrees with it.
            bool expected = c.accepted && !(kind == 2 && std::fmax(c.max, 0) - std::fmin(c.min, 0) > kMaxPhaseSpan);
            EXPECT_EQ(v.accepted, expected);
            // Only accepted ranges must draw; a refused range may draw or not.
            if (v.accepted) {
                EXPECT_TRUE(v.drawn);
            }
        }
    }
    // The degree axis: its frame refuses more than 1800 degrees, and so does the validator.
    EXPECT_FALSE(judge(2, -1801, 0).drawn);
    EXPECT_FALSE(judge(2, -1801, 0).accepted);
    EXPECT_TRUE(judge(2, -1800, 0).drawn);
    EXPECT_TRUE(judge(2, -1800, 0).accepted);
    // Far from 0 a narrow range widens to thousands of lines: refused by both.
    EXPECT_FALSE(judge(2, 484467.07, 484467.08).drawn);
    EXPECT_FALSE(judge(2, 484467.07, 484467.08).accepted);
    // 1700 to 1800 widens to 0 to 1800, exactly the limit, so it is accepted; ending at 1801 makes
    // the span 1801.
    EXPECT_TRUE(judge(2, 1700, 1800).accepted);
    EXPECT_FALSE(judge(2, 1700, 1801).accepted);
}

TEST_F(AxisRangesAgainstAxes, RandomAcceptedRangesAreDrawn) {
    // A fixed seed keeps the 3000 ranges identical between runs.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int accepted = 0;
    for (int i = 0; i < 3000; ++i) {
        // Ends and spans of every size from 1e-7 to 1e6, near the limits often.
        double magnitude = std::pow(10.0, -7.0 + 13.3 * unit(random));
        double min = (unit(random) < 0.5 ? -1 : 1) * magnitude;
        // Spans run from about 3e-7, below the 1e-6 minimum, to about 3e6, so both refusals and
        // acceptances occur.
        double span = std::pow(10.0, -6.5 + 13.0 * unit(random));
        double max = min + span;
        // A draw of 3 is mapped to 4, so the three kinds are the gain, phase and locus setups
        // judge understands.
        int kind = 1 + static_cast<int>(random() % 3);
        if (kind == 3) kind = 4;
        Verdict v = judge(kind, min, max);
        accepted += v.accepted;
        if (v.accepted) {
            ASSERT_TRUE(v.drawn) << "kind " << kind << ": " << min << ".." << max;
        }
    }
    // At least 500 of 3000 must be accepted, so the test cannot pass by the validator refusing
    // almost everything.
    EXPECT_GT(accepted, 500);
}

TEST_F(AxisRangesAgainstAxes, EverySweepAcceptedDrawsItsFrequencyAxis) {
    // The design sweep; the whole 1f to 1P range in 2000 points; a single point at the bottom; the
    // top decade's last part; and a range of relative width 1e-9 in 3 points.
    for (SweepRange s : {SweepRange{}, SweepRange{1e-15, 1e15, 2000}, SweepRange{1e-15, 2e-15, 1},
                         SweepRange{999e12, 1e15, 7}, SweepRange{1.0, 1.0 + 1e-9, 3}}) {
        SCOPED_TRACE(::testing::Message() << s.freqMin << ".." << s.freqMax << " in " << s.pointCount);
        Circuit c;
        c.sweep = s;
        // Each sweep must first pass checkCircuit; the frequency axis is drawn only for sweeps the
        // validator accepts.
        ASSERT_TRUE(checkCircuit(c).empty()) << checkCircuit(c).front().message.english;
        PlotViewport v;
        v.left = 64, v.bottom = 328, v.width = 448, v.height = 304;
        // The x axis uses the sweep ends directly, as the gain graph does, on a fixed linear gain
        // range.
        v.xKind = AxisKind::Logarithmic, v.xMin = s.freqMin, v.xMax = s.freqMax;
        v.yKind = AxisKind::Gain, v.yMin = -10, v.yMax = 40;
        EXPECT_EQ(drawAxes(context, v, ' ', ' '), kAxesDrawn);
    }
}

// The bounds keep the gain finite wherever the denominator of the feedback is
// not zero: the corners of the allowed box at both sweep ends.
TEST(CheckCircuit, GainStaysFiniteAtTheCornersOfTheBounds) {
    // The 256 values of corner are every choice of minimum or maximum for the eight constants: bit
    // i selects the bound of field i.
    for (int corner = 0; corner < 256; ++corner) {
        Circuit c;
        for (int i = 0; i < 8; ++i)
            c.amplifier.*amplifierFields()[i].member = (corner >> i & 1) ? kMaxComponentValue : kMinComponentValue;
        // Every corner lies inside the bounds, so checkCircuit must accept it.
        ASSERT_TRUE(checkCircuit(c).empty());
        for (double hz : {kMinSweepHz, 1.0, kMaxSweepHz}) {
            // The complex gain at each corner and test frequency must have a finite real and
            // imaginary part.
            Complex a = closedLoopGain(c, 0.0, hz);
            ASSERT_TRUE(std::isfinite(a.re) && std::isfinite(a.im)) << corner << " at " << hz;
        }
    }
}

// ---- Scenario files ---------------------------------------------------------

Circuit changedCircuit() {
    Circuit c;
    c.amplifier.couplingCapacitance = 1e-7;
    c.amplifier.transconductance = 0.005;
    c.amplifier.gateResistor = 470e3;
    c.amplifier.gateDrainCapacitance = 1.5e-12;
    // The percent goes through percentToRatio so it reads back from the file's percent text
    // exactly.
    c.curves[0] = {percentToRatio(-5.0), true};  // positive feedback
    c.curves[1] = {percentToRatio(7.0), false};
    c.curves[2] = {percentToRatio(50.0), true};
    c.curves[4].shown = false;
    c.curves[5] = {percentToRatio(-1000.0), true};
    c.sweep = {1.0, 1e6, 500};
    c.axes = {-40.0, 60.0, -720.0, 90.0, -100.5, 20.0, -1e6, 1e6};
    return c;
}

TEST(ScenarioFile, WriteThenReadGivesTheSameCircuit) {
    // Each value has a long shortest decimal or sits at a bound: 1e15 and 1e-15 for components,
    // the full sweep range and one-ulp steps.
    Circuit awkward;  // values whose shortest text is long, at the ends of the ranges
    awkward.amplifier.couplingCapacitance = 0.1 + 0.2;
    awkward.amplifier.drainResistor = 1e15;
    awkward.amplifier.drainResistance = 1e-15;
    awkward.amplifier.gateSourceCapacitance = std::nextafter(1e-11, 1.0);
    awkward.curves[3].ratio = percentToRatio(1.0 / 3.0);
    awkward.sweep = {1e-15, 1e15, 2000};
    awkward.axes.gainMin = std::nextafter(-10.0, 0.0);
    // Negative zeros must write the same text as the design's positive zeros.
    Circuit signedZeros;  // equal to the design's, and written the same
    signedZeros.curves[0].ratio = -0.0;
    signedZeros.axes.phaseMax = -0.0;
    EXPECT_EQ(writeScenario(signedZeros), writeScenario(designCircuit()));
    // 1e-320 % gives a subnormal ratio, and -1e-323 % divided by 100 rounds to -0; both must
    // survive the file.
    Circuit tiny;  // a percent so small that its ratio is subnormal, or rounds to -0
    tiny.curves[1].ratio = percentToRatio(1e-320);
    tiny.curves[2].ratio = percentToRatio(-1e-323);
    // Each circuit is written, read back and compared. It is then written again, and the bytes
    // must match, so a file read and saved is unchanged.
    for (const Circuit& c : {designCircuit(), changedCircuit(), awkward, tiny}) {
        std::string bytes = writeScenario(c);
        ScenarioRead back = readScenario(bytes);
        ASSERT_TRUE(back.ok) << back.error.english << "\n" << bytes;
        EXPECT_EQ(back.circuit, c) << bytes;
        EXPECT_EQ(writeScenario(back.circuit), bytes);
    }
    // The design's file, as docs/scenario.md shows the format.
    EXPECT_EQ(writeScenario(designCircuit()), R"({
    "format": "morvant-scenario",
    "version": 1,
    "couplingCapacitance": "10n",
    "drainResistor": "10k",
    "transconductance": "10m",
    "drainResistance": "40k",
    "gateResistor": "1M",
    "drainSourceCapacitance": "3p",
    "gateSourceCapacitance": "20p",
    "gateDrainCapacitance": "3p",
    "feedback": [
        {"percent": 0, "shown": true},
        {"percent": 1, "shown": true},
        {"percent": 3, "shown": true},
        {"percent": 10, "shown": true},
        {"percent": 30, "shown": true},
        {"percent": 100, "shown": true}
    ],
    "sweep": {"freqMin": "0.1", "freqMax": "10M", "pointCount": 250},
    "axes": {
        "gainMin": -10,
        "gainMax": 40,
        "phaseMin": -360,
        "phaseMax": 0,
        "locusRealMin": -80,
        "locusRealMax": 0,
        "locusImagMin": -40,
        "locusImagMax": 40
    }
}
)");
}

TEST(ScenarioFile, ReadsAHandWrittenFile) {
    // Aliases, numbers and texts, feedback as plain percents, keys left out.
    const char* text = R"({
        "format": "morvant-scenario", "version": 1,
        "Cc": "100n", "gm": 0.005, "RG": "470 k",
        "feedback": [-5, {"percent": "7", "shown": false}, 50],
        "sweep": {"freqMin": 1, "freqMax": "1M", "pointCount": 500},
        "axes": {"gainMin": -40, "gainMax": "60"}
    })";
    ScenarioRead r = readScenario(text);
    ASSERT_TRUE(r.ok) << r.error.english;
    Circuit expected;
    expected.amplifier.couplingCapacitance = 1e-7;
    expected.amplifier.transconductance = 0.005;
    expected.amplifier.gateResistor = 470e3;
    expected.curves[0] = {-0.05, true};
    expected.curves[1] = {0.07, false};
    expected.curves[2] = {0.5, true};
    // Only three feedback entries are given, so curves 3 onward are hidden while their design
    // ratios stay.
    for (int i = 3; i < kCurveCount; ++i) expected.curves[i].shown = false;  // the rest hidden, ratios kept
    expected.sweep = {1.0, 1e6, 500};
    expected.axes.gainMin = -40.0;
    expected.axes.gainMax = 60.0;
    EXPECT_EQ(r.circuit, expected);

    // Only the two header keys, in either order, give exactly the design circuit.
    ScenarioRead minimal = readScenario(R"({"version": 1, "format": "morvant-scenario"})");
    ASSERT_TRUE(minimal.ok);
    EXPECT_EQ(minimal.circuit, designCircuit());
    // A byte-order mark, as some Windows editors write, before the document.
    ScenarioRead marked = readScenario("\xEF\xBB\xBF{\"version\": 1, \"format\": \"morvant-scenario\"}\n");
    ASSERT_TRUE(marked.ok) << marked.error.english;
    EXPECT_EQ(marked.circuit, designCircuit());
}

struct RefusedFile {
    // Shown in the trace to identify the row.
    const char* name;
    QByteArray bytes;
    // Only this fragment is required; the full message may say more.
    const char* inMessage;  // a fragment of the English line
};

// rest must begin with ", " to continue the object after the header, or be empty; the closing
// brace is added here.
QByteArray withHeader(const char* rest) {
    return QByteArray(R"({"format": "morvant-scenario", "version": 1)") + rest + "}";
}

// A scenario whose key "x" holds `depth` arrays inside each other.
QByteArray nested(int depth) {
    // The header, then a key "x" holding depth '[' followed by depth ']', closing the object.
    return QByteArray(R"({"format": "morvant-scenario", "version": 1, "x": )") + QByteArray(depth, '[') +
           QByteArray(depth, ']') + "}";
}

std::vector<RefusedFile> refusedFiles() {
    // The changed circuit's file is the base for the truncation, size and garbage rows.
    QByteArray good = QByteArray::fromStdString(writeScenario(changedCircuit()));
    QByteArray huge = good;
    // kMaxScenarioBytes blanks after the opening brace keep the JSON valid but push the text past
    // the size limit.
    huge.insert(1, QByteArray(kMaxScenarioBytes, ' '));  // valid JSON, but too big
    // 3000 unclosed brackets are both too deep and cut short; the row accepts either, as long as
    // the message says "JSON".
    QByteArray deep(3000, '[');
    // Byte positions count from 1. The header is 43 bytes, so a NUL right after it is byte 44.
    // withHeader("") is 44 bytes with its brace, so a NUL after it is byte 45. "truncated in a
    // string" cuts two bytes into the Cc text "100n". Keys are compared after JSON escapes are
    // resolved, and a name with its symbol counts as a repeat.
    return {
        {"empty", "", "file is empty"},
        {"blank", " \n", "file is empty"},
        {"truncated", good.left(good.size() / 2), "cut short"},
        {"truncated in a string", good.left(good.indexOf("100n") + 2), "cut short"},
        {"garbage after", good + "x", "broken JSON"},
        {"huge", huge, "too large"},
        {"deep", deep, "JSON"},
        {"not an object", "[1, 2]", "not a Morvant scenario"},
        {"foreign json", R"({"name": "morvant", "version": "1.0.0"})", "not a Morvant scenario"},
        {"other format", R"({"format": "kicad", "version": 1})", "not a Morvant scenario"},
        {"format not text", R"({"format": 1, "version": 1})", "not a Morvant scenario"},
        {"newer version", R"({"format": "morvant-scenario", "version": 2})", "newer"},
        {"version as text", R"({"format": "morvant-scenario", "version": "1"})", "version must be 1"},
        {"version 0", R"({"format": "morvant-scenario", "version": 0})", "version must be 1"},
        {"version 1.5", R"({"format": "morvant-scenario", "version": 1.5})", "version must be 1"},
        {"no version", R"({"format": "morvant-scenario"})", "version must be 1"},
        {"unknown key", withHeader(R"(, "couplingCapacitence": "10n")"), "unknown key \"couplingCapacitence\""},
        {"unknown key escaped", withHeader(", \"a\\u001bb\": 1"), "unknown key \"a\\x1bb\""},
        {"case of a key", withHeader(R"(, "CC": "10n")"), "unknown key"},
        {"duplicate key", withHeader(R"(, "Cc": "10n", "Cc": "20n")"), "given twice"},
        {"duplicate spelt apart", withHeader(R"(, "Cc": "10n", "C\u0063": "20n")"), "given twice"},
        {"duplicate inside sweep", withHeader(R"(, "sweep": {"pointCount": 5, "pointCount": 6})"), "given twice"},
        {"name and symbol", withHeader(R"(, "Cc": "10n", "couplingCapacitance": "20n")"), "given twice"},
        {"duplicate header", R"({"format": "morvant-scenario", "version": 1, "version": 1})", "given twice"},
        {"bool value", withHeader(R"(, "Cc": true)"), "couplingCapacitance must be a number"},
        {"null value", withHeader(R"(, "gm": null)"), "transconductance must be a number"},
        {"array value", withHeader(R"(, "RD": [1])"), "drainResistor must be a number"},
        {"text not a number", withHeader(R"(, "Cc": "ten n")"), "not a number"},
        {"decimal comma", withHeader(R"(, "Cc": "1,5n")"), "unexpected text"},
        {"zero", withHeader(R"(, "Cc": 0)"), "couplingCapacitance (Cc) = 0 must be positive"},
        {"negative", withHeader(R"(, "rd": "-40k")"), "drainResistance (rd)"},
        {"too large", withHeader(R"(, "gm": "1e16")"), "transconductance (gm)"},
        {"number beyond doubles", withHeader(R"(, "gm": 1e999)"), "illegal number"},
        {"feedback not array", withHeader(R"(, "feedback": 5)"), "feedback must be an array"},
        {"feedback empty", withHeader(R"(, "feedback": [])"), "feedback must be an array"},
        {"feedback seven", withHeader(R"(, "feedback": [0,1,2,3,4,5,6])"), "feedback must be an array"},
        {"feedback text", withHeader(R"(, "feedback": ["x"])"), "feedback[0]"},
        {"feedback too strong", withHeader(R"(, "feedback": [0, 2000])"), "feedback 2 = 2000 %"},
        {"feedback shown text", withHeader(R"(, "feedback": [{"percent": 1, "shown": "yes"}])"), "shown must be true or false"},
        {"feedback no percent", withHeader(R"(, "feedback": [{"shown": true}])"), "percent is missing"},
        {"feedback unknown key", withHeader(R"(, "feedback": [{"percent": 1, "colour": 3}])"), "unknown key \"colour\""},
        {"sweep not object", withHeader(R"(, "sweep": [1, 10, 5])"), "sweep must be an object"},
        {"sweep points fraction", withHeader(R"(, "sweep": {"pointCount": 2.5})"), "whole number from 1 to 2000"},
        {"sweep points text", withHeader(R"(, "sweep": {"pointCount": "250"})"), "whole number from 1 to 2000"},
        {"sweep points huge", withHeader(R"(, "sweep": {"pointCount": 1e300})"), "whole number from 1 to 2000"},
        {"sweep reversed", withHeader(R"(, "sweep": {"freqMin": "1M", "freqMax": 1})"), "must be above freqMin"},
        {"sweep unknown key", withHeader(R"(, "sweep": {"start": 1})"), "sweep: unknown key \"start\""},
        {"axes unknown key", withHeader(R"(, "axes": {"gain": 1})"), "axes: unknown key \"gain\""},
        {"axes empty range", withHeader(R"(, "axes": {"gainMin": 40})"), "gainMax"},
        {"phase too wide", withHeader(R"(, "axes": {"phaseMin": -2000})"), "1800 degrees"},
        {"phase far from 0", withHeader(R"(, "axes": {"phaseMin": 3600, "phaseMax": 3690})"), "always reaches 0"},
        {"invalid utf-8", withHeader(", \"Cc\": \"10\xff\""), "JSON"},
        {"nul byte", QByteArray(R"({"format": "morvant-scenario", "version": 1)") + QByteArray(1, '\0') + "}", "at byte 44"},
        // The JSON parser would take a NUL byte for the end of the text and
        // accept the document before it.
        {"text after a nul byte", withHeader("") + QByteArray(1, '\0') + "garbage", "broken JSON at byte 45"},
        {"duplicate inside feedback", withHeader(R"(, "feedback": [{"percent": 1, "percent": 2}])"), "given twice"},
        {"duplicate deep down", withHeader(R"(, "x": [{"a": {"b": 1, "b": 2}}])"), "given twice"},
        {"lone surrogate", withHeader(R"(, "C\ud800c": 1)"), "broken JSON"},
        // The object and 1024 arrays in it, one level more than a reader takes:
        // the 50 bytes before the arrays and the last of their 1024 brackets.
        {"1025 levels", nested(1024), "broken JSON at byte 1074: too deeply nested document"},
        {"1024 levels", nested(1023), "unknown key \"x\""},
    };
}

// ---- Reading a file the user names ------------------------------------------

// Only a regular file is read, and at once: a pipe nobody writes to is refused
// instead of waiting for ever. Every refusal says why in both languages.
TEST(InputFile, ReadsOnlyRegularFilesAndSaysWhy) {
    // The temporary folder and everything made in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Converts a file in the folder to the local 8-bit encoding for the POSIX calls below.
    const auto native = [&dir](const char* name) { return QFile::encodeName(dir.filePath(name)); };
    {
        // The inner scope closes the QFile, so its ten bytes are on disk before it is read.
        QFile file(dir.filePath("good.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0123456789");
    }
    // Opening a named pipe for reading blocks until a writer appears, which is why a pipe must be
    // refused before any read.
    ASSERT_EQ(::mkfifo(native("pipe").constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    // Two links pointing at each other never resolve, which the reader must report as a loop.
    ASSERT_EQ(::symlink("loop-b", native("loop-a").constData()), 0);
    ASSERT_EQ(::symlink("loop-a", native("loop-b").constData()), 0);
    // A Unix socket bound to a path leaves a socket entry in the folder for the reader to refuse.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = native("socket");
    // The strict less-than leaves room for the terminating NUL, which the zero-initialised address
    // already holds.
    ASSERT_LT(static_cast<size_t>(socketPath.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.constData(), static_cast<size_t>(socketPath.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    // Each row is a path, the fault expected, and the exact English and Japanese reasons.
    const struct {
        QString path;
        InputFault fault;
        const char* english;
        const char* japanese;
    } cases[] = {
        {"", InputFault::NoName, "no file name given", "ファイル名がありません"},
        {dir.filePath("missing.json"), InputFault::Missing, "no such file", "ファイルがありません"},
        {dir.filePath("good.json/inside"), InputFault::Missing, "no such file", "ファイルがありません"},
        {dir.filePath("folder"), InputFault::NotRegular, "it is a folder, not a regular file",
         "フォルダーで、通常のファイルではありません"},
        {dir.filePath("pipe"), InputFault::NotRegular, "it is a named pipe, not a regular file",
         "名前付きパイプで、通常のファイルではありません"},
        {dir.filePath("socket"), InputFault::NotRegular, "it is a socket, not a regular file",
         "ソケットで、通常のファイルではありません"},
        {"/dev/null", InputFault::NotRegular, "it is a device, not a regular file",
         "デバイスで、通常のファイルではありません"},
        {dir.filePath("loop-a"), InputFault::Loop, "its symbolic links lead round in a loop",
         "シンボリックリンクが循環しています"},
    };
    // Every refusal must give both texts and no bytes. A path through a regular file,
    // "good.json/inside", counts as missing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The limit 100 is larger than any content here, so refusals come from the file's type.
        const InputBytes read = readRegularFile(c.path, 100);
        EXPECT_EQ(read.fault, c.fault);
        EXPECT_EQ(read.why.english, c.english);
        EXPECT_EQ(read.why.japanese, c.japanese);
        EXPECT_TRUE(read.bytes.empty());
    }
    ::close(sock);

    // A file it may not read; the superuser reads everything.
    const QString secret = dir.filePath("secret.json");
    // A copy of good.json, so the only difference from the readable file is its permissions.
    ASSERT_TRUE(QFile::copy(dir.filePath("good.json"), secret));
    // Mode 0 removes all read, write and execute permission.
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0), 0);
    // A process running as root can read the file despite mode 0, so the refusal is checked only
    // for other users.
    if (::geteuid() != 0) {
        const InputBytes read = readRegularFile(secret, 100);
        EXPECT_EQ(read.fault, InputFault::NotAllowed);
        EXPECT_EQ(read.why.english, "not allowed to read it");
    }

    // A regular file: all of it, or the first bytes asked for.
    EXPECT_EQ(readRegularFile(dir.filePath("good.json"), 100).bytes, "0123456789");
    // A limit below the size returns the first bytes; the check on the next line shows that
    // stopping at the limit is not a fault.
    EXPECT_EQ(readRegularFile(dir.filePath("good.json"), 4).bytes, "0123");
    EXPECT_TRUE(readRegularFile(dir.filePath("good.json"), 4).ok());
}

// Every refused file must fail with both messages under their fixed prefixes and contain the row's
// English fragment.
TEST(ScenarioFile, RefusesBadFilesWithBothMessages) {
    for (const RefusedFile& f : refusedFiles()) {
        SCOPED_TRACE(f.name);
        ScenarioRead r = readScenario(f.bytes.toStdString());
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.english.find(f.inMessage), std::string::npos) << r.error.english;
        EXPECT_EQ(r.error.english.rfind("scenario: ", 0), 0u) << r.error.english;
        EXPECT_EQ(r.error.japanese.rfind("シナリオファイルを読めません: ", 0), 0u) << r.error.japanese;
        // Every English byte must be at least 0x20, so no control character, newline or NUL from
        // the file reaches a terminal. UTF-8 bytes above 0x7F pass as unsigned values.
        for (char ch : r.error.english) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << r.error.english;
    }
}

// ---- The renderer's options -------------------------------------------------

using Apply = bool (*)(std::string_view, Circuit&, std::string&);
// Adapts applyScenarioOption to the Apply signature, using "a.json" as the file name so scenario
// text can be given directly. That name appears in messages as --scenario "a.json".
bool applyScenarioText(std::string_view text, Circuit& c, std::string& error) {
    return applyScenarioOption("a.json", text, c, error);
}

// Each row applies one option to a default circuit and expects only the named change. expect edits
// a second default circuit into the expected result.
TEST(CircuitOptions, AcceptedValuesChangeOnlyWhatTheyName) {
    struct Case {
        const char* name;
        Apply apply;
        std::string value;
        void (*expect)(Circuit&);
    };
    const Case cases[] = {
        {"set by name", applySetOption, "couplingCapacitance=100n", [](Circuit& c) { c.amplifier.couplingCapacitance = 1e-7; }},
        {"set by symbol", applySetOption, "Cc=1e-7", [](Circuit& c) { c.amplifier.couplingCapacitance = 1e-7; }},
        {"rd is r_d", applySetOption, "rd=20k", [](Circuit& c) { c.amplifier.drainResistance = 2e4; }},
        {"RD is R_D", applySetOption, "RD=20k", [](Circuit& c) { c.amplifier.drainResistor = 2e4; }},
        {"value with blank", applySetOption, "gm=2.2 m", [](Circuit& c) { c.amplifier.transconductance = 2.2e-3; }},
        {"classic feedback", applyFeedbackOption, "0,1,3,10,30,100", [](Circuit&) {}},
        {"one curve", applyFeedbackOption, "50",
         [](Circuit& c) {
             // One percent fills curve 0 and hides every other curve; ratios of hidden curves stay
             // as they were.
             c.curves[0] = {0.5, true};
             for (int i = 1; i < kCurveCount; ++i) c.curves[i].shown = false;
         }},
        {"positive feedback first", applyFeedbackOption, "-5,5,1000",
         [](Circuit& c) {
             c.curves[0] = {-0.05, true};
             c.curves[1] = {0.05, true};
             // 1000 % is ratio 10, the upper bound, and is accepted.
             c.curves[2] = {10.0, true};
             for (int i = 3; i < kCurveCount; ++i) c.curves[i].shown = false;
         }},
        {"classic sweep", applySweepOption, "0.1:10M:250", [](Circuit&) {}},
        {"sweep", applySweepOption, "1:1M:500", [](Circuit& c) { c.sweep = {1.0, 1e6, 500}; }},
        {"scenario", applyScenarioText, R"({"format": "morvant-scenario", "version": 1, "gm": "5m"})",
         [](Circuit& c) { c.amplifier.transconductance = 0.005; }},
        {"set with the unit", applySetOption, "Cc=10nF", [](Circuit& c) { c.amplifier.couplingCapacitance = 1e-8; }},
        {"set with ohm and K", applySetOption, "RD=4.7K\xCE\xA9", [](Circuit& c) { c.amplifier.drainResistor = 4.7e3; }},
        {"set siemens", applySetOption, "gm=2 mS", [](Circuit& c) { c.amplifier.transconductance = 2e-3; }},
        {"set SPICE's meg", applySetOption, "RG=1meg", [](Circuit&) {}},
        {"sweep in Hz", applySweepOption, "1Hz:1 MHz:500", [](Circuit& c) { c.sweep = {1.0, 1e6, 500}; }},
        {"scenario with units", applyScenarioText,
         R"({"format": "morvant-scenario", "version": 1, "Cc": "100nF", "sweep": {"freqMax": "1MHz"}})",
         [](Circuit& c) {
             c.amplifier.couplingCapacitance = 1e-7;
             c.sweep.freqMax = 1e6;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both start as the design circuit, so an expect that does nothing means the option must
        // leave every value as the design has it.
        Circuit circuit, expected;
        c.expect(expected);
        std::string error;
        // The error text is printed only when the apply fails.
        EXPECT_TRUE(c.apply(c.value, circuit, error)) << error;
        EXPECT_EQ(circuit, expected);
    }
    // A scenario replaces everything; later options change it further.
    Circuit c;
    std::string error;
    ASSERT_TRUE(applySetOption("Cc=1u", c, error));
    ASSERT_TRUE(applyScenarioText(R"({"format": "morvant-scenario", "version": 1})", c, error));
    EXPECT_EQ(c, designCircuit());
}

TEST(CircuitOptions, BadValuesChangeNothingAndSayWhatIsAllowed) {
    struct Case {
        Apply apply;
        std::string value;
        // A trailing "..." marks an expected message checked only up to the dots.
        const char* message;  // the whole line, or its start when it ends in "..."
    };
    // Rows cover malformed forms, unknown names quoted as with quoteUntrusted, number faults
    // quoted with the field's name, range faults with the allowed span and unit, and sweep order
    // and advance faults. Feedback percents are counted from 1, so "1,,2" reports percent 2.
    const Case cases[] = {
        {applySetOption, "Cc", "--set \"Cc\": expected NAME=VALUE, e.g. Cc=100n"},
        {applySetOption, "=5", "--set: unknown name \"\"; allowed couplingCapacitance, drainResistor, transconductance, "
                                "drainResistance, gateResistor, drainSourceCapacitance, gateSourceCapacitance, "
                                "gateDrainCapacitance or Cc, RD, gm, rd, RG, Cds, Cgs, Cgd"},
        {applySetOption, "cc=1", "--set: unknown name \"cc\"; allowed ..."},
        {applySetOption, std::string("C\x1b[2Jc=1"), "--set: unknown name \"C\\x1b[2Jc\"; allowed ..."},
        {applySetOption, "\xff=1", "--set: unknown name \"\\xff\"; allowed ..."},
        {applySetOption, "Cc=", "--set: couplingCapacitance \"\": a number is required (e.g. 10n, 40k, 1e-8)"},
        {applySetOption, "Cc=1,5n", "--set: couplingCapacitance \"1,5n\": unexpected text after the number: ..."},
        {applySetOption, "Cc=10nH", "--set: couplingCapacitance \"10nH\": unexpected text after the number: \"H\" is not "
                                    "understood; only one prefix letter f p n u m k K M meg G T P (m milli, M mega) and "
                                    "the unit F may follow"},
        {applySetOption, "RD=10kF", "--set: drainResistor \"10kF\": unexpected text after the number: \"F\" is not ..."},
        {applySweepOption, "1:10kohm:5", "--sweep: END \"10kohm\": unexpected text after the number: \"ohm\" is not ..."},
        {applyScenarioText, R"({"format": "morvant-scenario", "version": 1, "gm": "5mF"})",
         "--scenario \"a.json\": scenario: transconductance \"5mF\": unexpected text after the number: \"F\" is not ..."},
        {applySetOption, "Cc=0", "--set: couplingCapacitance (Cc) = 0 must be positive; allowed 1f to 1P F"},
        {applySetOption, "RD=-1k", "--set: drainResistor (RD) = -1k must be positive; allowed 1f to 1P ohm"},
        {applySetOption, "gm=2P", "--set: transconductance (gm) = 2P is too large; allowed 1f to 1P S"},
        {applySetOption, "Cc=1e-400", "--set: couplingCapacitance \"1e-400\": number beyond the range of doubles"},
        {applyFeedbackOption, "", "--feedback: percent 1 \"\": a number is required (e.g. 10n, 40k, 1e-8)"},
        {applyFeedbackOption, "1,,2", "--feedback: percent 2 \"\": a number is required ..."},
        {applyFeedbackOption, "1,2,3,4,5,6,7", "--feedback \"1,2,3,4,5,6,7\": at most 6 percents, separated by commas"},
        {applyFeedbackOption, "1;2", "--feedback: percent 1 \"1;2\": unexpected text ..."},
        {applyFeedbackOption, "0,1001", "--feedback: feedback 2 = 1001 % is too large; allowed -1000 to 1000 percent "
                                        "(negative is positive feedback)"},
        {applySweepOption, "1:10", "--sweep \"1:10\": expected START:END:POINTS, e.g. 0.1:10M:250"},
        {applySweepOption, "1:10:5:6", "--sweep \"1:10:5:6\": expected START:END:POINTS, ..."},
        {applySweepOption, "x:10:5", "--sweep: START \"x\": not a number: ..."},
        {applySweepOption, "1:10:0", "--sweep: POINTS \"0\" must be a whole number from 1 to 2000"},
        {applySweepOption, "1:10:2001", "--sweep: POINTS \"2001\" must be a whole number from 1 to 2000"},
        {applySweepOption, "1:10:+5", "--sweep: POINTS \"+5\" must be a whole number from 1 to 2000"},
        {applySweepOption, "1:10:5.0", "--sweep: POINTS \"5.0\" must be a whole number from 1 to 2000"},
        {applySweepOption, "1:10:99999999999", "--sweep: POINTS \"99999999999\" must be a whole number from 1 to 2000"},
        {applySweepOption, "1:1:10", "--sweep: sweep freqMax 1 Hz must be above freqMin 1 Hz"},
        {applySweepOption, "1M:1:10", "--sweep: sweep freqMax 1 Hz must be above freqMin 1M Hz"},
        {applySweepOption, "0:10:5", "--sweep: sweep freqMin = 0 Hz must be positive; allowed 1f to 1P Hz"},
        {applySweepOption, "1:1.0000000000001:2000",
         "--sweep: sweep pointCount 2000 from 1 to 1.0000000000001 Hz cannot advance; use fewer points or a wider range"},
        {applyScenarioText, "{", "--scenario \"a.json\": scenario: file is cut short at byte ..."},
        {applyScenarioText, R"({"format": "morvant-scenario", "version": 1, "Cc": 0})",
         "--scenario \"a.json\": scenario: couplingCapacitance (Cc) = 0 must be positive; allowed 1f to 1P F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(quoteUntrusted(c.value));
        // Starting from the changed circuit, not the design, makes any partial change by a refused
        // option visible.
        Circuit circuit = changedCircuit();
        std::string error;
        EXPECT_FALSE(c.apply(c.value, circuit, error));
        EXPECT_EQ(circuit, changedCircuit());
        std::string expected = c.message;
        // For "--set: unknown name \"cc\"; allowed ...", only the first size - 3 characters are
        // compared, leaving the rest of the line free.
        if (expected.size() > 3 && expected.compare(expected.size() - 3, 3, "...") == 0) {
            EXPECT_EQ(error.substr(0, expected.size() - 3), expected.substr(0, expected.size() - 3));
        } else {
            EXPECT_EQ(error, expected);
        }
        // No control character may appear in an option's error, even when the value held an escape
        // sequence or an invalid byte.
        for (char ch : error) EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << error;
    }
}

// A decade step moves the constant's decimal digits: the value a step lands on
// is the double of the decimal written by hand, and a step back gives the
// value it started from, bit for bit (where multiplying by 10 and 0.1 does not).
TEST(FieldEntry, DecadeStepsMoveTheDecimalDigits) {
    struct Case {
        const char* key;
        // up and down are the decimals with the digits shifted one place, each written as its own
        // literal.
        double value, up, down;  // the value, and the decimals one decade up and down
    };
    // The last rows show the ends: 1e15 steps to 1e16 beyond the 1P bound, and the smallest
    // subnormal steps down to 0.
    const Case cases[] = {
        {"transconductance", 0.01, 0.1, 0.001},                  // 0.01 * 10 * 0.1 is 0.010000000000000002
        {"gateSourceCapacitance", 4.7e-12, 4.7e-11, 4.7e-13},    // 4.7e-12 * 10 * 0.1 is 4.7000000000000006e-12
        {"Cc", 1.23456789012345e-9, 1.23456789012345e-8, 1.23456789012345e-10},
        {"RD", 3.3e3, 3.3e4, 330.0},
        {"gateResistor", 1e15, 1e16, 1e14},                       // past 1P: left for the check to refuse
        {"drainSourceCapacitance", 1e-15, 1e-14, 1e-16},
        {"drainResistance", 5e-324, 5e-323, 0.0},                 // the smallest double: a tenth of it is 0
    };
    // Exactly two decade steps are offered, one down and one up, in that order.
    ASSERT_EQ(kDecadeSteps.size(), 2u);
    EXPECT_EQ(kDecadeSteps[0].decades, -1);
    EXPECT_EQ(kDecadeSteps[1].decades, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const AmplifierField* field = findAmplifierField(c.key);
        ASSERT_NE(field, nullptr);
        // Starts from the design so the final curves check shows that stepping one constant leaves
        // the curves alone.
        Circuit circuit = designCircuit();
        circuit.amplifier.*field->member = c.value;
        // Up one decade, back, then down one, so the middle step also proves that up and down
        // return the start value bit for bit.
        ASSERT_TRUE(stepAmplifierField(circuit, c.key, 1));
        EXPECT_EQ(circuit.amplifier.*field->member, c.up);
        ASSERT_TRUE(stepAmplifierField(circuit, c.key, -1));
        EXPECT_EQ(circuit.amplifier.*field->member, c.value);
        ASSERT_TRUE(stepAmplifierField(circuit, c.key, -1));
        EXPECT_EQ(circuit.amplifier.*field->member, c.down);
        EXPECT_EQ(circuit.curves, designCircuit().curves);
    }
    Circuit circuit = designCircuit();
    // Stepping only takes amplifier keys; feedback, sweep and axes keys, the wrong-case "gM" and
    // the empty key are refused.
    for (const char* key : {"feedback[1]", "sweep.freqMin", "axes.gainMax", "gM", ""}) {
        EXPECT_FALSE(stepAmplifierField(circuit, key, 1)) << key;
    }
    // Refused steps change nothing in the circuit.
    EXPECT_EQ(circuit, designCircuit());
    // Beyond the doubles: infinity, which the checks refuse.
    circuit.amplifier.couplingCapacitance = 1e308;
    ASSERT_TRUE(stepAmplifierField(circuit, "Cc", 1));
    EXPECT_EQ(circuit.amplifier.couplingCapacitance, std::numeric_limits<double>::infinity());
    EXPECT_FALSE(checkCircuit(circuit).empty());
}

}  // namespace
}  // namespace morvant
