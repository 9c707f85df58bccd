// The square-wave analysis in the renderer and the picture: --analysis square
// and --square-frequency on the command line, the summary's four columns, and
// the draw list (curves where the core puts them, marks, texts inside the
// picture and clear of each other); the classic menus and `all` without it.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/Render.h"
#include "app/RenderCommandLine.h"
#include "model/SquareWave.h"
#include "pass/SquareWavePass.h"
#include "scenario/ScenarioFile.h"
#include "shell/ExploreMenu.h"
#include "teaching/Annotations.h"
#include "teaching/Explanation.h"
#include "teaching/Summary.h"
#include "text/CsvNumber.h"

namespace morvant {
namespace {

std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

TEST(SquareWaveCommandLine, AnalysisAndFrequencyAreRead) {
    struct Case {
        std::vector<std::string> args;
        double hz;
    };
    const Case cases[] = {
        {{"--analysis", "square", "--format", "summary"}, 100.0},
        {{"--analysis", "square", "--square-frequency", "1k", "-o", "s.png"}, 1000.0},
        {{"--analysis=square", "--square-frequency=2.5", "-o", "s.csv"}, 2.5},
        {{"--analysis", "square", "--square-frequency", "1m", "-o", "s.png"}, 1e-3},
        {{"--analysis", "square", "--square-frequency", "1G", "-o", "s.png"}, 1e9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::string error;
        const std::optional<RenderCommandLine> line = parseRenderCommandLine(c.args, error);
        ASSERT_TRUE(line.has_value()) << error;
        EXPECT_EQ(line->options.analysis, Analysis::SquareWave);
        EXPECT_EQ(line->options.squareWaveHz, c.hz);
    }
    // `all` is the classic four.
    std::string error;
    const std::optional<RenderCommandLine> all = parseRenderCommandLine({"--analysis", "all", "-o", "d/"}, error);
    ASSERT_TRUE(all.has_value()) << error;
    EXPECT_EQ(all->analyses, (std::vector<Analysis>{Analysis::GainPhase, Analysis::Gain, Analysis::Phase, Analysis::Locus}));
}

TEST(SquareWaveCommandLine, BadFrequenciesAreRefusedOnOneLineWithStatusTwo) {
    const char* const values[] = {"0", "-100", "abc", "nan", "inf", "1e-4", "2G", "", " ", "100 Hz", "1,5", "\x1b[2J"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        std::string error;
        EXPECT_FALSE(parseRenderCommandLine({"--analysis", "square", "--square-frequency", value, "--format", "summary"},
                                            error)
                         .has_value());
        EXPECT_EQ(error.rfind("--square-frequency must be a frequency in Hz from 1m to 1G", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(error.find('\x1b'), std::string::npos);
    }
    EXPECT_EQ(runRender({"--analysis", "square", "--square-frequency", "0", "--format", "summary"}), 2);
}

// Each row is the classic summary's, then the edge figures of its ratio at
// the asked frequency, as the core computes them; empty where a stage is not
// stable. The classic summary keeps its ten columns.
TEST(SquareWaveSummary, RowsGainTheEdgeFiguresOfTheirRatio) {
    struct Case {
        std::vector<std::string> args;
        Circuit circuit;
        double hz;
    };
    Circuit positive = designCircuit();
    positive.curves[1].ratio = -0.05;  // beta |A0| far past 1: a pole in the right half-plane
    const Case cases[] = {
        {{"--analysis", "square", "--format", "summary"}, designCircuit(), 100.0},
        {{"--analysis", "square", "--format", "summary", "--square-frequency", "10k"}, designCircuit(), 1e4},
        {{"--analysis", "square", "--format", "summary", "--feedback", "0,-5,3,10,30,100"}, positive, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::string error;
        const std::optional<RenderOptions> options = parseRenderOptions(c.args, error);
        ASSERT_TRUE(options.has_value()) << error;
        const std::vector<std::string> lines = splitOn(renderSummary(*options), '\n');
        ASSERT_EQ(lines.size(), 7u);
        EXPECT_EQ(lines[0], summaryCsvHeader() + ",rise_time_s,predicted_rise_time_s,sag_fraction,predicted_sag_fraction");
        const CircuitAnnotations annotations = annotateCircuit(c.circuit);
        const AmplifierDerived d = deriveAmplifier(c.circuit.amplifier);
        for (size_t i = 0; i < annotations.curves.size(); ++i) {
            const CurveAnnotation& curve = annotations.curves[i];
            const EdgeFigures e = edgeFigures(gainPolynomial(c.circuit.amplifier, d, curve.beta), c.hz);
            std::string expected = summaryCsvRow(curve);
            for (double v : {e.riseTimeS, e.predictedRiseTimeS, e.sagFraction, e.predictedSagFraction})
                expected += "," + (std::isfinite(v) ? csvNumber(v) : std::string());
            EXPECT_EQ(lines[i + 1], expected);
            EXPECT_EQ(splitOn(lines[i + 1] + ",", ',').size(), 14u);
        }
    }
    // The unstable ratio's four fields are empty, the others' are numbers.
    std::string error;
    const std::string unstable =
        splitOn(renderSummary(*parseRenderOptions(
                    {"--analysis", "square", "--format", "summary", "--feedback", "0,-5,3,10,30,100"}, error)),
                '\n')[2];
    EXPECT_EQ(unstable.substr(unstable.size() - 4), ",,,,");
    // Without the square analysis the summary is as it was.
    const std::optional<RenderOptions> classic = parseRenderOptions({"--format", "summary"}, error);
    ASSERT_TRUE(classic.has_value());
    EXPECT_EQ(renderSummary(*classic), summaryCsv(annotateCircuit(designCircuit())));
}

// 方形波応答 is an item of 探索, not of the classic menus, and it chooses
// the analysis no classic command does.
TEST(SquareWaveMenu, OnlyInTheExploreMenu) {
    EXPECT_FALSE(analysisOfCommand(static_cast<int>(ExploreCommand::SquareWave)).has_value());
    EXPECT_EQ(analysisInfo(Analysis::SquareWave).commandId, static_cast<int>(ExploreCommand::SquareWave));
    EXPECT_TRUE(std::any_of(exploreItems().begin(), exploreItems().end(),
                            [](const ExploreItem& item) { return item.command == ExploreCommand::SquareWave; }));
    for (const AnalysisInfo& info : allAnalyses()) EXPECT_NE(info.analysis, Analysis::SquareWave);
    EXPECT_EQ(analysisNamed("square"), Analysis::SquareWave);
    EXPECT_TRUE(isTimeAnalysis(Analysis::SquareWave));
    for (const AnalysisInfo& info : allAnalyses()) EXPECT_FALSE(isTimeAnalysis(info.analysis));
}

// The figures' line: the ratio as the legend writes it, then three digits for
// the sag, kept when they are zeros, no bare point past 100 %; the rise times
// with SI prefixes; an unstable stage named.
TEST(SquareWaveFigureLine, WritesThreeDigitsOfEachFigure) {
    struct Case {
        double ratio, rise, predictedRise, sag, predictedSag;
        const char* english;
    };
    const Case cases[] = {
        {0.01, 2.5761e-6, 2.5813e-6, 0.27022, 0.27257, "1.00 %: rise 2.576us (2.581us)  sag 27.0% (27.3%)"},
        {0.3, 1.8898e-7, 1.8916e-7, 0.019966, 0.02, "30.0 %: rise 189ns (189.2ns)  sag 2.00% (2.00%)"},
        {-0.0125, 8.5295e-5, 1.192e-4, 0.89287, 1.2586, "-1.25 %: rise 85.3us (119.2us)  sag 89.3% (126%)"},
    };
    for (const Case& c : cases) {
        SquareWaveCurve curve;
        curve.ratio = c.ratio;
        curve.figures.riseTimeS = c.rise;
        curve.figures.predictedRiseTimeS = c.predictedRise;
        curve.figures.sagFraction = c.sag;
        curve.figures.predictedSagFraction = c.predictedSag;
        EXPECT_EQ(squareWaveFigureLine(curve, Language::English), c.english);
    }
    SquareWaveCurve unstable;
    unstable.ratio = -0.05;
    unstable.figures.riseTimeS = unstable.figures.sagFraction = std::nan("");
    EXPECT_EQ(squareWaveFigureLine(unstable, Language::English), "-5 %: not stable, no steady state");
    EXPECT_EQ(squareWaveFigureLine(unstable, Language::Japanese), "-5 %：安定でなく、定常状態がない");
}

class SquareWavePicture : public testing::DrawingTest {
protected:
    void paintSquare(Language language = Language::Japanese) {
        model().setDisplayMagnification(1.0);
        model().setLanguage(language);
        model().setAnalysis(Analysis::SquareWave);
        paint();
    }
    // The recorded segments of a colour whose ends lie in the panel's box.
    std::vector<LineOp> linesIn(const PlotViewport& v, Colour colour) const {
        std::vector<LineOp> found;
        for (const LineOp& l : opsOf<LineOp>()) {
            const auto inside = [&](const Point& p) {
                return p.x >= v.left && p.x <= v.left + v.width && p.y <= v.bottom && p.y >= v.bottom - v.height;
            };
            if (l.colour == colour && inside(l.from) && inside(l.to)) found.push_back(l);
        }
        return found;
    }
};

// The steady state's plateau and edge where the core puts them: at a quarter
// period the segment of the open-loop curve passes within a pixel of the
// core's value; at the half period it falls by most of the swing in one
// segment; the rise marks sit at the 10 % and 90 % levels.
TEST_F(SquareWavePicture, CurvesFollowTheCore) {
    paintSquare();
    const Circuit c = designCircuit();
    const GainPolynomial g = gainPolynomial(c.amplifier, deriveAmplifier(c.amplifier), 0.0);
    const SquareWaveResponse r(g, kDefaultSquareWaveHz);
    const EdgeFigures e = edgeFigures(g, kDefaultSquareWaveHz);
    const PlotViewport& lower = views.lower;
    const Colour black = classicPalette()[curveColour(0)];
    const std::vector<LineOp> lines = linesIn(lower, black);
    ASSERT_FALSE(lines.empty());
    const double period = 1.0 / kDefaultSquareWaveHz;
    const auto xOf = [&](double t) { return worldToLogicalX(lower, t); };
    const auto yOf = [&](double y) { return worldToLogicalY(lower, y); };
    // The plateau at T/4 and 3T/4.
    for (double t : {0.25 * period, 0.75 * period, 1.25 * period}) {
        SCOPED_TRACE(t);
        const int x = xOf(t);
        bool found = false;
        for (const LineOp& l : lines) {
            if (l.style != PenStyle::Solid || l.width != 1) continue;  // not the grid nor a mark
            if (std::min(l.from.x, l.to.x) > x || std::max(l.from.x, l.to.x) < x || l.from.x == l.to.x) continue;
            const double y = l.from.y + double(l.to.y - l.from.y) * (x - l.from.x) / double(l.to.x - l.from.x);
            if (std::fabs(y - yOf(r.steady(t))) <= 1.5) found = true;
        }
        EXPECT_TRUE(found);
    }
    // The falling input edge at T/2: the output rises by the whole swing
    // (from the end level to the peak) within a pixel column or two.
    const int swingPixels = std::abs(yOf(e.edgeLevel) - yOf(e.peakLevel));
    ASSERT_GT(swingPixels, 40);
    int highest = lower.bottom, lowest = lower.bottom - lower.height;
    for (const LineOp& l : lines) {
        if (std::abs(l.from.x - xOf(0.5 * period)) > 1 || std::abs(l.to.x - xOf(0.5 * period)) > 1) continue;
        // The curve's own segments: solid, one unit wide (the grid is dotted, the marks are hairlines).
        if (l.style != PenStyle::Solid || l.width != 1) continue;
        highest = std::min({highest, l.from.y, l.to.y});
        lowest = std::max({lowest, l.from.y, l.to.y});
    }
    EXPECT_LE(std::abs(lowest - yOf(-e.edgeLevel)), 2);  // the level before the falling edge, -(+edge level)
    EXPECT_LE(std::abs(highest - yOf(-e.peakLevel)), 2);  // the peak after it, mirrored
    // The rise marks: horizontal ticks at the 10 % and 90 % levels from the edge.
    for (double fraction : {0.1, 0.9}) {
        const int y = yOf(e.edgeLevel + fraction * (e.peakLevel - e.edgeLevel));
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const LineOp& l) {
            return l.from.y == y && l.to.y == y && l.from.x == xOf(0.0) && l.to.x > l.from.x;
        })) << fraction;
    }
    // The sag mark: a vertical at T/2 from the peak level to the end level.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const LineOp& l) {
        return l.from.x == xOf(0.5 * period) && l.to.x == l.from.x &&
               std::min(l.from.y, l.to.y) == std::min(yOf(e.peakLevel), yOf(e.endLevel)) &&
               std::max(l.from.y, l.to.y) == std::max(yOf(e.peakLevel), yOf(e.endLevel));
    }));
    // The input in grey on both panels: +1 V over the first half period.
    for (const PlotViewport* v : {&views.upper, &views.lower}) {
        const std::vector<LineOp> input = linesIn(*v, classicPalette()[ColourSlot::Grey]);
        const int y = worldToLogicalY(*v, 1.0);
        EXPECT_TRUE(std::any_of(input.begin(), input.end(), [&](const LineOp& l) {
            return l.from.y == y && l.to.y == y && l.from.x == worldToLogicalX(*v, 0.0);
        }));
    }
}

