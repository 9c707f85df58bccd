// Measurement files as people have them, and the comparison with the model.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <complex>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "axes/NumberFormat.h"
#include "measurement/Comparison.h"
#include "measurement/MeasurementFile.h"
#include "model/Circuit.h"
#include "curves/Response.h"
#include "io/UntrustedText.h"
#include "shell/QtFiles.h"
#include "text/DoubleChars.h"

namespace morvant {

// gtest finds this printer through argument-dependent lookup in the type's own namespace, so it
// sits in morvant and not in the unnamed namespace. A failing comparison of points then shows the
// line, frequency, gain and phase instead of raw bytes.
void PrintTo(const MeasuredPoint& p, std::ostream* os) {
    *os << "{line " << p.line << ", " << p.frequencyHz << " Hz, " << p.gainDb << " dB, ";
    // An absent phase prints as "no phase", so a point that wrongly gained or lost its phase is
    // visible in the failure text.
    if (p.phaseDeg)
        *os << *p.phaseDeg << " deg}";
    else
        *os << "no phase}";
}

// The fault prints as its integer value, because no name printer for LineFault is used here.
void PrintTo(const SkippedLine& s, std::ostream* os) { *os << "{line " << s.line << ", fault " << static_cast<int>(s.fault) << "}"; }

namespace {

// Every test reads with this one default range. KeepsAndReportsPointsOutsideTheSweep depends on
// its ends: 0.1 Hz and 10 MHz count as inside, while 0.05 Hz and 10.5 MHz count as outside.
const SweepRange kSweep;  // 0.1 Hz to 10 MHz
// An empty phase usable in constant expressions; it fills the phase of an expected ShiftedPhase
// for a point that has none.
constexpr std::optional<double> kNoPhase;

// Fields go in aggregate order: line, frequency, gain, phase. The phase defaults to absent, so a
// two-column row is written pt(line, hz, db).
MeasuredPoint pt(int line, double hz, double db, std::optional<double> deg = std::nullopt) { return {line, hz, db, deg}; }

// Holds one input file and everything the reader should make of it: the points, the skipped lines
// and the detected format.
struct ShapeCase {
    const char* name;
    // A std::string, so byte-order marks, control bytes and non-UTF-8 bytes travel unchanged to
    // readMeasurement.
    std::string bytes;
    std::vector<MeasuredPoint> points;
    // At most kReportedLines entries. In broken_lines eight lines are skipped but only five are
    // listed.
    std::vector<SkippedLine> skipped;  // the reported ones
    // The total of skipped lines, counting those beyond the reported list; it is 8 for
    // broken_lines.
    int skippedCount;
    // The separator the reader settled on, whether from an Excel "sep=" line, from a count, or as
    // blanks.
    Separator separator;
    // True when commas are read as decimal marks, as in "20,5" in the semicolon and tab files. It
    // is false in any file whose decimal points rule such commas out.
    bool decimalComma;
    int headerLine;
};

// The shapes lab files come in. Expected values are literals: the compiler's
// correctly rounded reading of the same decimal text.
const ShapeCase kShapes[] = {
    {"comma_no_header", "1000,20.5,-45\n2000,19.8,-60\n",
     {pt(1, 1000, 20.5, -45), pt(2, 2000, 19.8, -60)}, {}, 0, Separator::Comma, false, 0},
    {"comma_blanks_after_separator_and_two_columns", "1000, 20.5\n2000 , 19.75 \n",
     {pt(1, 1000, 20.5), pt(2, 2000, 19.75)}, {}, 0, Separator::Comma, false, 0},
    {"semicolon_decimal_comma", "1000;20,5;-45,5\n2,5k;19,8\n3000;19.5;-50\n",
     {pt(1, 1000, 20.5, -45.5), pt(2, 2500, 19.8), pt(3, 3000, 19.5, -50)}, {}, 0, Separator::Semicolon, true, 0},
    {"tab_decimal_comma", "1000\t20,5\t-45\n2000\t19,8\t-60,25\n",
     {pt(1, 1000, 20.5, -45), pt(2, 2000, 19.8, -60.25)}, {}, 0, Separator::Tab, true, 0},
    // With decimal points elsewhere in the file "1,5" may be a thousands group: not read.
    {"tab_decimal_point_makes_commas_unreadable", "1000\t20.5\t-45\n2000\t1,5\t-3\n",
     {pt(1, 1000, 20.5, -45)}, {{2, LineFault::GainUnreadable}}, 1, Separator::Tab, false, 0},
    {"tab_file_with_a_line_aligned_by_blanks", "1000\t20.5\n  2000   19.5  \n3000 \t 18\n",
     {pt(1, 1000, 20.5), pt(2, 2000, 19.5), pt(3, 3000, 18)}, {}, 0, Separator::Tab, false, 0},
    {"blanks", "  1000   20.5  -45\n2000 19.8\n",
     {pt(1, 1000, 20.5, -45), pt(2, 2000, 19.8)}, {}, 0, Separator::Blanks, false, 0},
    {"english_header_with_units", "Frequency [Hz],Gain [dB],Phase [deg]\n1k,20,-45\n",
     {pt(2, 1000, 20, -45)}, {}, 0, Separator::Comma, false, 1},
    {"header_reorders_and_scales_columns", "gain (dB); phase (\xC2\xB0); freq (kHz)\n20;-45;1,5\n",
     {pt(2, 1500, 20, -45)}, {}, 0, Separator::Semicolon, true, 1},
    {"japanese_header_tab", "\xE5\x91\xA8\xE6\xB3\xA2\xE6\x95\xB0 [Hz]\t\xE5\x88\xA9\xE5\xBE\x97 [dB]\t\xE4\xBD\x8D\xE7\x9B\xB8 [\xE5\xBA\xA6]\n100\t20\t-10\n",
     {pt(2, 100, 20, -10)}, {}, 0, Separator::Tab, true, 1},  // 周波数 [Hz] 利得 [dB] 位相 [度]
    {"japanese_gain_and_unit_after_slash", "f / kHz, \xE3\x82\xB2\xE3\x82\xA4\xE3\x83\xB3 / dB\n2.2, 19\n",
     {pt(2, 2200, 19)}, {}, 0, Separator::Comma, false, 1},  // ゲイン
    {"blank_separated_header_with_units", "Frequency [Hz]  Gain [dB]  Phase [deg]\n1000 20 -45\n",
     {pt(2, 1000, 20, -45)}, {}, 0, Separator::Blanks, false, 1},
    {"header_with_extra_columns", "No.,Freq,Vin [V],Vout [V],dB,phase\n1,1000,0.1,1.0,20,-45\n",
     {pt(2, 1000, 20, -45)}, {}, 0, Separator::Comma, false, 1},
    {"quoted_fields", "\"Frequency\",\"Gain\"\n\"1000\",\"20.5\"\n",
     {pt(2, 1000, 20.5)}, {}, 0, Separator::Comma, false, 1},
    {"crlf_and_byte_order_mark", "\xEF\xBB\xBF" "1000,20\r\n2000,19\r\n",
     {pt(1, 1000, 20), pt(2, 2000, 19)}, {}, 0, Separator::Comma, false, 0},
    {"lone_cr_line_ends", "1000,20\r2000,19\r",
     {pt(1, 1000, 20), pt(2, 2000, 19)}, {}, 0, Separator::Comma, false, 0},
    {"comments_and_blank_lines", "# measured 12 Dec, lab 3\n\n1000,20 # first\n   \n\t# probe x10\n2000,19\n",
     {pt(3, 1000, 20), pt(6, 2000, 19)}, {}, 0, Separator::Comma, false, 0},
    {"si_prefixes_as_the_program_writes_them", "100m 1\n1k 2\n2.2M 3\n1u 4\n3.3n 5\n10G 6\n1.5f 7\n2p 8\n1T 9\n1P 10\n",
     {pt(1, 0.1, 1), pt(2, 1000, 2), pt(3, 2.2e6, 3), pt(4, 1e-6, 4), pt(5, 3.3e-9, 5), pt(6, 1e10, 6), pt(7, 1.5e-15, 7),
      pt(8, 2e-12, 8), pt(9, 1e12, 9), pt(10, 1e15, 10)},
     {}, 0, Separator::Blanks, false, 0},
    {"units_inside_fields", "1 kHz, 20 dB, -45 \xC2\xB0\n2.2MHz,19.5dB,-90deg\n47 Hz,1,2\n1K,3\n4.7\xC2\xB5,5\n",
     {pt(1, 1000, 20, -45), pt(2, 2.2e6, 19.5, -90), pt(3, 47, 1, 2), pt(4, 1000, 3), pt(5, 4.7e-6, 5)},
     {}, 0, Separator::Comma, false, 0},
    // The number entry's spellings: SPICE's meg, K for kilo; gain and phase take no prefix.
    {"spellings_of_the_number_entry", "1meg,1\n10K Hz,2\n1000,20k\n1000,5,-45 DEG\n2000,3,1k\n",
     {pt(1, 1e6, 1), pt(2, 1e4, 2), pt(4, 1000, 5, -45)},
     {{3, LineFault::GainUnreadable}, {5, LineFault::PhaseUnreadable}}, 2, Separator::Comma, false, 0},
    {"signs_and_exponents", "+1e3,+20\n1.5E+3,-0.5\n.5e4,1e-1\n2e3,\xE2\x88\x92" "3,\xEF\xBC\x8D" "45\n",
     {pt(1, 1000, 20), pt(2, 1500, -0.5), pt(3, 5000, 0.1), pt(4, 2000, -3, -45)}, {}, 0, Separator::Comma, false, 0},
    {"trailing_separators_mean_no_phase", "1000;20;\n2000;19;;\n",
     {pt(1, 1000, 20), pt(2, 2000, 19)}, {}, 0, Separator::Semicolon, true, 0},
    {"phase_in_radians", "freq,gain,phase [rad]\n1000,20,-0.5\n",
     {pt(2, 1000, 20, -0.5 * 180.0 / 3.14159265358979323846)}, {}, 0, Separator::Comma, false, 1},
    // Lines 2 to 8 are broken in different ways; only the first five are listed.
    {"broken_lines", "1000,20\nabc,5\n2000,x\n-5,3\n3000\n4000,1,2,3\n5000,1,zz\n1e999,1\n0,1\n6000,2\n",
     {pt(1, 1000, 20), pt(10, 6000, 2)},
     {{2, LineFault::FrequencyUnreadable}, {3, LineFault::GainUnreadable}, {4, LineFault::FrequencyNotPositive},
      {5, LineFault::GainMissing}, {6, LineFault::TooManyFields}},
     8, Separator::Comma, false, 0},
    {"ambiguous_numbers_are_not_read", "1000,20\n1e3k,1\n1.000,5;2\n2000,,3\n3000,1..5\n",
     {pt(1, 1000, 20)},
     {{2, LineFault::FrequencyUnreadable}, {3, LineFault::GainUnreadable}, {4, LineFault::GainUnreadable},
      {5, LineFault::GainUnreadable}},
     4, Separator::Comma, false, 0},
    {"excel_separator_line", "sep=;\nFrequency;Gain\n1000;20,5\n",
     {pt(3, 1000, 20.5)}, {}, 0, Separator::Semicolon, true, 2},
    // Counted, semicolons would tie with commas and win.
    {"excel_separator_line_wins_over_the_count", "sep=,\n1000;20\n2000;19,5\n3000,18\n",
     {pt(4, 3000, 18)}, {{2, LineFault::NotDataOrHeader}, {3, LineFault::NotDataOrHeader}}, 2, Separator::Comma, false, 0},
    {"blank_separated_prefix_with_a_blank_is_not_read", "1000 20\n1 kHz 20\n",
     {pt(1, 1000, 20)}, {{2, LineFault::GainUnreadable}}, 1, Separator::Blanks, false, 0},
    {"title_line_before_the_points", "Bode plot of amplifier 3\n1000,20\n2000,19\n",
     {pt(2, 1000, 20), pt(3, 2000, 19)}, {{1, LineFault::NotDataOrHeader}}, 1, Separator::Comma, false, 0},
    // A gain in V/V is no gain in dB: the header is not used and the order is the default one.
    {"gain_column_not_in_db", "freq,gain [V/V]\n1000,10\n",
     {pt(2, 1000, 10)}, {{1, LineFault::NotDataOrHeader}}, 1, Separator::Comma, false, 0},
    {"second_header_after_points_is_a_broken_line", "f,gain\n1000,20\nf,gain\n2000,19\n",
     {pt(2, 1000, 20), pt(4, 2000, 19)}, {{3, LineFault::FrequencyUnreadable}}, 1, Separator::Comma, false, 1},
    // Japanese spreadsheets save CSV in Shift-JIS: 周波数,利得,位相 and a full-width minus (0x817C).
    {"shift_jis_header_and_minus", "\x8E\xFC\x94\x67\x90\x94,\x97\x98\x93\xBE,\x88\xCA\x91\x8A\n1000,20,\x81\x7C" "45\n",
     {pt(2, 1000, 20, -45)}, {}, 0, Separator::Comma, false, 1},
    // A header says which field is which; fields past its columns are nobody's.
    {"more_fields_than_the_header_names",
     "frequency,gain,phase\n1000,20,5,-90,5\n2000,19,-80\n3000,18,-85,\n",
     {pt(3, 2000, 19, -80), pt(4, 3000, 18, -85)}, {{2, LineFault::MoreFieldsThanHeader}}, 1, Separator::Comma, false, 1},
    {"third_field_after_a_two_column_header", "frequency,gain\n1000,20,5\n2000,19\n",
     {pt(3, 2000, 19)}, {{2, LineFault::MoreFieldsThanHeader}}, 1, Separator::Comma, false, 1},
    {"stray_control_character_and_dos_end_of_file", "1000,20\n2000,1\x07" "9\n3000,18\n4000,17\n5000,16\n6000,15\n7000,14\n8000,13\n9000,12\n10000,11\n11000,10\n12000,9\n\x1A",
     {pt(1, 1000, 20), pt(3, 3000, 18), pt(4, 4000, 17), pt(5, 5000, 16), pt(6, 6000, 15), pt(7, 7000, 14), pt(8, 8000, 13),
      pt(9, 9000, 12), pt(10, 10000, 11), pt(11, 11000, 10), pt(12, 12000, 9)},
     {{2, LineFault::GainUnreadable}}, 1, Separator::Comma, false, 0},
};

// Each case from kShapes goes through readMeasurement with the same sweep. Point fields are
// compared one by one, and the report fields are compared as wholes.
TEST(MeasurementReader, ReadsRealWorldShapes) {
    for (const ShapeCase& c : kShapes) {
        // The case name is attached to every failure raised inside this iteration.
        SCOPED_TRACE(c.name);
        const MeasurementFile f = readMeasurement(c.bytes, kSweep);
        // The English message is printed if a file meant to be read was refused, so the reason for
        // the refusal appears in the failure.
        ASSERT_TRUE(f.ok()) << f.message.english;
        // A successful read carries no message in the Japanese field.
        EXPECT_TRUE(f.message.japanese.empty());
        // This is an ASSERT so that the loop below never indexes past the end of f.points.
        ASSERT_EQ(f.points.size(), c.points.size());
        // EXPECT_DOUBLE_EQ allows four units in the last place. That lets the radian case pass,
        // where the expected phase is computed as -0.5 * 180 / pi rather than written as a
        // literal.
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(f.points[i].line, c.points[i].line);
            EXPECT_DOUBLE_EQ(f.points[i].frequencyHz, c.points[i].frequencyHz);
            EXPECT_DOUBLE_EQ(f.points[i].gainDb, c.points[i].gainDb);
            // Presence must match before the values are compared. A phase invented from a trailing
            // separator, or one that was lost, fails here rather than being skipped over.
            ASSERT_EQ(f.points[i].phaseDeg.has_value(), c.points[i].phaseDeg.has_value());
            if (c.points[i].phaseDeg) {
                EXPECT_DOUBLE_EQ(*f.points[i].phaseDeg, *c.points[i].phaseDeg);
            }
        }
        // The skipped lists are compared as whole vectors, so the order, the line numbers and the
        // fault kinds must all match. The PrintTo above formats any difference.
        EXPECT_EQ(f.report.skipped, c.skipped);
        EXPECT_EQ(f.report.skippedCount, c.skippedCount);
        EXPECT_EQ(f.report.separator, c.separator);
        EXPECT_EQ(f.report.decimalComma, c.decimalComma);
        EXPECT_EQ(f.report.headerLine, c.headerLine);
        // No case holds more points than the limit, so nothing may be dropped.
        EXPECT_EQ(f.report.droppedCount, 0);
    }
}

// A prefix is read as the exponent it stands for, not as a product: "2.2M" is the
// double nearest 2.2e6, and every letter means what the axes write with it.
TEST(MeasurementReader, PrefixesAreExactAndAgreeWithTheAxes) {
    // Covers the ten prefix letters from femto to peta, each placed after the same mantissa 2.2.
    for (const char letter : std::string_view("fpnumkMGTP")) {
        SCOPED_TRACE(letter);
        // For 'M' this gives the file "2.2M,1\n".
        const std::string text = std::string("2.2") + letter + ",1\n";
        const MeasurementFile f = readMeasurement(text, kSweep);
        ASSERT_TRUE(f.ok());
        // The exponent comes from the axes' own prefixMultiplier. For example, 'M' gives 1e6,
        // log10 gives 6, and 'f' gives -15; lround turns a log10 that is not exactly an integer
        // into the intended whole number.
        const int exponent = static_cast<int>(std::lround(std::log10(prefixMultiplier(letter))));
        // This spells the same value without a prefix; for 'M' it is "2.2e6".
        const std::string plain = "2.2e" + std::to_string(exponent);
        double expected = 0.0;
        fromChars(plain.data(), plain.data() + plain.size(), expected);
        // The comparison is exact, not within ULPs. Any result other than the double that
        // fromChars reads from "2.2e<n>" fails.
        EXPECT_EQ(f.points[0].frequencyHz, expected);
    }
}

// Pairs a byte string with the kind of refusal readMeasurement must give for it.
struct RefusalCase {
    const char* name;
    std::string bytes;
    MeasurementRefusal refusal;
};

// The length 17 is passed explicitly. The literal holds an embedded '\0' after "2000,19", and
// without the length the string would end there.
std::string withNul() { return std::string("1000,20\n2000,19\0\n", 17); }

TEST(MeasurementReader, RefusesWhatIsNoMeasurement) {
    // The cases separate the kinds of refusal. Empty is for files with nothing but blanks, line
    // ends or a BOM. NoUsablePoint is for text that has comments, a header or prose but no point.
    // The too_large case is one byte over the limit and made of newlines only, so the size refusal
    // must win over Empty.
    const RefusalCase cases[] = {
        {"empty", "", MeasurementRefusal::Empty},
        {"only_blank_lines", "\n  \r\n\t\n", MeasurementRefusal::Empty},
        {"only_byte_order_mark", "\xEF\xBB\xBF", MeasurementRefusal::Empty},
        {"only_comments", "# frequency, gain\n# nothing measured yet\n", MeasurementRefusal::NoUsablePoint},
        {"only_header", "Frequency [Hz], Gain [dB]\n", MeasurementRefusal::NoUsablePoint},
        {"no_line_readable", "hello world\nthis is a letter\n", MeasurementRefusal::NoUsablePoint},
        {"png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), MeasurementRefusal::NotText},
        {"nul_in_the_middle", withNul(), MeasurementRefusal::NotText},
        {"utf16_with_byte_order_mark", std::string("\xFF\xFE" "1\0" "0\0", 6), MeasurementRefusal::NotText},
        // Bytes 0x80, 0xA0 and 0xFF, and a lead byte before a blank, are neither UTF-8 nor Shift-JIS.
        {"neither_utf8_nor_shift_jis_80", "freq,gain\n1000,20\x80\n", MeasurementRefusal::NotText},
        {"neither_utf8_nor_shift_jis_a0_ff", "1000,20\xA0\n2000,\xFF\n", MeasurementRefusal::NotText},
        {"neither_utf8_nor_shift_jis_lone_lead_byte", "\x8E\xFC\x94\x67\x81 ,gain\n1000,20\n", MeasurementRefusal::NotText},
        {"shift_jis_after_a_utf8_byte_order_mark", "\xEF\xBB\xBF\x97\x98\x93\xBE\n1000,20\n", MeasurementRefusal::NotText},
        {"invalid_utf8_after_bom", "\xEF\xBB\xBF" "1000,20\n\xC3\x28\n", MeasurementRefusal::NotText},
        {"mostly_control_characters", "1000,20\n\x01\x02\x03\x04\x05\x06\x07\x08\n", MeasurementRefusal::NotText},
        {"too_large", std::string(kMaxMeasurementFileBytes + 1, '\n'), MeasurementRefusal::TooLarge},
    };
    // Beyond the refusal kind, each case checks the same shape of result: no points, and a message
    // in both languages.
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MeasurementFile f = readMeasurement(c.bytes, kSweep);
        EXPECT_EQ(f.refusal, c.refusal);
        EXPECT_FALSE(f.ok());
        EXPECT_TRUE(f.points.empty());
        // Every refusal must explain itself in both languages.
        EXPECT_FALSE(f.message.japanese.empty());
        EXPECT_FALSE(f.message.english.empty());
        // The English message must fit on one line, with no '\n' in it.
        EXPECT_EQ(f.message.english.find('\n'), std::string::npos);
    }
}

// After a byte-order mark the bytes must be well-formed UTF-8 (RFC 3629):
// each sequence below, in a comment line, is read or refuses the file whole.
TEST(MeasurementReader, ByteOrderMarkPromisesWellFormedUtf8) {
    // Each entry is a byte sequence and whether RFC 3629 accepts it. The boundary cases come in
    // pairs, such as the last code point and the one past it.
    const struct {
        const char* bytes;
        bool wellFormed;
    } cases[] = {
        {"\xE3\x81\x82", true},           // あ
        {"\xC2\xB5", true},                // µ, the smallest two-byte lead
        {"\xF0\x9F\x98\x80", true},        // four bytes
        {"\xF4\x8F\xBF\xBF", true},        // U+10FFFF, the last code point
        {"\xEE\x80\x80", true},            // U+E000, just past the surrogates
        {"\xC0\xAF", false},               // '/' in two bytes (overlong)
        {"\xE0\x80\xAF", false},           // '/' in three bytes (overlong)
        {"\xF0\x8F\xBF\xBF", false},       // U+FFFF in four bytes (overlong)
        {"\xED\xA0\x80", false},           // U+D800, a surrogate
        {"\xF4\x90\x80\x80", false},       // U+110000, past the last code point
        {"\xF5\x80\x80\x80", false},       // a lead byte no sequence starts with
        {"\x80", false},                   // a continuation byte alone
        {"\xE3\x81", false},               // cut short
    };
    // Every sequence is tested in the same surrounding file, so only the sequence itself decides
    // the outcome.
    for (const auto& c : cases) {
        // The trace shows the bytes through quoteUntrusted rather than streaming them raw into the
        // test output.
        SCOPED_TRACE(quoteUntrusted(c.bytes));
        // The bytes sit in a "# " comment after a UTF-8 BOM, followed by one valid point. Only the
        // decoding check can refuse this file, and a well-formed sequence leaves one readable
        // point.
        const MeasurementFile f = readMeasurement(std::string("\xEF\xBB\xBF# ") + c.bytes + "\n1000,20\n", kSweep);
        EXPECT_EQ(f.ok(), c.wellFormed);
        if (!c.wellFormed) {
            // Ill-formed UTF-8 refuses the whole file as NotText; the reader does not skip just
            // the line.
            EXPECT_EQ(f.refusal, MeasurementRefusal::NotText);
        }
    }
}

TEST(MeasurementReader, RefusalWithoutPointsNamesTheFirstBadLine) {
    const MeasurementFile f = readMeasurement("# header follows\nfreq;gain\n1000;abc\n", kSweep);
    EXPECT_EQ(f.refusal, MeasurementRefusal::NoUsablePoint);
    EXPECT_NE(f.message.japanese.find("3 行目: 利得が数値ではありません"), std::string::npos) << f.message.japanese;
    EXPECT_NE(f.message.english.find("line 3: gain is not a number"), std::string::npos) << f.message.english;
}

// Builds count data lines whose frequencies run from firstHz upward in steps of 1, each with gain
// 1.25 and phase -45.5. For example, pointLines(2, 1) gives "1,1.25,-45.5\n2,1.25,-45.5\n".
std::string pointLines(int count, int firstHz) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::to_string(firstHz + i) + ",1.25,-45.5\n";
    return text;
}

