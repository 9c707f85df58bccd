// The check against ngspice as the renderer offers it (--format cir, --verify,
// --spice-marks) and its marks over the drawn curves.
#include <QProcess>
#include <QString>
#include <algorithm>
#include <cmath>

#include "TestSupport.h"
#include "app/Render.h"
#include "app/RenderCommandLine.h"
#include "draw/HeadlessLink.h"
#include "draw/RecordingSurface.h"
#include "pass/PaintPass.h"
#include "spice/Netlist.h"
#include "spice/Ngspice.h"
#include "spice/SpiceCheck.h"

namespace morvant {
namespace {

struct ToolRun {
    int status = -1;
    QByteArray out, err;
};

ToolRun runTool(const QStringList& args) {
    QProcess p;
    p.start(QString(MORVANT_BINARY_DIR) + "/morvant-render", args);
    p.waitForFinished(60000);
    return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
}

int countLines(const QByteArray& text, const QByteArray& prefix) {
    int n = 0;
    for (const QByteArray& line : text.split('\n')) n += line.startsWith(prefix);
    return n;
}

TEST(SpiceRender, NetlistFormatWritesTheModelsCircuit) {
    std::string error;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--format", "cir"}, {"-o", "amp.cir"}, {"--format", "cir", "-o", "amp.txt"}}) {
        std::optional<RenderCommandLine> line = parseRenderCommandLine(args, error);
        ASSERT_TRUE(line) << error;
        EXPECT_EQ(effectiveFormat(line->options), RenderFormat::Cir);
    }
    EXPECT_FALSE(parseRenderCommandLine({"--format", "cir", "-o", "amp.png"}, error));
    EXPECT_EQ(error, "--format cir does not fit the name 'amp.png': a cir file is named .cir");