// Every text of the picture lies inside it, and no two overlap; the figures
// are the core's, a line per curve, in either language, and end where the
// window still shows them: its outer size is the picture's, so a caption and
// a menu bar of 50 pixels at magnification 1.5 hide the bottom 34 units.
constexpr int kHiddenByTheWindowsChrome = 34;  // [logical units]

TEST_F(SquareWavePicture, TextsAreInsideAndClearOfEachOther) {
    for (Language language : {Language::Japanese, Language::English}) {
        SCOPED_TRACE(static_cast<int>(language));
        surface.clear();
        paintSquare(language);
        const std::vector<TextOp> texts = opsOf<TextOp>();
        struct Box {
            int left, top, right, bottom;
        };
        std::vector<Box> boxes;
        for (const TextOp& t : texts) {
            ASSERT_EQ(t.angle == 0 || t.angle == 90, true);
            if (t.angle != 0) {  // the vertical captions, left of the panels: no box, the check below skips them
                boxes.push_back({0, 0, 0, 0});
                continue;
            }
            // Shift-JIS bytes: a wide character is two cells.
            const int cells = static_cast<int>(testing::sjis(t.text.c_str()).size());
            const Box b{t.at.x, t.at.y, t.at.x + cells * t.width, t.at.y + t.height};
            EXPECT_GE(b.left, 0) << t.text;
            EXPECT_GE(b.top, 0) << t.text;
            EXPECT_LE(b.right, 640) << t.text;
            EXPECT_LE(b.bottom, 480) << t.text;
            boxes.push_back(b);
        }
        const std::vector<SquareWaveCurve> curves = squareWaveCurves(designCircuit(), kDefaultSquareWaveHz);
        std::vector<std::string> wanted{squareWaveFigureHeading(language)};
        for (const SquareWaveCurve& c : curves) wanted.push_back(squareWaveFigureLine(c, language));
        for (const std::string& line : wanted)
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const TextOp& t) { return t.text == line; }))
                << line;
        // The figures' lines and the input's words clear of each other and of every other text.
        for (size_t i = 0; i < texts.size(); ++i) {
            if (std::find(wanted.begin(), wanted.end(), texts[i].text) == wanted.end()) continue;
            EXPECT_LE(boxes[i].bottom, 480 - kHiddenByTheWindowsChrome) << texts[i].text;
            for (size_t j = 0; j < boxes.size(); ++j) {
                if (j == i || texts[j].angle != 0) continue;
                const Box& a = boxes[i];
                const Box& b = boxes[j];
                const bool overlap = a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
                EXPECT_FALSE(overlap) << texts[i].text << " over " << texts[j].text;
            }
        }
    }
}