TEST(MeasurementReader, KeepsTheFirstTenThousandPointsOfAHugeFile) {
    const std::string text = "Frequency [Hz],Gain [dB],Phase [deg]\n" + pointLines(12000, 1);
    const MeasurementFile f = readMeasurement(text, kSweep);
    ASSERT_TRUE(f.ok());
    ASSERT_EQ(f.points.size(), kMaxMeasurementPoints);
    EXPECT_EQ(f.points.back(), pt(10001, 10000, 1.25, -45.5));
    EXPECT_EQ(f.report.droppedCount, 2000);
    EXPECT_EQ(f.report.firstDroppedLine, 10002);
    // The Japanese notice must name the first dropped line, and the English notice line must name
    // both the count and that line.
    EXPECT_NE(measurementNotice(f.report).find("10002 行目から"), std::string::npos);
    EXPECT_NE(measurementNoticeLine(f.report).find("2000 point(s) past the 10000-point limit dropped (from line 10002)"),
              std::string::npos);
}

// The two points outside the sweep are still kept, all five of them. They are only reported, by
// line number and by count.
TEST(MeasurementReader, KeepsAndReportsPointsOutsideTheSweep) {
    const MeasurementFile f = readMeasurement("0.05,1\n0.1,2\n1k,3\n10M,4\n10.5M,5\n", kSweep);
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(f.points.size(), 5u);
    EXPECT_EQ(f.report.outsideSweep, (std::vector<int>{1, 5}));
    EXPECT_EQ(f.report.outsideSweepCount, 2);
    // The English notice names the count and then each line, in file order.
    EXPECT_EQ(measurementNoticeLine(f.report), "measurement file: 2 point(s) outside the sweep (line 1, 5)");
}

