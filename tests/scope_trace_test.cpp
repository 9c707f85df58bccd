// Oscilloscope CSV files as scopes and spreadsheets save them.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "measurement/ScopeSample.h"
#include "measurement/ScopeTrace.h"
#include "measurement/TraceComparison.h"
#include "model/Circuit.h"
#include "model/PoleZero.h"
#include "model/SquareWave.h"

namespace morvant {

void PrintTo(const ScopeSample& s, std::ostream* os) {
    *os << "{line " << s.line << ", " << s.timeS << " s, " << s.volts << " V}";
}

namespace {

struct TraceCase {
    const char* name;
    std::string bytes;
    std::vector<ScopeSample> samples;
    std::vector<ScopeSkippedLine> skipped;
    int settingsLines;
    Separator separator;
    bool decimalComma;
};

// Expected values are literals: the compiler's reading of the same decimal text.
const TraceCase kTraces[] = {
    {"settings_block_then_header_comma",
     "Model,DSO-X 2002A\nSample Interval,2.0e-06\nTrigger Point,0\nTime,CH1\n"
     "-1.0e-3,0.125\n-0.998e-3,0.25\n",
     {{5, -1.0e-3, 0.125}, {6, -0.998e-3, 0.25}}, {}, 4, Separator::Comma, false},
    {"semicolon_decimal_comma",
     "Zeit [s];Spannung [V]\n0,001;1,5\n0,002;\xE2\x88\x92" "0,25\n",
     {{2, 0.001, 1.5}, {3, 0.002, -0.25}}, {}, 1, Separator::Semicolon, true},
    {"tab_second_channel_ignored_and_prefixes",
     "time\tch1\tch2\n1m\t20m\t9\n2m\t-20m\tx\n",
     {{2, 1e-3, 20e-3}, {3, 2e-3, -20e-3}}, {}, 1, Separator::Tab, true},  // no decimal point anywhere: commas would be decimal
    {"blank_separated_crlf_with_comments",
     "# saved by hand\r\n0 0.5\r\n\r\n1e-4 0.75 # edge\r\n",
     {{2, 0.0, 0.5}, {4, 1e-4, 0.75}}, {}, 0, Separator::Blanks, false},
    {"lines_after_data_reported",
     "t,v\n0,1\n0,2\n1e-3,abc\n2e-3\nEnd of data\n3e-3,1e999\n4e-3,3\n",
     {{2, 0.0, 1.0}, {8, 4e-3, 3.0}},
     {{3, ScopeLineFault::TimeNotIncreasing},
      {4, ScopeLineFault::VoltageUnreadable},
      {5, ScopeLineFault::VoltageMissing},
      {6, ScopeLineFault::TimeUnreadable},
      {7, ScopeLineFault::NotFinite}},
     1, Separator::Comma, false},
};

class TraceShapes : public ::testing::TestWithParam<TraceCase> {};

TEST_P(TraceShapes, ReadsSamplesAndSettings) {
    const TraceCase& c = GetParam();
    const ScopeTrace t = readScopeTrace(c.bytes);
    ASSERT_TRUE(t.ok()) << t.message.english;
    EXPECT_EQ(t.samples, c.samples);
    EXPECT_EQ(t.report.skipped, c.skipped);
    EXPECT_EQ(t.report.skippedCount, static_cast<int>(c.skipped.size()));
    EXPECT_EQ(t.report.settingsLines, c.settingsLines);
    EXPECT_EQ(t.report.separator, c.separator);
    EXPECT_EQ(t.report.decimalComma, c.decimalComma);
    EXPECT_TRUE(t.message.english.empty() && t.message.japanese.empty());
    EXPECT_EQ(scopeNoticeLine(t.report).empty(), c.skipped.empty());
    EXPECT_EQ(scopeNotice(t.report).empty(), c.skipped.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, TraceShapes, ::testing::ValuesIn(kTraces),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    std::string bytes;
    MeasurementRefusal refusal;
    const char* englishPart;
};

const RefusalCase kRefusals[] = {
    {"empty", "", MeasurementRefusal::Empty, "empty"},
    {"only_blank_lines", " \r\n\n\t\n", MeasurementRefusal::Empty, "empty"},
    {"nul_bytes", std::string("0,1\n1,\0\n", 8), MeasurementRefusal::NotText, "not UTF-8"},
    {"only_settings", "Model,X\nRecord Length,2500\n", MeasurementRefusal::NoUsablePoint, "fewer than two"},
    {"one_sample", "t,v\n0,1\n", MeasurementRefusal::NoUsablePoint, "fewer than two"},
    {"one_sample_then_backwards", "t,v\n1,1\n0,2\n", MeasurementRefusal::NoUsablePoint,
     "line 3: time does not increase"},
    {"too_large", std::string(kMaxMeasurementFileBytes + 1, '1'), MeasurementRefusal::TooLarge, "too large"},
};

class TraceRefusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(TraceRefusals, RefusedWithReasonInBothLanguages) {
    const RefusalCase& c = GetParam();
    const ScopeTrace t = readScopeTrace(c.bytes);
    EXPECT_EQ(t.refusal, c.refusal);
    EXPECT_TRUE(t.samples.empty());
    EXPECT_NE(t.message.english.find(c.englishPart), std::string::npos) << t.message.english;
    EXPECT_EQ(t.message.english.find('\n'), std::string::npos);
    EXPECT_NE(t.message.japanese.find("オシロスコープ"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Files, TraceRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScopeTraceFile, MissingFileCannotBeOpened) {
    const ScopeTrace t = loadScopeTrace(std::string(MORVANT_BINARY_DIR) + "/no-such-scope-file.csv");
    EXPECT_EQ(t.refusal, MeasurementRefusal::CannotOpen);
    EXPECT_FALSE(t.message.english.empty());
    EXPECT_FALSE(t.message.japanese.empty());
}

// The committed synthetic capture reads whole, and what is left after taking the
// model's steady state (shifted by the delay it was made with) away is the
// noise it was made with: 5 mV rms, plus at most half a unit of the fourth
// digit (<= 0.5 mV on a 4 V swing) of rounding.
TEST(ScopeTraceFile, SyntheticSampleReadsAndMatchesTheModel) {
    const ScopeTrace t = loadScopeTrace(std::string(MORVANT_SOURCE_DIR) + "/docs/scope-sample.csv");
    ASSERT_TRUE(t.ok()) << t.message.english;
    ASSERT_EQ(t.samples.size(), static_cast<std::size_t>(kScopeSampleCount));
    EXPECT_EQ(t.report.settingsLines, 5);
    EXPECT_EQ(t.report.skippedCount, 0);
    EXPECT_EQ(t.samples.front().timeS, -5e-3);
    EXPECT_EQ(t.samples.back().timeS, 14.98e-3);
    const Circuit c = designCircuit();
    const SquareWaveResponse r(gainPolynomial(c.amplifier, deriveAmplifier(c.amplifier), kScopeSampleRatio),
                               kScopeSampleHz, kScopeSampleAmplitudeV);
    double sum = 0.0;
    for (const ScopeSample& s : t.samples) {
        const double d = s.volts - r.steady(s.timeS - kScopeSampleEdgeDelayS);
        sum += d * d;
    }
    const double rms = std::sqrt(sum / static_cast<double>(t.samples.size()));
    // 1000 samples: the rms of the noise is within a few percent of 5 mV.
    EXPECT_NEAR(rms, kScopeSampleNoiseV, 0.5e-3);
}

// The comparison finds the delay and amplitude the sample was made with, and
// leaves its noise as the RMS difference.
TEST(TraceComparisonTest, FindsTheSamplesEdgeAndAmplitude) {
    const ScopeTrace t = loadScopeTrace(std::string(MORVANT_SOURCE_DIR) + "/docs/scope-sample.csv");
    ASSERT_TRUE(t.ok());
    const Circuit c = designCircuit();
    const SquareWaveResponse unit(gainPolynomial(c.amplifier, deriveAmplifier(c.amplifier), kScopeSampleRatio),
                                  kScopeSampleHz, 1.0);
    const TraceComparison cmp = compareTraceWithSquareWave(unit, t.samples);
    ASSERT_TRUE(cmp.valid);
    EXPECT_NEAR(cmp.delayS, kScopeSampleEdgeDelayS, 2e-6);  // a tenth of the sample interval
    EXPECT_NEAR(cmp.amplitudeV, kScopeSampleAmplitudeV, 1e-4);
    EXPECT_NEAR(cmp.rmsDifferenceV, kScopeSampleNoiseV, 0.5e-3);
}

// The largest trace a file may hold, twenty periods at 1 us a sample, is
// compared as the small ones are: the search, made on a part of it, still
// finds the edge and the amplitude the trace was made with, and the RMS
// difference over every sample is its noise.
TEST(TraceComparisonTest, TheLargestTraceFindsItsEdgeAndAmplitude) {
    const Circuit c = designCircuit();
    const SquareWaveResponse unit(gainPolynomial(c.amplifier, deriveAmplifier(c.amplifier), 0.01), 100.0, 1.0);
    constexpr double kDelay = 3.21e-3, kAmplitude = 0.15, kNoise = 5e-3;
    std::vector<ScopeSample> samples;
    samples.reserve(kMaxScopeSamples);
    // Uniform noise of standard deviation kNoise from a fixed linear congruential sequence.
    std::uint64_t state = 12345;
    double sum = 0.0;
    for (std::size_t i = 0; i < kMaxScopeSamples; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double uniform = static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
        const double noise = (2.0 * uniform - 1.0) * std::sqrt(3.0) * kNoise;
        sum += noise * noise;
        const double t = -1e-3 + static_cast<double>(i) * 1e-6;
        samples.push_back({static_cast<int>(i) + 1, t, kAmplitude * unit.steady(t - kDelay) + noise});
    }
    const double noiseRms = std::sqrt(sum / static_cast<double>(samples.size()));
    const TraceComparison cmp = compareTraceWithSquareWave(unit, samples);
    ASSERT_TRUE(cmp.valid);
    EXPECT_NEAR(cmp.delayS, kDelay, 1e-7);
    EXPECT_NEAR(cmp.amplitudeV, kAmplitude, kAmplitude * 1e-3);
    EXPECT_NEAR(cmp.rmsDifferenceV, noiseRms, noiseRms * 1e-3);
}

// A noiseless trace that is the model itself at a known delay and amplitude:
// the fit must come back exact to rounding. A negative amplitude is the same
// wave half a period on, reported as the positive amplitude at that delay.
struct ShiftCase {
    double delayS;
    double amplitude;
};

class TraceShift : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(TraceShift, NoiselessTraceFitsExactly) {
    const Circuit c = designCircuit();
    const SquareWaveResponse unit(gainPolynomial(c.amplifier, deriveAmplifier(c.amplifier), 0.01), 100.0, 1.0);
    std::vector<ScopeSample> samples;
    for (int i = 0; i < 500; ++i) {
        const double t = -2e-3 + i * 33e-6;
        samples.push_back({i + 1, t, GetParam().amplitude * unit.steady(t - GetParam().delayS)});
    }
    const TraceComparison cmp = compareTraceWithSquareWave(unit, samples);
    ASSERT_TRUE(cmp.valid);
    const double swing = std::fabs(GetParam().amplitude) * std::fabs(unit.edgeLevel());
    EXPECT_LT(cmp.rmsDifferenceV, 1e-6 * swing);
    const bool negative = GetParam().amplitude < 0.0;
    EXPECT_NEAR(cmp.amplitudeV, std::fabs(GetParam().amplitude), 1e-6 * std::fabs(GetParam().amplitude));
    const double expected = std::fmod(GetParam().delayS + (negative ? 5e-3 : 0.0), 10e-3);
    const double apart = std::fabs(cmp.delayS - expected);
    EXPECT_LT(std::min(apart, 10e-3 - apart), 1e-7);
}

INSTANTIATE_TEST_SUITE_P(Delays, TraceShift,
                         ::testing::Values(ShiftCase{0.0, 0.1}, ShiftCase{1.2345e-3, 0.05}, ShiftCase{9.9e-3, 2.0},
                                           ShiftCase{4.0e-3, -0.1}));

}  // namespace
}  // namespace morvant