// The figures as the window's 解説 writes them: every shown ratio's measured
// rise time and sag beside the predictions, in both languages, and only while
// the square wave is shown.
TEST_F(SquareWavePicture, ExplanationCarriesEveryRatiosFigures) {
    const std::string classic = model().explanation();
    EXPECT_EQ(classic.find("方形波"), std::string::npos);
    model().setAnalysis(Analysis::SquareWave);
    const std::string text = model().explanation();
    EXPECT_EQ(text.rfind(classic, 0), 0u);
    EXPECT_EQ(text.substr(classic.size()), squareWaveExplanationText(designCircuit(), kDefaultSquareWaveHz));
    const Circuit c = designCircuit();
    const AmplifierDerived d = deriveAmplifier(c.amplifier);
    for (Language language : {Language::Japanese, Language::English}) {
        const std::string part = squareWaveExplanationText(c, kDefaultSquareWaveHz, language);
        for (const FeedbackCurve& curve : c.curves) {
            const EdgeFigures e = edgeFigures(gainPolynomial(c.amplifier, d, curve.ratio), kDefaultSquareWaveHz);
            for (double seconds : {e.riseTimeS, e.predictedRiseTimeS})
                EXPECT_NE(part.find(siText(seconds, "s")), std::string::npos) << siText(seconds, "s");
            for (double fraction : {e.sagFraction, e.predictedSagFraction})
                EXPECT_NE(part.find(numberText(fraction * 100.0, std::chars_format::general, 4) + " %"), std::string::npos);
        }
    }
    EXPECT_NE(squareWaveExplanationText(c, 100.0, Language::English).find("rise time"), std::string::npos);
    model().setAnalysis(Analysis::Gain);
    EXPECT_EQ(model().explanation(), classic);
}

