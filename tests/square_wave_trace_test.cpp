// An oscilloscope trace over the square-wave picture: opened through the
// window's 測定データ... while the square wave is shown (or because the file
// reads only as a trace), drawn over the steady state with its edges aligned,
// its RMS difference in the legend and in 解説, refused files leaving the
// picture as it was, and 測定データを消去 taking it away.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "FakeDesktopServices.h"
#include "TestSupport.h"
#include "draw/PlotViewport.h"
#include "graph/GraphKinds.h"
#include "measurement/TraceComparison.h"
#include "model/PoleZero.h"
#include "model/SquareWave.h"
#include "pass/MeasuredMarks.h"
#include "pass/PaintPass.h"
#include "shell/MeasurementCommands.h"
#include "shell/ModelRepaints.h"
#include "shell/QtTranslations.h"
#include "teaching/Explanation.h"
#include "text/ShiftJis.h"
#include "text/SiNumber.h"

namespace morvant::testing {
namespace {

// The synthetic scope capture: the 1 % curve's steady state for an input of
// kAmplitude whose rising edge is kEdge after the trigger, plus a square
// ripple of +-kRipple alternating sample by sample (it averages away against
// the slow curve, so the RMS difference left after the fit is kRipple).
constexpr double kRatio = 0.01;
constexpr double kAmplitude = 0.2;   // [V]
constexpr double kEdge = 1.3e-3;     // [s]
constexpr double kStart = -2e-3;     // first sample [s]
constexpr double kStep = 20e-6;      // [s]
constexpr int kSamples = 1000;       // two periods at 100 Hz
constexpr double kRipple = 2e-3;     // [V]

SquareWaveResponse unitResponse() {
    const Circuit c = designCircuit();
    return SquareWaveResponse(gainPolynomial(c.amplifier, deriveAmplifier(c.amplifier), kRatio), kDefaultSquareWaveHz,
                              1.0);
}

std::vector<ScopeSample> syntheticSamples() {
    const SquareWaveResponse unit = unitResponse();
    std::vector<ScopeSample> samples;
    for (int i = 0; i < kSamples; ++i) {
        const double t = kStart + i * kStep;
        samples.push_back({i + 4, t, kAmplitude * unit.steady(t - kEdge) + (i % 2 == 0 ? kRipple : -kRipple)});
    }
    return samples;
}

// As a scope saves it: a block of settings, then time and voltage.
std::string syntheticFile() {
    std::string text = "Model,TEST-SCOPE\nSample Interval,2e-05\nTime,CH1\n";
    char line[64];
    for (const ScopeSample& s : syntheticSamples()) {
        std::snprintf(line, sizeof line, "%.9g,%.9g\n", s.timeS, s.volts);
        text += line;
    }
    return text;
}

class ScopeTracePicture : public DrawingTest {
protected:
    QString write(const char* name, const std::string& bytes) {
        const QString path = dir.filePath(name);
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        return path;
    }
    bool open(const QString& path) {
        desktop.fileAnswers.push_back(path);
        return openMeasurement(model(), desktop);
    }
    void paintSquare() {
        surface.clear();
        model().setDisplayMagnification(1.0);
        model().setAnalysis(Analysis::SquareWave);
        paint();
    }
    std::vector<LineOp> traceLines() const {
        std::vector<LineOp> found;
        for (const LineOp& l : opsOf<LineOp>())
            if (l.colour == classicPalette()[kMeasuredMarkColour]) found.push_back(l);
        return found;
    }
    bool hasText(const std::string& text) const {
        const std::vector<TextOp> texts = opsOf<TextOp>();
        return std::any_of(texts.begin(), texts.end(), [&](const TextOp& t) { return t.text == text; });
    }