    const ToolRun run = runTool({"--format", "cir"});
    ASSERT_EQ(run.status, 0) << run.err.constData();
    EXPECT_TRUE(run.err.isEmpty());
    EXPECT_EQ(run.out.toStdString(), modelNetlist(designCircuit()));
    // The design's values as plain numbers, never SPICE's suffixes.
    for (const char* element : {"GM d 0 g 0 1.0000000000000000e-02", "RD d 0 1.0000000000000000e+04",
                                "RDS d 0 4.0000000000000000e+04", "CC d out 1.0000000000000000e-08",
                                "RIN out 0 1.0000000000000000e+06", "EFB5 g5 in out5 0 1.0000000000000000e+00"})
        EXPECT_TRUE(run.out.contains(element)) << element;
    EXPECT_TRUE(run.out.endsWith(".end\n"));
}

// With the square-wave analysis the transient rows follow the AC table, at
// the chosen frequency; without it there are none.
TEST(SpiceRender, VerifyWithTheSquareWaveAddsTheTransientRows) {
    const ToolRun run = runTool({"--verify", "--analysis", "square", "--square-frequency", "1k"});
    ASSERT_EQ(run.status, 0) << run.err.constData() << run.out.constData();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
    EXPECT_TRUE(run.out.startsWith("SPICE check against ngspice-")) << run.out.constData();
    EXPECT_EQ(countLines(run.out, "Verdict: the model's circuit agrees within 1e-09"), 1);
    EXPECT_EQ(countLines(run.out, "Transient check against ngspice-"), 1);
    EXPECT_TRUE(run.out.contains(": square wave 1000 Hz, 1 V, 2 periods from rest; ")) << run.out.constData();
    EXPECT_EQ(countLines(run.out, "  curve beta      full scale [V]  largest/full scale  at [s]"), 1);
    EXPECT_EQ(countLines(run.out, "Verdict: the square-wave response agrees within 1e-06 of full scale"), 1);
    // The transient section comes last.
    EXPECT_LT(run.out.indexOf("Full circuit"), run.out.indexOf("Transient check"));

    const ToolRun plain = runTool({"--verify", "--analysis", "gain"});
    ASSERT_EQ(plain.status, 0) << plain.err.constData();
    EXPECT_FALSE(plain.out.contains("Transient")) << plain.out.constData();
}

TEST(SpiceRender, VerifyPrintsTheTableAndExitsByTheVerdict) {
    const ToolRun run = runTool({"--verify"});
    ASSERT_EQ(run.status, 0) << run.err.constData();
    // ngspice's own output never reaches ours.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
    EXPECT_TRUE(run.out.startsWith("SPICE check against ngspice-")) << run.out.constData();
    EXPECT_EQ(countLines(run.out, "Model's circuit"), 1);
    EXPECT_EQ(countLines(run.out, "Full circuit"), 1);
    EXPECT_EQ(countLines(run.out, "  curve "), 2);
    EXPECT_EQ(countLines(run.out, "  5     1 "), 2);  // the last curve, in both sections
    EXPECT_EQ(countLines(run.out, "Verdict: the model's circuit agrees within 1e-09"), 1);
    EXPECT_FALSE(run.out.contains("stdout ") || run.out.contains("stderr ")) << run.out.constData();

    const ToolRun refused = runTool({"--verify", "-o", "table.txt"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(countLines(refused.err, "morvant-render: --verify"), 1);
    EXPECT_TRUE(refused.out.isEmpty());
}

TEST(SpiceRender, SimulatorFailureIsOneLineAndStatusTwo) {
    useNgspiceLibrary("libngspice-not-installed.so.0");
    std::string out, err;
    const int status = runVerify(RenderOptions{}, out, err);
    useNgspiceLibrary("libngspice.so.0");
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(out.empty()) << out;
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    EXPECT_NE(err.find("libngspice-not-installed.so.0"), std::string::npos) << err;
    // The library comes back for the next check.
    EXPECT_EQ(runVerify(RenderOptions{}, out, err), 0) << err;
}

// ---------------------------------------------------------------------------
// The marks over the curves.

TEST(SpiceMarks, PhaseMovesByWholeTurnsToTheCurve) {
    struct Case {
        double phase, curve, expected;
    };
    for (const Case& c : {Case{90.0, -270.0, -270.0}, Case{-170.0, -190.0, -170.0}, Case{170.0, -190.0, -190.0},
                          Case{10.0, 730.0, 730.0}, Case{-90.0, -95.0, -90.0}, Case{45.0, NAN, 45.0}})
        EXPECT_DOUBLE_EQ(phaseOnCurveTurn(c.phase, c.curve), c.expected) << c.phase << " near " << c.curve;
}

TEST(SpiceMarks, StrideKeepsAboutTwentyMarksACurve) {
    struct Case {
        size_t points;
        int stride;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{20, 1}, Case{21, 2}, Case{249, 13}, Case{100000, 5000}})
        EXPECT_EQ(spiceMarkStride(c.points), c.stride) << c.points;
}

// Where there is room (a stride of 12 points or more), the twelve series, six
// curves by two circuits, mark different points: where curves meet or the
// full circuit follows the model, marks lie side by side, never on one another.
TEST(SpiceMarks, SeriesMarkDifferentPoints) {
    for (int stride : {12, 13, 25, 5000}) {
        std::vector<size_t> starts;
        for (int curve = 0; curve < kCurveCount; ++curve)
            for (MarkShape shape : {MarkShape::Square, MarkShape::Cross}) {
                starts.push_back(spiceMarkStart(stride, curve, shape));
                EXPECT_LT(starts.back(), static_cast<size_t>(stride));
            }
        std::sort(starts.begin(), starts.end());
        EXPECT_EQ(std::adjacent_find(starts.begin(), starts.end()), starts.end()) << stride;
    }
    // Few points: every point marked, from the first.
    EXPECT_EQ(spiceMarkStart(1, 5, MarkShape::Cross), 0u);
}

// A whole picture as the renderer draws it, with the given marks.
struct Picture {
    std::vector<DrawOp> ops;
    int marks = 0;
};

Picture drawPicture(Analysis analysis, const SpiceMarks& marks) {
    PassChoices choices;
    CurveState state;
    HeadlessLink window({960, 720}, nullptr);
    PassExtras extras;
    RecordingSurface scratch;
    PassOwner startup{choices, state, &window, {}};
    paintAnalysis(scratch, startup);
    choices.analysis = analysis;
    extras.spiceMarks = marks;
    RecordingSurface surface;
    PassOwner owner{choices, state, &window, {}, &extras};
    paintAnalysis(surface, owner);
    return {surface.ops(), state.spiceMarksDrawn};
}

std::vector<LineOp> linesOf(const std::vector<DrawOp>& ops, size_t from = 0) {
    std::vector<LineOp> lines;
    for (size_t i = from; i < ops.size(); ++i)
        if (const LineOp* line = std::get_if<LineOp>(&ops[i])) lines.push_back(*line);
    return lines;
}

// The y of the nearest line in `colour` crossing x (device units, within two), or a far value.
double nearestCurveY(const std::vector<LineOp>& lines, Colour colour, double x, double y) {
    double best = 1e9;
    for (const LineOp& l : lines) {
        // Two units of slack: the drawn curve ends two units before the
        // simulator's last point, at the plot's edge.
        if (l.colour != colour || std::min(l.from.x, l.to.x) > x + 2 || std::max(l.from.x, l.to.x) < x - 2) continue;
        const double t = l.to.x == l.from.x ? 0.0 : std::clamp((x - l.from.x) / double(l.to.x - l.from.x), 0.0, 1.0);
        const double at = l.from.y + t * (l.to.y - l.from.y);
        if (std::fabs(at - y) < std::fabs(best - y)) best = at;
    }
    return best;
}

class SpiceMarksOnCurves : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        check = checkAgainstSpice(designCircuit());
        marks = spiceMarksOf(designCircuit(), check);
    }
    static SpiceCheck check;
    static SpiceMarks marks;
};
SpiceCheck SpiceMarksOnCurves::check;
SpiceMarks SpiceMarksOnCurves::marks;