// The square wave the circuit carries (the panel's 方形波 fields): its
// frequency sets the time axis and where the input falls, its amplitude the
// input's level and the curves' size; the input's words say both.
TEST_F(SquareWavePicture, CircuitsSquareWaveSetsPeriodAndLevel) {
    Circuit c = designCircuit();
    c.squareWave = {.frequencyHz = 1e3, .amplitudeV = 0.5};
    model().setCircuit(c);
    paintSquare();
    const PlotViewport& lower = views.lower;
    EXPECT_DOUBLE_EQ(lower.xMax, 3e-3);  // three periods of 1 ms
    const Colour grey = classicPalette()[ColourSlot::Grey];
    const std::vector<LineOp> input = linesIn(lower, grey);
    // +0.5 V from t = 0 to the falling edge at T/2 = 0.5 ms.
    EXPECT_TRUE(std::any_of(input.begin(), input.end(), [&](const LineOp& l) {
        return l.from.y == worldToLogicalY(lower, 0.5) && l.to.y == l.from.y && l.from.x == worldToLogicalX(lower, 0.0) &&
               l.to.x == worldToLogicalX(lower, 0.5e-3);
    }));
    const auto inputWords = [this] {
        for (const TextOp& t : opsOf<TextOp>())
            if (t.text.starts_with("入力")) return t.text;
        return std::string();
    };
    EXPECT_EQ(inputWords(), "入力：方形波 1kHz、振幅 0.5 V（灰色）");
    // Half the amplitude, half the output: the figures' edge levels scale, the rise time does not.
    const std::vector<SquareWaveCurve> half = squareWaveCurves(c, 1e3);
    c.squareWave.amplitudeV = 1.0;
    const std::vector<SquareWaveCurve> whole = squareWaveCurves(c, 1e3);
    ASSERT_EQ(half.size(), whole.size());
    for (size_t i = 0; i < half.size(); ++i) {
        EXPECT_DOUBLE_EQ(2.0 * half[i].figures.peakLevel, whole[i].figures.peakLevel);
        EXPECT_EQ(half[i].figures.riseTimeS, whole[i].figures.riseTimeS);
    }
    // The design's square wave draws the picture it always drew.
    model().setCircuit(designCircuit());
    surface.clear();
    paintSquare();
    EXPECT_EQ(inputWords(), "入力：方形波 100Hz、振幅 1 V（灰色）");
}