// A file without faults produces empty notices in both languages, so a caller can test for the
// empty string.
TEST(MeasurementReader, NoticesListTheFirstLinesAndCountTheRest) {
    const MeasurementFile clean = readMeasurement("1000,20\n", kSweep);
    EXPECT_EQ(measurementNotice(clean.report), "");
    EXPECT_EQ(measurementNoticeLine(clean.report), "");

    const MeasurementFile f = readMeasurement("1000,20\nx,1\ny,1\nz,1\nu,1\nv,1\nw,1\n", kSweep);
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(f.report.skippedCount, 6);
    // The count reaches 6 while the list stops at kReportedLines. The notices below list those
    // lines and then end with "ほか" or "...".
    EXPECT_EQ(f.report.skipped.size(), kReportedLines);
    EXPECT_EQ(measurementNotice(f.report),
              "読めない行が 6 行あり、使いませんでした（2 行目: 周波数が数値ではありません、3 行目: 周波数が数値ではありません、"
              "4 行目: 周波数が数値ではありません、5 行目: 周波数が数値ではありません、6 行目: 周波数が数値ではありません ほか）。");
    EXPECT_EQ(measurementNoticeLine(f.report),
              "measurement file: 6 line(s) not read (line 2: frequency is not a number, line 3: frequency is not a number, "
              "line 4: frequency is not a number, line 5: frequency is not a number, line 6: frequency is not a number, ...)");
}

