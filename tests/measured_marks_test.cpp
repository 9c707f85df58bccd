// A lab measurement over the curves: the marks where the points lie on every
// analysis, on screen and on paper; the legend and the phase shift; nothing
// drawn without one; the renderer's options and its comparison table.
#include <QTemporaryDir>
#include <cmath>
#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "app/Render.h"
#include "app/RenderCommandLine.h"
#include "measurement/MeasurementFile.h"
#include "curves/Response.h"
#include "scenario/ScenarioFile.h"

namespace morvant {
namespace {

constexpr Colour kOlive = 0x808000;
const std::string kSample = std::string(MORVANT_SOURCE_DIR) + "/docs/measurement-sample.csv";

// The response of the classic circuit at feedback `beta`, by the curves' own formula.
Complex responseAt(double beta, double hz) {
    const Circuit c = designCircuit();
    return CurveResponse{c.amplifier, deriveAmplifier(c.amplifier), beta}.at(hz);
}

// Where the fixture's marks sit, in logical units, worked out by hand from the
// pictures' layout. The frequency axis runs from 0.1 Hz to 10 MHz over 448
// units from x = 64, 56 a decade: 1 Hz at 120, 10 Hz at 176, 100 Hz at 232,
// 1 kHz at 288, 3 MHz at 64 + 56 x 7.477 = 482.7. Two panels: gain -10..40 dB
// over 156 units up from y = 180 (3.12 a dB), phase -360..0 over 156 up from
// 352 (0.4333 a degree); one panel: 304 units up from 328 (6.08 a dB, 0.8444 a
// degree). The locus: real -80..0 over 320 units from x = 64 (4 a unit),
// imaginary -40..40 over 304 up from 328 (3.8 a unit). The 1 % curve's points
// are 13.97 dB and -96.57 degrees at 1 Hz, 32.76 dB and -175.08 at 100 Hz,
// 5.88 dB and +92.59 at 3 MHz (drawn a turn down, -267.41), and on the locus
// -0.572 - 4.961j, -43.29 - 3.724j and -0.089 + 1.967j. So the 1 Hz gain mark
// on the upper panel sits at 180 - round(3.12 x 23.97 = 74.8) = 105.
struct ExpectedMarks {
    Analysis analysis;
    std::vector<Point> centres;
};
const ExpectedMarks kExpectedMarks[] = {
    {Analysis::GainPhase,
     {{120, 105}, {232, 47}, {483, 130}, {176, 86},      // gain: 1 Hz, 100 Hz, 3 MHz; 20 dB at 10 Hz
      {120, 238}, {232, 272}, {483, 312}, {288, 270}}},  // phase: 1 Hz, 100 Hz, 3 MHz; -170 at 1 kHz
    {Analysis::Gain, {{120, 182}, {232, 68}, {483, 231}, {176, 146}}},
    {Analysis::Phase, {{120, 106}, {232, 172}, {483, 250}, {288, 168}}},
    {Analysis::Locus, {{382, 195}, {211, 190}, {384, 169}}},
};

class MeasuredMarksTest : public testing::DrawingTest {
protected:
    // Points taken from the 1 % curve itself (their phases as atan2 gives
    // them, within +-180), and some that cannot be drawn everywhere.
    void SetUp() override {
        DrawingTest::SetUp();
        int line = 1;
        for (double hz : {1.0, 100.0, 3.0e6}) {
            const GainPhase gp = convertResponse(responseAt(0.01, hz));
            points.push_back({line++, hz, gp.gainDb, gp.phaseDeg});
        }
        points.push_back({line++, 1.0e9, 0.0, 0.0});     // beyond the sweep and the axes: not drawn
        points.push_back({line++, 1000.0, 100.0, -170.0});  // gain above the axis: only its phase is drawn
        points.push_back({line++, 10.0, 20.0, std::nullopt});  // no phase: nothing on the phase plot or locus
        marks.points = points;
        marks.nameUtf8 = "lab-3.csv";
    }

    void drawWith(Analysis analysis, bool withMarks, std::optional<double> paperScale = std::nullopt) {
        model().setAnalysis(analysis);
        if (withMarks)
            model().setMeasurement(marks.points, marks.nameUtf8);
        else
            model().removeMeasurement();
        surface.clear();
        if (paperScale)
            print(*paperScale, *paperScale);
        else
            paint();
    }