    QTemporaryDir dir;
    FakeDesktopServices desktop;
    ModelRepaints repaints{model(), desktop};
};

// The trace lies over the model's steady state in the lower panel: every
// stroke's ends within two units of the 1 V curve at the input's edge the
// test put in (not the one the fit found), away from the edges themselves.
TEST_F(ScopeTracePicture, TraceIsDrawnOverTheSteadyState) {
    model().setAnalysis(Analysis::SquareWave);
    ASSERT_TRUE(open(write("scope.csv", syntheticFile())));
    EXPECT_EQ(desktop.invalidations, std::vector<bool>{true});
    EXPECT_EQ(model().extras().scopeTrace.samples.size(), size_t(kSamples));
    paintSquare();
    const PlotViewport& lower = views.lower;
    const std::vector<LineOp> lines = traceLines();
    ASSERT_GT(lines.size(), 100u);
    const SquareWaveResponse unit = unitResponse();
    const double period = 1.0 / kDefaultSquareWaveHz;
    // The first sample's place: kStart - kEdge moved on by whole periods into the first.
    const double firstTime = kStart - kEdge + std::ceil((kEdge - kStart) / period) * period;
    int left = lower.left + lower.width, right = lower.left, checked = 0;
    for (const LineOp& l : lines) {
        if (l.from.x > lower.left + lower.width) continue;  // the legend's line
        for (const Point& p : {l.from, l.to}) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            const double t = lower.xMin + (p.x - lower.left) * (lower.xMax - lower.xMin) / lower.width;
            const double fromEdge = std::fmod(t, period / 2.0);
            if (std::min(fromEdge, period / 2.0 - fromEdge) < 3.0 * (lower.xMax - lower.xMin) / lower.width) continue;
            EXPECT_LE(std::abs(p.y - worldToLogicalY(lower, unit.steady(t))), 2) << p.x << "," << p.y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_LE(std::abs(left - worldToLogicalX(lower, firstTime)), 1);
    EXPECT_LE(std::abs(right - worldToLogicalX(lower, firstTime + (kSamples - 1) * kStep)), 1);
    EXPECT_TRUE(hasText("測定"));
    EXPECT_TRUE(hasText("scope.csv"));
    // Only the square wave draws it.
    surface.clear();
    model().setAnalysis(Analysis::GainPhase);
    paint();
    EXPECT_TRUE(traceLines().empty());
}

// The legend's and the 解説's RMS difference is the one compareTraceWithSquareWave
// finds for the samples, which in turn is the ripple the test put in.
TEST_F(ScopeTracePicture, ComparisonTextIsTheFittedRmsDifference) {
    const TraceComparison expected = compareTraceWithSquareWave(unitResponse(), syntheticSamples());
    ASSERT_TRUE(expected.valid);
    EXPECT_NEAR(expected.rmsDifferenceV, kRipple, kRipple * 1e-2);
    EXPECT_NEAR(expected.amplitudeV, kAmplitude, kAmplitude * 1e-3);
    const std::string rms = formatSiNumber(expected.rmsDifferenceV, {4, MantissaRange::FromOne, MicroSign::LetterU}) + "V";
    model().setAnalysis(Analysis::SquareWave);
    ASSERT_TRUE(open(write("scope.csv", syntheticFile())));
    for (Language language : {Language::Japanese, Language::English}) {
        SCOPED_TRACE(static_cast<int>(language));
        model().setLanguage(language);
        paintSquare();
        EXPECT_TRUE(hasText(rms)) << rms;
        EXPECT_TRUE(hasText(language == Language::English ? "RMS diff." : "RMS 差"));
        const std::string text = model().explanation();
        EXPECT_NE(text.find("scope.csv"), std::string::npos);
        EXPECT_NE(text.find(siText(expected.rmsDifferenceV, "V")), std::string::npos) << text;
        EXPECT_NE(text.find(siText(expected.amplitudeV, "V")), std::string::npos) << text;
    }
    // Another compared ratio: another comparison, in the picture and in 解説.
    ASSERT_TRUE(model().setComparedRatio(0.1));
    const Circuit c = designCircuit();
    const TraceComparison other = compareTraceWithSquareWave(
        SquareWaveResponse(gainPolynomial(c.amplifier, deriveAmplifier(c.amplifier), 0.1), kDefaultSquareWaveHz, 1.0),
        syntheticSamples());
    paintSquare();
    EXPECT_TRUE(hasText(formatSiNumber(other.rmsDifferenceV, {4, MantissaRange::FromOne, MicroSign::LetterU}) + "V"));
    EXPECT_NE(model().explanation().find(siText(other.rmsDifferenceV, "V")), std::string::npos);
}

// A scope's long file name is shown whole over two rows of the legend, inside
// the picture, and the compared ratio reads as the other legends' do.
TEST_F(ScopeTracePicture, LegendShowsALongNameWholeAndTheComparedRatio) {
    model().setAnalysis(Analysis::SquareWave);
    const std::string name = "scope-trace-2026-12.csv";
    ASSERT_TRUE(open(write(name.c_str(), syntheticFile())));
    paintSquare();
    std::string shown;
    int rows = 0;
    for (const TextOp& t : opsOf<TextOp>()) {
        if (t.colour != classicPalette()[kMeasuredMarkColour]) continue;
        shown += t.text;
        ++rows;
        EXPECT_LE(t.at.x + static_cast<int>(t.text.size()) * t.width, kLogicalWidth) << t.text;
    }
    EXPECT_EQ(shown, name);
    EXPECT_EQ(rows, 2);
    EXPECT_TRUE(hasText("比較 1.00 %"));
}

// A refused file: its reason in the user's language, the trace and the
// picture as they were; 測定データを消去 then takes the trace away.
TEST_F(ScopeTracePicture, RefusedFileKeepsThePictureAndRemoveClearsIt) {
    model().setAnalysis(Analysis::SquareWave);
    ASSERT_TRUE(open(write("scope.csv", syntheticFile())));
    paintSquare();
    const std::vector<DrawOp> before = surface.ops();
    const QString refused = write("one.csv", "Time,CH1\n0.001,0.5\n");
    const ScopeTrace why = loadScopeTrace(refused.toStdString());
    ASSERT_FALSE(why.ok());
    // The window's language back for the tests after, however this one ends.
    struct JapaneseAfter {
        ~JapaneseAfter() { installLanguage(*QCoreApplication::instance(), Language::Japanese); }
    } restore;
    for (Language language : {Language::Japanese, Language::English}) {
        SCOPED_TRACE(static_cast<int>(language));
        model().setLanguage(language);
        installLanguage(*QCoreApplication::instance(), language);
        paintSquare();
        const std::vector<DrawOp> shown = surface.ops();
        desktop.messages.clear();
        desktop.invalidations.clear();
        EXPECT_FALSE(open(refused));
        ASSERT_EQ(desktop.messages.size(), 1u);
        EXPECT_EQ(desktop.messages[0].icon, MessageIcon::Error);
        const std::string said = sjisToUtf8(desktop.messages[0].text);
        EXPECT_NE(said.find(language == Language::English ? why.message.english : why.message.japanese),
                  std::string::npos)
            << said;
        EXPECT_TRUE(desktop.invalidations.empty());
        EXPECT_EQ(model().extras().scopeTrace.nameUtf8, "scope.csv");
        paintSquare();
        EXPECT_EQ(surface.ops(), shown);
    }
    model().setLanguage(Language::Japanese);
    installLanguage(*QCoreApplication::instance(), Language::Japanese);
    paintSquare();
    EXPECT_EQ(surface.ops(), before);
    desktop.invalidations.clear();
    EXPECT_TRUE(model().removeMeasurement());
    EXPECT_EQ(desktop.invalidations, std::vector<bool>{true});
    paintSquare();
    EXPECT_TRUE(traceLines().empty());
    EXPECT_EQ(model().explanation().find("scope.csv"), std::string::npos);
}

// Opened over a frequency picture, a file that is no frequency measurement
// but reads as a trace brings up the square wave with it; a frequency
// measurement stays one.
TEST_F(ScopeTracePicture, TraceOpenedOverAFrequencyPictureShowsTheSquareWave) {
    ASSERT_TRUE(open(write("lab.csv", "f,gain,phase\n1k,30,-170\n2k,29,-175\n")));
    EXPECT_EQ(model().choices().analysis, Analysis::GainPhase);
    EXPECT_TRUE(model().extras().scopeTrace.empty());
    ASSERT_TRUE(open(write("scope.csv", syntheticFile())));
    EXPECT_EQ(model().choices().analysis, Analysis::SquareWave);
    EXPECT_EQ(model().extras().scopeTrace.nameUtf8, "scope.csv");
    EXPECT_EQ(model().extras().measured.nameUtf8, "lab.csv");
}

}  // namespace
}  // namespace morvant::testing