// Exercises loadMeasurementFile against real files in a temporary directory. It covers a readable
// file, a missing file, a folder and an oversized file.
TEST(MeasurementReader, LoadsFromAPathAndRefusesWhatItCannotOpenOrIsTooLarge) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file name is not ASCII, so the path passes through nativeName and must still open.
    const QString good = dir.filePath("測定.csv");
    {
        QFile file(good);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Frequency [Hz];Gain [dB]\n1k;20,5\n");
    }
    const MeasurementFile f = loadMeasurementFile(nativeName(good), kSweep);
    ASSERT_TRUE(f.ok()) << f.message.english;
    EXPECT_EQ(f.points, (std::vector<MeasuredPoint>{pt(2, 1000, 20.5)}));

    EXPECT_EQ(loadMeasurementFile(nativeName(dir.filePath("missing.csv")), kSweep).refusal, MeasurementRefusal::CannotOpen);
    // Opening a directory as a measurement file is refused with the same CannotOpen as a missing
    // path.
    EXPECT_EQ(loadMeasurementFile(nativeName(dir.path()), kSweep).refusal, MeasurementRefusal::CannotOpen);  // a folder

    const QString huge = dir.filePath("huge.csv");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // resize makes the file four times the byte limit without writing any content. The loader
        // must refuse it as TooLarge and return no points.
        ASSERT_TRUE(file.resize(static_cast<qint64>(kMaxMeasurementFileBytes) * 4));
    }
    const MeasurementFile big = loadMeasurementFile(nativeName(huge), kSweep);
    EXPECT_EQ(big.refusal, MeasurementRefusal::TooLarge);
    EXPECT_TRUE(big.points.empty());
}