    // The first stroke of the diamond around logical (x, y) as the surface sees it.
    LineOp firstStroke(int x, int y, double scale) const {
        auto d = [scale](int v) { return static_cast<int>(std::trunc(v * scale)); };
        return LineOp{{d(x - kMeasuredMarkHalf), d(y)}, {d(x), d(y - kMeasuredMarkHalf)}, kOlive, 1, PenStyle::Solid};
    }
    size_t count(const LineOp& op) const {
        const std::vector<LineOp> lines = opsOf<LineOp>();
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), op));
    }
    size_t oliveStrokes() const {
        size_t n = 0;
        for (const LineOp& l : opsOf<LineOp>()) n += l.colour == kOlive;
        return n;
    }
    bool hasText(std::string_view part) const {
        for (const TextOp& t : opsOf<TextOp>())
            if (t.text.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<MeasuredPoint> points;
    MeasuredMarks marks;
};

// Each analysis, on screen and on paper: a mark at every point that lies on
// the axes, none for the others, and one in the legend.
TEST_F(MeasuredMarksTest, MarksSitWhereThePointsLie) {
    for (double scale : {1.0, 6.25}) {
        for (const ExpectedMarks& e : kExpectedMarks) {
            const Analysis analysis = e.analysis;
            SCOPED_TRACE(std::string(analysisName(analysis)) + " at scale " + std::to_string(scale));
            drawWith(analysis, true, scale == 1.0 ? std::nullopt : std::optional<double>(scale));
            for (const Point& c : e.centres)
                EXPECT_EQ(count(firstStroke(c.x, c.y, scale)), 1u) << "mark at " << c.x << ", " << c.y;
            EXPECT_EQ(oliveStrokes(), 4 * (e.centres.size() + 1));  // and the legend's mark
            EXPECT_TRUE(hasText("測定"));
            EXPECT_TRUE(hasText("lab-3.csv"));
            // Said as a sentence, with a minus sign (the program's 0x817C, which
            // reads back as the full-width "－").
            const bool phasePlotted = analysis == Analysis::GainPhase || analysis == Analysis::Phase;
            for (const char* line : {"位相を", "－360°", "ずらして表示"}) EXPECT_EQ(hasText(line), phasePlotted) << line;
            EXPECT_FALSE(hasText("位相 -360°"));
        }
    }
}

// The marks are clipped to the plot area they are drawn in, and the clip is
// given back to the window afterwards.
TEST_F(MeasuredMarksTest, MarksAreClippedToThePlotArea) {
    drawWith(Analysis::Gain, true);
    const std::vector<DrawOp>& ops = surface.ops();
    const PlotViewport& v = model().passState().viewports.single;
    const LineOp first = firstStroke(120, 182, 1.0);  // 1 Hz, 13.97 dB (see kExpectedMarks)
    const auto at = std::find(ops.begin(), ops.end(), DrawOp(first));
    ASSERT_NE(at, ops.end());
    const ClipOp* clip = nullptr;
    for (auto it = ops.begin(); it != at; ++it)
        if (const ClipOp* c = std::get_if<ClipOp>(&*it)) clip = c;
    ASSERT_NE(clip, nullptr);
    const double m = model().choices().displayMagnification;
    EXPECT_EQ(clip->from, (Point{static_cast<int>(v.left * m), static_cast<int>((v.bottom - v.height) * m)}));
    EXPECT_EQ(clip->to, (Point{static_cast<int>((v.left + v.width) * m), static_cast<int>(v.bottom * m)}));
}

// Without a measurement (or with an empty part) every picture is the classic one.
TEST_F(MeasuredMarksTest, NoMeasurementDrawsTheClassicPicture) {
    for (Analysis analysis : {Analysis::GainPhase, Analysis::Gain, Analysis::Phase, Analysis::Locus}) {
        SCOPED_TRACE(std::string(analysisName(analysis)));
        model().setAnalysis(analysis);
        surface.clear();
        CurveState withoutState;
        PassOwner without{model().choices(), withoutState, &window, {}};
        paintAnalysis(surface, without);
        const std::vector<DrawOp> classic = surface.ops();
        surface.clear();
        CurveState withState;
        const PassExtras empty;
        PassOwner with{model().choices(), withState, &window, {}, &empty};
        paintAnalysis(surface, with);
        EXPECT_TRUE(surface.ops() == classic);
    }
}

// With the readout on, its box closes with the measured point nearest its
// frequency, in the marks' colour, on the frequency plots and on the locus;
// without a measurement the box has no such line.
TEST_F(MeasuredMarksTest, ReadoutBoxNamesTheNearestMeasuredPoint) {
    marks.points = {{4, 90.0, 25.5, -12.3}, {5, 2000.0, 18.25, std::nullopt}};
    for (Analysis analysis : {Analysis::GainPhase, Analysis::Gain, Analysis::Phase, Analysis::Locus}) {
        SCOPED_TRACE(std::string(analysisName(analysis)));
        model().setReadoutHz(150.0);
        drawWith(analysis, true);
        const auto boxLine = [&](std::string_view text) {
            for (const TextOp& t : opsOf<TextOp>())
                if (t.text == text) return t.colour == kOlive;
            return false;
        };
        EXPECT_TRUE(boxLine("測定 90Hz +25.50dB -12.3°"));
        model().setReadoutHz(1500.0);
        drawWith(analysis, true);
        EXPECT_TRUE(boxLine("測定 2kHz +18.25dB"));
        drawWith(analysis, false);
        EXPECT_FALSE(hasText("測定"));
    }
    model().setReadoutHz(0.0);
}

// The compared curve decides the shift: against the open-loop curve (drawn
// with its own unwrapping) the reference follows that curve instead.
TEST_F(MeasuredMarksTest, ReferencePhasesFollowTheDrawnComparedCurve) {
    ComparedCurveTrace trace;
    trace.frequencyHz = {1.0, 10.0, 100.0};
    trace.plottedPhaseDeg = {-400.0, -450.0, -500.0};  // a curve drawn a turn lower
    MeasuredMarks m;
    m.comparedRatio = 0.01;
    m.points = {{1, 1.2, 0.0, 0.0}, {2, 70.0, 0.0, 0.0}};
    const std::vector<double> refs = referencePhases(m, designCircuit(), trace);
    ASSERT_EQ(refs.size(), 2u);
    for (size_t i = 0; i < refs.size(); ++i) {
        const double model = convertResponse(responseAt(0.01, m.points[i].frequencyHz)).phaseDeg;
        EXPECT_EQ(refs[i], model - 360.0) << i;
    }
    // Nothing drawn: the model's own phase.
    const std::vector<double> plain = referencePhases(m, designCircuit(), {});
    EXPECT_EQ(plain[0], convertResponse(responseAt(0.01, 1.2)).phaseDeg);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string::npos) return fields;
        start = comma + 1;
    }
}