// Scenario files keep the square wave: older files without it read as the
// design's 100 Hz and 1 V, the design's is written as before (without the
// key), another one is written and read back; bad values are refused.
TEST(SquareWaveScenario, KeysAreOptionalAndRoundTrip) {
    const std::string design = writeScenario(designCircuit());
    EXPECT_EQ(design.find("squareWave"), std::string::npos);
    Circuit c = designCircuit();
    c.squareWave = {.frequencyHz = 2.5e3, .amplitudeV = 20e-3};
    const std::string written = writeScenario(c);
    EXPECT_NE(written.find("\"squareWave\": {\"frequency\": \"2.5k\", \"amplitude\": \"20m\"}"), std::string::npos)
        << written;
    const ScenarioRead back = readScenario(written);
    ASSERT_TRUE(back.ok) << back.error.english;
    EXPECT_EQ(back.circuit, c);
    const std::string head = R"({"format": "morvant-scenario", "version": 1, )";
    const ScenarioRead only = readScenario(head + R"("squareWave": {"amplitude": 2}})");
    ASSERT_TRUE(only.ok);
    EXPECT_EQ(only.circuit.squareWave.frequencyHz, 100.0);
    EXPECT_EQ(only.circuit.squareWave.amplitudeV, 2.0);
    for (const char* bad : {R"("squareWave": {"frequency": 0}})", R"("squareWave": {"amplitude": "2k"}})",
                            R"("squareWave": {"period": 1}})", R"("squareWave": 100})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(readScenario(head + bad).ok);
    }
}

}  // namespace
}  // namespace morvant