// ---- The comparison ---------------------------------------------------------

using testing::referenceGain;

// Ten frequencies from the sweep's lower end to its upper end, shared by the comparison tests.
// Each test numbers its points 1 to 10 in this order.
const double kFrequencies[] = {0.1, 3.3, 100.0, 1591.5, 2.2e4, 1e5, 4.7e5, 1e6, 3.3e6, 1e7};

// compareWithModel must agree with testing::referenceGain, a separate closed form. The check runs
// for open loop (beta 0), full feedback (beta 1) and two partial ratios. Every measured gain is 0
// dB with no phase, so each gain difference is just the negated model gain.
TEST(MeasurementComparison, ModelValuesAgreeWithAnIndependentClosedForm) {
    // Two amplifier values are changed, so the agreement is also checked away from the design
    // circuit.
    Circuit changed;
    changed.amplifier.gateDrainCapacitance = 6e-12;
    changed.amplifier.drainResistor = 4700.0;
    struct Case {
        const char* name;
        Circuit circuit;
        double beta;
    };
    const Case cases[] = {{"design_1_percent", designCircuit(), 0.01}, {"design_open_loop", designCircuit(), 0.0},
                          {"design_100_percent", designCircuit(), 1.0}, {"changed_3_percent", changed, 0.03}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<MeasuredPoint> points;
        for (double hz : kFrequencies) points.push_back(pt(static_cast<int>(points.size()) + 1, hz, 0.0));
        const Comparison cmp = compareWithModel(c.circuit, c.beta, points);
        ASSERT_EQ(cmp.rows.size(), points.size());
        // The ratio passed in is stored unchanged in the result.
        EXPECT_EQ(cmp.feedbackRatio, c.beta);
        for (const ComparisonRow& r : cmp.rows) {
            SCOPED_TRACE(r.frequencyHz);
            const std::complex<double> z = referenceGain(c.circuit.amplifier, c.beta, r.frequencyHz);
            // The model gain must be 20·log10|z| of the reference's complex gain, within 1e-9 dB.
            EXPECT_NEAR(r.modelGainDb, 20.0 * std::log10(std::abs(z)), 1e-9);
            EXPECT_NEAR(r.modelPhaseDeg, std::arg(z) * 180.0 / 3.1415927, 1e-9);
            // The difference is measured minus model. With the measured gain at 0, it must equal
            // the negated model gain exactly.
            EXPECT_EQ(r.gainDifferenceDb, -r.modelGainDb);
            EXPECT_FALSE(r.phaseDifferenceDeg.has_value());
        }
        // With no measured phases, the phase summary stays at zero count and zero maximum.
        EXPECT_EQ(cmp.summary.phasePointCount, 0);
        EXPECT_EQ(cmp.summary.maxAbsPhaseDifferenceDeg, 0.0);
    }
}

// The model's values are the curves' own, to the bit: what a drawing pass
// computes and converts at that frequency.
TEST(MeasurementComparison, ConversionIsTheCurvesOwn) {
    // Checks compareWithModel against the drawing path for four feedback ratios. Exact equality
    // means the comparison must compute the same doubles the curves do, not merely close ones.
    const Circuit circuit = designCircuit();
    for (double beta : {0.0, 0.01, 0.3, 1.0}) {
        std::vector<MeasuredPoint> points;
        for (double hz : kFrequencies) points.push_back(pt(static_cast<int>(points.size()) + 1, hz, 0.0, std::nullopt));
        const Comparison cmp = compareWithModel(circuit, beta, points);
        ASSERT_EQ(cmp.rows.size(), points.size());
        for (const ComparisonRow& mine : cmp.rows) {
            // This builds the curve object a drawing pass uses for this ratio. Its response at a
            // frequency, once passed through convertResponse, is the drawn gain and phase.
            const CurveResponse drawn{circuit.amplifier, deriveAmplifier(circuit.amplifier), beta};
            const GainPhase curve = convertResponse(drawn.at(mine.frequencyHz));
            EXPECT_EQ(mine.modelGainDb, curve.gainDb);
            EXPECT_EQ(mine.modelPhaseDeg, curve.phaseDeg);
        }
    }
}

// Builds ten points at kFrequencies. Each gain is the model's gain plus gainOffset, and each phase
// is the model's phase plus phaseOffset, or absent when phaseOffset is empty. With offsets 1.5 and
// 10, a point lies 1.5 dB and 10 degrees above the curve.
std::vector<MeasuredPoint> pointsOffTheModel(double beta, double gainOffset, std::optional<double> phaseOffset) {
    std::vector<MeasuredPoint> points;
    for (double hz : kFrequencies) {
        // The values come from closedLoopGain and convertResponse. The exact zeros in the next
        // test require compareWithModel to reach the same doubles.
        const GainPhase m = convertResponse(closedLoopGain(designCircuit(), beta, hz));
        std::optional<double> phase;
        if (phaseOffset) phase = m.phaseDeg + *phaseOffset;
        points.push_back(pt(static_cast<int>(points.size()) + 1, hz, m.gainDb + gainOffset, phase));
    }
    return points;
}