// The sample against the 1 % curve (the default) and the 3 % one: model
// values from the curves' own response, differences measured - model.
TEST(RenderComparison, SampleAgainstTheModel) {
    for (std::optional<double> percent : {std::optional<double>{}, std::optional<double>(3.0)}) {
        const double beta = percent.value_or(1.0) / 100.0;
        std::vector<std::string> args{"--format", "comparison", "--measured", kSample};
        if (percent) args.insert(args.end(), {"--compare-feedback", "3%"});
        std::string error, notice;
        std::optional<RenderCommandLine> line = parseRenderCommandLine(args, error);
        ASSERT_TRUE(line) << error;
        ASSERT_TRUE(loadMeasuredOption(line->options, error, notice)) << error;
        EXPECT_EQ(notice, "");
        const std::vector<std::string> rows = splitLines(renderComparison(line->options));
        ASSERT_EQ(rows.size(), 31u);
        EXPECT_EQ(rows[0],
                  "frequency_hz,measured_gain_db,model_gain_db,gain_difference_db,measured_phase_deg,"
                  "model_phase_deg,phase_difference_deg");
        for (size_t i = 1; i < rows.size(); ++i) {
            const std::vector<std::string> f = splitFields(rows[i]);
            ASSERT_EQ(f.size(), 7u) << rows[i];
            const double hz = std::stod(f[0]);
            const GainPhase model = convertResponse(responseAt(beta, hz));
            EXPECT_EQ(std::stod(f[2]), model.gainDb) << rows[i];
            EXPECT_EQ(std::stod(f[3]), std::stod(f[1]) - model.gainDb) << rows[i];
            EXPECT_NEAR(std::remainder(std::stod(f[5]) - model.phaseDeg, 360.0), 0.0, 1e-9) << rows[i];
            EXPECT_LE(std::fabs(std::stod(f[6])), 180.0) << rows[i];
            if (!percent) {  // the sample was made at 1 % with 0.3 dB noise and 5 % parts
                EXPECT_LT(std::fabs(std::stod(f[3])), 3.0) << rows[i];
            }
        }
    }
}