TEST_F(SpiceMarksOnCurves, EveryShownCurveGetsBothSetsOnEveryAnalysis) {
    ASSERT_EQ(check.status, SpiceStatus::Agrees) << check.message.english;
    ASSERT_EQ(marks.model.size(), 6u);
    ASSERT_EQ(marks.full.size(), 6u);
    const size_t points = check.model.frequencies.size();
    const size_t stride = static_cast<size_t>(spiceMarkStride(points));
    int perPanel = 0;  // the points i = start, start + stride, ... below `points` of each series
    for (int curve = 0; curve < kCurveCount; ++curve)
        for (MarkShape shape : {MarkShape::Square, MarkShape::Cross})
            perPanel += static_cast<int>((points - spiceMarkStart(int(stride), curve, shape) + stride - 1) / stride);
    struct Case {
        Analysis analysis;
        int panels;
    };
    for (const Case& c : {Case{Analysis::GainPhase, 2}, Case{Analysis::Gain, 1}, Case{Analysis::Phase, 1},
                          Case{Analysis::Locus, 1}}) {
        const Picture plain = drawPicture(c.analysis, {});
        const Picture marked = drawPicture(c.analysis, marks);
        EXPECT_EQ(plain.marks, 0);
        EXPECT_EQ(marked.marks, perPanel * c.panels) << analysisName(c.analysis);
        // One legend, in black: what the squares and the crosses are.
        int legend = 0;
        for (size_t i = plain.ops.size(); i < marked.ops.size(); ++i)
            if (const TextOp* t = std::get_if<TextOp>(&marked.ops[i]))
                legend += (t->text == "モデルの回路" || t->text == "完全な回路") && t->colour == 0x000000;
        EXPECT_EQ(legend, 2) << analysisName(c.analysis);
        // The picture under the marks is the classic one, unchanged.
        ASSERT_GT(marked.ops.size(), plain.ops.size());
        EXPECT_TRUE(std::equal(plain.ops.begin(), plain.ops.end(), marked.ops.begin())) << analysisName(c.analysis);
    }
}

// The model's circuit agrees with the formula, so its squares sit on the drawn
// curves, phase included: a mark on the wrong turn would be 360 degrees off.
TEST_F(SpiceMarksOnCurves, ModelMarksSitOnTheDrawnCurves) {
    for (Analysis analysis : {Analysis::Phase, Analysis::Gain, Analysis::Locus}) {
        const Picture plain = drawPicture(analysis, {});
        const Picture marked = drawPicture(analysis, {marks.model, {}});
        const std::vector<LineOp> curves = linesOf(plain.ops);
        std::vector<LineOp> squares = linesOf(marked.ops, plain.ops.size());
        // Then the legend: a square and a cross.
        ASSERT_EQ(squares.size(), 4u * static_cast<size_t>(marked.marks) + 4u + 2u);
        squares.resize(4u * static_cast<size_t>(marked.marks));
        for (size_t i = 0; i < squares.size(); i += 4) {
            const LineOp& top = squares[i];
            const double x = (top.from.x + top.to.x) / 2.0;
            const double y = top.from.y + (top.to.x - top.from.x) / 2.0;
            EXPECT_NEAR(nearestCurveY(curves, top.colour, x, y), y, 4.0)
                << analysisName(analysis) << " mark " << i / 4 << " at " << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace morvant