// Points placed exactly on the model must show a gain difference of exactly 0.0 and a phase
// difference of exactly 0.0, with no rounding residue.
TEST(MeasurementComparison, PointsOnTheModelDifferByNothing) {
    const Comparison cmp = compareWithModel(designCircuit(), 0.01, pointsOffTheModel(0.01, 0.0, 0.0));
    for (const ComparisonRow& r : cmp.rows) {
        EXPECT_EQ(r.gainDifferenceDb, 0.0);
        EXPECT_EQ(r.phaseDifferenceDeg, 0.0);
        // Matching phases need no whole-turn move of the model's phase.
        EXPECT_EQ(r.modelPhaseTurns, 0);
    }
    // All ten points carry a phase, so both counts are 10.
    EXPECT_EQ(cmp.summary.pointCount, 10);
    EXPECT_EQ(cmp.summary.phasePointCount, 10);
    EXPECT_EQ(cmp.summary.maxAbsGainDifferenceDb, 0.0);
    EXPECT_EQ(cmp.summary.rmsGainDifferenceDb, 0.0);
    EXPECT_EQ(cmp.summary.maxAbsPhaseDifferenceDeg, 0.0);
    EXPECT_EQ(cmp.summary.rmsPhaseDifferenceDeg, 0.0);
}