// The comparison is against the circuit the picture draws: --set and
// --scenario change the model's numbers, --sweep which points lie outside.
// Model gains from the independent closed form of the amplifier.
TEST(RenderComparison, FollowsTheCircuitDrawn) {
    QTemporaryDir dir;
    Circuit scenario = designCircuit();
    scenario.amplifier.drainResistor = 4.7e3;
    const std::string scenarioPath = dir.filePath("lab.json").toStdString();
    std::ofstream(scenarioPath, std::ios::binary) << writeScenario(scenario);

    struct Case {
        std::vector<std::string> args;
        AmplifierConstants constants;  // the circuit the rows must follow
        std::string notice;            // "" or a part of the notice
    };
    AmplifierConstants lowGm;
    lowGm.transconductance = 5e-3;
    // The sample's 30 points from 0.1 Hz to 10 MHz: 4 lie below 1 Hz, 15 above 1 kHz.
    const Case cases[] = {
        {{"--set", "gm=5m"}, lowGm, ""},
        {{"--scenario", scenarioPath}, scenario.amplifier, ""},
        {{"--sweep", "1:1k:100"}, AmplifierConstants{}, "19 point(s) outside the sweep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> args{"--format", "comparison", "--measured", kSample};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string error, notice;
        std::optional<RenderCommandLine> line = parseRenderCommandLine(args, error);
        ASSERT_TRUE(line) << error;
        ASSERT_TRUE(loadMeasuredOption(line->options, error, notice)) << error;
        if (c.notice.empty()) EXPECT_EQ(notice, "");
        else EXPECT_NE(notice.find(c.notice), std::string::npos) << notice;
        const std::vector<std::string> rows = splitLines(renderComparison(line->options));
        ASSERT_EQ(rows.size(), 31u);
        for (size_t i = 1; i < rows.size(); ++i) {
            const std::vector<std::string> f = splitFields(rows[i]);
            ASSERT_EQ(f.size(), 7u) << rows[i];
            const double hz = std::stod(f[0]);
            const double expected = 20.0 * std::log10(std::abs(testing::referenceGain(c.constants, 0.01, hz)));
            EXPECT_NEAR(std::stod(f[2]), expected, 1e-9) << rows[i];
        }
    }
}

// The whole tool: the table written to a file, status 0; bad values one line, status 2.
TEST(RenderComparison, ToolWritesTheTableAndRefusesBadInput) {
    QTemporaryDir dir;
    const std::string out = dir.filePath("c.csv").toStdString();
    ASSERT_EQ(runRender({"--format", "comparison", "--measured", kSample, "-o", out}), 0);
    std::ifstream in(out);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first.rfind("frequency_hz,", 0), 0u);

    struct Case {
        std::vector<std::string> args;
        std::string start;  // the message's beginning
    };
    const Case cases[] = {
        {{"--compare-feedback", "abc", "--measured", kSample}, "--compare-feedback must be"},
        {{"--compare-feedback", "-1", "--measured", kSample}, "--compare-feedback must be"},
        {{"--compare-feedback", "100.5", "--measured", kSample}, "--compare-feedback must be"},
        {{"--compare-feedback", "nan", "--measured", kSample}, "--compare-feedback must be"},
        {{"--compare-feedback", "", "--measured", kSample}, "--compare-feedback must be"},
        {{"--format", "comparison"}, "--format comparison needs --measured"},
        {{"--measured", ""}, "--measured needs a file name"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseRenderCommandLine(c.args, error));
        EXPECT_EQ(error.rfind(c.start, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    EXPECT_EQ(runRender({"--format", "comparison"}), 2);
}

// Refused files: one line naming the option, the file (escaped) and why;
// nothing loaded. A file with broken lines is read with a one-line notice.
TEST(RenderComparison, FilesRefusedOrNoticed) {
    QTemporaryDir dir;
    auto write = [&dir](const char* name, const std::string& bytes) {
        const std::string path = dir.filePath(name).toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    const std::string refused[] = {
        dir.filePath("missing.csv").toStdString(),
        write("empty.csv", ""),
        write("binary.dat", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11)),
        write("words.txt", "no numbers here\nnone\n"),
        write("bad\x1b[2Jname.csv", ""),
    };
    for (const std::string& path : refused) {
        RenderOptions options;
        options.measuredFile = path;
        std::string error, notice;
        EXPECT_FALSE(loadMeasuredOption(options, error, notice)) << path;
        EXPECT_EQ(error.rfind("--measured '", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
        EXPECT_TRUE(options.extras.measured.empty());
    }
    RenderOptions options;
    options.measuredFile = write("broken.csv", "1k,10\nhello,5\n2k,11,-20\n1e12,3\n");
    std::string error, notice;
    ASSERT_TRUE(loadMeasuredOption(options, error, notice)) << error;
    EXPECT_EQ(options.extras.measured.points.size(), 3u);
    EXPECT_EQ(options.extras.measured.nameUtf8, "broken.csv");
    EXPECT_EQ(notice.rfind("--measured '", 0), 0u) << notice;
    EXPECT_NE(notice.find("line 2"), std::string::npos) << notice;
    EXPECT_EQ(notice.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace morvant