TEST(MeasurementComparison, AKnownOffsetComesBackAsThatOffset) {
    struct Case {
        const char* name;
        double gainOffset, phaseOffset;
    };
    // -355 degrees is +5 degrees a turn lower: the model's phase follows the file's turn.
    const Case cases[] = {{"above", 1.5, 10.0}, {"below", -0.75, -3.0}, {"a_turn_down", 0.0, -355.0}, {"a_turn_up", 0.0, 365.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The points are built and compared at the same ratio, 0.03, so the only difference is the
        // offset.
        const Comparison cmp = compareWithModel(designCircuit(), 0.03, pointsOffTheModel(0.03, c.gainOffset, c.phaseOffset));
        // std::remainder by 360 folds the offset into the range from -180 to 180. So -355 and 365
        // both become 5, while 10 and -3 stay as they are.
        const double wrapped = std::remainder(c.phaseOffset, 360.0);
        for (const ComparisonRow& r : cmp.rows) {
            SCOPED_TRACE(r.frequencyHz);
            // The tolerance of 1e-12 absorbs the rounding from adding the offset to the model
            // value and subtracting it again.
            EXPECT_NEAR(r.gainDifferenceDb, c.gainOffset, 1e-12);
            ASSERT_TRUE(r.phaseDifferenceDeg);
            EXPECT_NEAR(*r.phaseDifferenceDeg, wrapped, 1e-12);
            // The tolerance is zero: the row's difference is exactly measuredPhaseDeg minus the
            // row's modelPhaseDeg. In a_turn_down the measured phase is m - 355, so the stored
            // model phase must be m - 360, which leaves a difference of 5.
            EXPECT_NEAR(*r.measuredPhaseDeg - r.modelPhaseDeg, *r.phaseDifferenceDeg, 0.0);
        }
        // Every row has the same offset, so the largest difference and the RMS both equal its
        // absolute value.
        EXPECT_NEAR(cmp.summary.maxAbsGainDifferenceDb, std::fabs(c.gainOffset), 1e-12);
        EXPECT_NEAR(cmp.summary.rmsGainDifferenceDb, std::fabs(c.gainOffset), 1e-12);
        EXPECT_NEAR(cmp.summary.maxAbsPhaseDifferenceDeg, std::fabs(wrapped), 1e-12);
        EXPECT_NEAR(cmp.summary.rmsPhaseDifferenceDeg, std::fabs(wrapped), 1e-12);
    }
}

// Three points at 100 Hz, 10 kHz and 1 MHz are placed off the model by known gains of +1, -2 and
// +2 dB. Phase offsets of -4 and +3 degrees are given on the first and third points only. The
// largest gain difference is 2 and the RMS is sqrt(9/3). The phase figures use only the two points
// that have a phase: largest 4, RMS sqrt(25/2).
TEST(MeasurementComparison, LargestAndRmsOverMixedPointsPhaseOnlyWhereGiven) {
    const GainPhase a = convertResponse(closedLoopGain(designCircuit(), 0.1, 100.0));
    const GainPhase b = convertResponse(closedLoopGain(designCircuit(), 0.1, 1e4));
    const GainPhase c = convertResponse(closedLoopGain(designCircuit(), 0.1, 1e6));
    const std::vector<MeasuredPoint> points = {pt(1, 100.0, a.gainDb + 1.0, a.phaseDeg - 4.0), pt(2, 1e4, b.gainDb - 2.0),
                                               pt(3, 1e6, c.gainDb + 2.0, c.phaseDeg + 3.0)};
    const Comparison cmp = compareWithModel(designCircuit(), 0.1, points);
    EXPECT_EQ(cmp.summary.pointCount, 3);
    EXPECT_NEAR(cmp.summary.maxAbsGainDifferenceDb, 2.0, 1e-12);
    EXPECT_NEAR(cmp.summary.rmsGainDifferenceDb, std::sqrt((1.0 + 4.0 + 4.0) / 3.0), 1e-12);
    EXPECT_EQ(cmp.summary.phasePointCount, 2);
    EXPECT_NEAR(cmp.summary.maxAbsPhaseDifferenceDeg, 4.0, 1e-12);
    EXPECT_NEAR(cmp.summary.rmsPhaseDifferenceDeg, std::sqrt((16.0 + 9.0) / 2.0), 1e-12);
    // The middle row has no measured phase and no phase difference, but it still carries the
    // model's phase, equal to b.phaseDeg.
    EXPECT_FALSE(cmp.rows[1].measuredPhaseDeg);
    EXPECT_FALSE(cmp.rows[1].phaseDifferenceDeg);
    EXPECT_EQ(cmp.rows[1].modelPhaseDeg, b.phaseDeg);
}

// ---- Whole turns ------------------------------------------------------------------

TEST(MeasurementPhase, TurnsToTheNearestReference) {
    // Each case gives the whole number of turns k for which phase + 360·k lies nearest the
    // reference.
    struct Case {
        const char* name;
        double phase, reference;
        int turns;
    };
    // Worked values: 95 - 360 = -265 gives k = -1. For 10 against 190 the distance is exactly 180,
    // so k stays 0, but 190.5 gives 370 at a distance of 179.5 and k = 1. For 0 against -1000, k =
    // -3 reaches -1080 at a distance of 80. A NaN reference or a very distant one gives 0.
    const Case cases[] = {
        {"same", -45.0, -45.0, 0},
        {"within_half_a_turn", 170.0, -5.0, 0},
        {"exactly_half_a_turn_stays", 10.0, 190.0, 0},
        {"just_past_half_a_turn", 10.0, 190.5, 1},
        {"unwrapped_curve_below", 95.0, -265.0, -1},
        {"across_the_cut", 179.0, -181.0, -1},
        {"three_turns_down", 0.0, -1000.0, -3},
        // 360 and 720 are both 180 away from 540: the fewer turns.
        {"tie_between_turns", 0.0, 540.0, 1},
        {"nan_reference", 10.0, std::nan(""), 0},
        {"absurdly_far", 0.0, 1e300, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(turnsToNearest(c.phase, c.reference), c.turns);
    }
    // Whatever the reference, the moved phase is a whole number of turns away and within half a turn of it.
    for (double reference = -1500.0; reference <= 1500.0; reference += 7.3) {
        for (double phase = -180.0; phase <= 180.0; phase += 11.0) {
            const int k = turnsToNearest(phase, reference);
            EXPECT_LE(std::fabs(phase + 360.0 * k - reference), 180.0) << phase << " " << reference;
        }
    }
}

// shiftPhasesToReference pairs each point with the reference at the same index. It returns the
// phase, possibly moved by whole turns, together with the turn count.
TEST(MeasurementPhase, MeasuredPhasesMoveNextToThePlottedCurve) {
    const std::vector<MeasuredPoint> points = {
        pt(1, 10, 1, -170.0),  // next to -530 on an unwrapped curve: one turn down
        pt(2, 20, 1, 95.0),    // next to -265: one turn down
        pt(3, 30, 1),          // no phase
        pt(4, 40, 1, -200.0),  // outside +-180: unwrapped by whoever wrote the file, stays
        pt(5, 50, 1, -45.0),   // already next to its curve
        pt(6, 60, 1, 180.0),   // within the range written, moves
    };
    // One reference per point, in the same order as the points above.
    const std::vector<double> reference = {-530.0, -265.0, -300.0, -20.0, -40.0, -170.0};
    const ShiftedPhases s = shiftPhasesToReference(points, reference);
    // A point without a phase yields an empty phase and 0 turns. The -200 phase is left with 0
    // turns.
    const std::vector<ShiftedPhase> expected = {{-530.0, -1}, {95.0 - 360.0, -1}, {kNoPhase, 0},
                                                {-200.0, 0},          {-45.0, 0},          {-180.0, -1}};
    EXPECT_EQ(s.points, expected);
    // At least one point moved by a nonzero number of turns, so anyShifted is set.
    EXPECT_TRUE(s.anyShifted);

    // Points 3 to 5 are either phaseless or stay in place, so the flag stays false.
    const ShiftedPhases none = shiftPhasesToReference(std::span(points).subspan(2, 3), std::span(reference).subspan(2, 3));
    EXPECT_FALSE(none.anyShifted);
    // Fewer references than points: the rest stay as they are.
    const ShiftedPhases shortRef = shiftPhasesToReference(points, std::span(reference).first(1));
    // The second point has no reference, so it keeps 95 degrees and 0 turns.
    EXPECT_EQ(shortRef.points[1], (ShiftedPhase{95.0, 0}));
}

// ---- CSV -------------------------------------------------------------------------

// The readout's neighbour is nearest on the logarithmic axis the curves are
// drawn on: 400 Hz lies nearer 1 kHz than 100 Hz there, though not linearly.
TEST(MeasurementComparison, NearestPointOnTheLogarithmicAxis) {
    const std::vector<MeasuredPoint> points{{1, 100.0, 1.0, {}}, {2, 1000.0, 2.0, {}}, {3, 1.0e6, 3.0, {}}};
    struct Case {
        double hz;
        int line;  // 0: none
    };
    for (const Case c : {Case{400.0, 2}, Case{310.0, 1}, Case{1.0, 1}, Case{1.0e9, 3}, Case{31622.0, 2},
                         Case{31623.0, 3}, Case{0.0, 0}, Case{-5.0, 0}, Case{NAN, 0}, Case{INFINITY, 0}}) {
        const MeasuredPoint* nearest = nearestMeasuredPoint(points, c.hz);
        EXPECT_EQ(nearest != nullptr ? nearest->line : 0, c.line) << c.hz;
    }
    // An empty list of points has no nearest point.
    EXPECT_EQ(nearestMeasuredPoint({}, 1000.0), nullptr);
    // Equally near: the first in the file.
    const std::vector<MeasuredPoint> twice{{7, 500.0, 1.0, {}}, {8, 500.0, 2.0, {}}};
    EXPECT_EQ(nearestMeasuredPoint(twice, 600.0)->line, 7);
}

// Far beyond every sweep (1e300 Hz, 1e-200 Hz) the model's gain overflows to nan
// or inf: those points are left out and named; gains near 1e300 dB are finite
// and kept, and their squares must not make the RMS inf.
TEST(MeasurementComparison, PointsWithoutAFiniteModelValueAreLeftOutAndNamed) {
    const std::vector<MeasuredPoint> points = {pt(1, 1e300, 20, -90), pt(2, 1000.0, 1e300, -90), pt(3, 1e-200, 1),
                                               pt(4, 2000.0, -1e300)};
    const Comparison cmp = compareWithModel(designCircuit(), 0.01, points);
    // Only the comparable points become rows, and they keep their file order and line numbers.
    ASSERT_EQ(cmp.rows.size(), 2u);
    EXPECT_EQ(cmp.rows[0].line, 2);
    EXPECT_EQ(cmp.rows[1].line, 4);
    // Lines left out are listed in file order alongside their count.
    EXPECT_EQ(cmp.modelUndefinedLines, (std::vector<int>{1, 3}));
    EXPECT_EQ(cmp.modelUndefinedCount, 2);
    const ComparisonSummary& s = cmp.summary;
    EXPECT_EQ(s.pointCount, 2);
    EXPECT_EQ(s.maxAbsGainDifferenceDb, 1e300);  // a model gain of some tens of dB vanishes beside 1e300
    // Two differences of magnitude close to 1e300 give an RMS close to 1e300. It is checked as a
    // ratio, because a fixed absolute tolerance means nothing at that scale.
    EXPECT_NEAR(s.rmsGainDifferenceDb / 1e300, 1.0, 1e-12);
    EXPECT_EQ(s.phasePointCount, 1);
    EXPECT_TRUE(std::isfinite(s.maxAbsPhaseDifferenceDeg) && std::isfinite(s.rmsPhaseDifferenceDeg));
    const std::string csv = comparisonCsv(cmp);
    EXPECT_EQ(csv.find("nan"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("inf"), std::string::npos) << csv;
    // The header plus two rows gives three newlines. Left-out points write no row, and no field
    // may print as nan or inf.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);
    EXPECT_EQ(comparisonNoticeLine(cmp),
              "comparison: 2 point(s) not compared, the model has no finite value there (line 1, 3)");
    EXPECT_EQ(comparisonNotice(cmp), "モデルの値が求まらない周波数の点が 2 点あり、比べませんでした（1、3 行目）。");

    // A comparison with nothing left out yields empty notices in both languages.
    const Comparison clean = compareWithModel(designCircuit(), 0.01, std::vector<MeasuredPoint>{pt(1, 1000.0, 20)});
    EXPECT_EQ(comparisonNoticeLine(clean), "");
    EXPECT_EQ(comparisonNotice(clean), "");
}

// The panel's summary line, in either language, from the figures alone.
TEST(MeasurementComparison, SummaryReadsInBothLanguages) {
    // The Comparison is filled in by hand with no model run, so the text depends on these figures
    // alone.
    Comparison c;
    c.feedbackRatio = 0.1;
    c.summary = {.pointCount = 4, .maxAbsGainDifferenceDb = 1.234, .rmsGainDifferenceDb = 0.5,
                 .phasePointCount = 0, .maxAbsPhaseDifferenceDeg = 0.0, .rmsPhaseDifferenceDeg = 0.0};
    // The ratio 0.1 is written as 10.00 %, and gain figures get two decimals, so 1.234 becomes
    // 1.23. No phase part appears while phasePointCount is 0.
    EXPECT_EQ(comparisonSummaryText(c), "帰還率 10.00 %、4 点: 利得の差 最大 1.23 dB、RMS 0.50 dB");
    EXPECT_EQ(comparisonSummaryText(c, Language::English),
              "Feedback 10.00 %, 4 points: gain difference max 1.23 dB, RMS 0.50 dB");
    c.summary.phasePointCount = 2;
    // Phase figures get one decimal, so 12.25 is written 12.2 and 3.0 stays 3.0.
    c.summary.maxAbsPhaseDifferenceDeg = 12.25;
    c.summary.rmsPhaseDifferenceDeg = 3.0;
    c.modelUndefinedCount = 3;
    c.modelUndefinedLines = {7, 9};
    EXPECT_EQ(comparisonSummaryText(c),
              "帰還率 10.00 %、4 点: 利得の差 最大 1.23 dB、RMS 0.50 dB; 位相の差 最大 12.2 度、RMS 3.0 度\n"
              "モデルの値が求まらない周波数の点が 3 点あり、比べませんでした（7、9 行目 ほか）。");
    EXPECT_EQ(comparisonSummaryText(c, Language::English),
              "Feedback 10.00 %, 4 points: gain difference max 1.23 dB, RMS 0.50 dB; phase difference max 12.2 deg, "
              "RMS 3.0 deg\n3 point(s) at frequencies where the model has no value were not compared (line 7, 9 and "
              "more).");
}

TEST(MeasurementComparison, CsvHasOneRowPerPointWithSeventeenDigits) {
    const std::vector<MeasuredPoint> points = {pt(3, 1000.0, 20.1, -95.5), pt(4, 0.1, 0.3)};
    const Comparison cmp = compareWithModel(designCircuit(), 0.01, points);
    const std::string csv = comparisonCsv(cmp);

    std::string expected =
        "frequency_hz,measured_gain_db,model_gain_db,gain_difference_db,measured_phase_deg,model_phase_deg,phase_difference_deg\n";
    // Formats with %.17g, the form the CSV is expected to use for every number.
    auto g = [](double v) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.17g", v);  // the test runs in the C locale
        return std::string(buffer);
    };
    // Each expected row has seven columns. The measured phase and the phase difference are empty
    // fields when absent, while the model's phase is always written.
    for (const ComparisonRow& r : cmp.rows) {
        expected += g(r.frequencyHz) + "," + g(r.measuredGainDb) + "," + g(r.modelGainDb) + "," + g(r.gainDifferenceDb) + ",";
        expected += (r.measuredPhaseDeg ? g(*r.measuredPhaseDeg) : "") + "," + g(r.modelPhaseDeg) + ",";
        expected += (r.phaseDifferenceDeg ? g(*r.phaseDifferenceDeg) : "") + "\n";
    }
    EXPECT_EQ(csv, expected);
    // With seventeen significant digits, 20.1 is written as 20.100000000000001.
    EXPECT_NE(csv.find("\n1000,20.100000000000001,"), std::string::npos);
    EXPECT_NE(csv.find(",-95.5,"), std::string::npos);
    // The second row: no measured phase and no difference, the model's phase still written.
    const std::string last = csv.substr(csv.rfind('\n', csv.size() - 2) + 1);
    // rfind with position 0 only matches at the start, so this checks that the row begins with the
    // frequency and gain of the 0.1 Hz point.
    EXPECT_EQ(last.rfind("0.10000000000000001,0.29999999999999999,", 0), 0u) << last;
    EXPECT_EQ(last.substr(last.size() - 2), ",\n");
    EXPECT_NE(last.find(",,"), std::string::npos);

    // An empty comparison still produces the header line and nothing else.
    EXPECT_EQ(comparisonCsv(Comparison{}),
              "frequency_hz,measured_gain_db,model_gain_db,gain_difference_db,measured_phase_deg,model_phase_deg,phase_difference_deg\n");
}

// ---- The sample in docs/ ------------------------------------------------------------

TEST(MeasurementSample, ReadsCleanlyAndSitsNearTheOnePercentCurve) {
    // The sample file is found through the MORVANT_SOURCE_DIR path, so the test reads the copy in
    // the source tree.
    const MeasurementFile f = loadMeasurementFile(MORVANT_SOURCE_DIR "/docs/measurement-sample.csv", kSweep);
    ASSERT_TRUE(f.ok()) << f.message.english;
    // The sample has 30 points with a header, no skipped lines and none outside the sweep. Every
    // point has a phase within ±180 degrees, and the points run from 0.1 Hz to 10 MHz.
    EXPECT_EQ(f.points.size(), 30u);
    EXPECT_GT(f.report.headerLine, 0);
    EXPECT_EQ(f.report.skippedCount, 0);
    EXPECT_EQ(f.report.outsideSweepCount, 0);
    for (const MeasuredPoint& p : f.points) {
        ASSERT_TRUE(p.phaseDeg);
        EXPECT_LE(std::fabs(*p.phaseDeg), 180.0);
    }
    EXPECT_DOUBLE_EQ(f.points.front().frequencyHz, 0.1);
    EXPECT_DOUBLE_EQ(f.points.back().frequencyHz, 1e7);
    // Noise of 0.3 dB and 2 degrees and parts within 5 %: near the curve, not on it.
    const Comparison cmp = compareWithModel(designCircuit(), 0.01, f.points);
    // Against the 1 % feedback curve, the RMS gain difference must be above 0.05 dB, so the points
    // are not exactly on the curve, and below 1.5 dB. The RMS phase difference must stay under 10
    // degrees.
    EXPECT_GT(cmp.summary.rmsGainDifferenceDb, 0.05);
    EXPECT_LT(cmp.summary.rmsGainDifferenceDb, 1.5);
    EXPECT_LT(cmp.summary.rmsPhaseDifferenceDeg, 10.0);
}

}  // namespace
}  // namespace morvant
