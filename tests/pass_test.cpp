// Whole drawing passes of the four analyses, as the window paints them.
#include <algorithm>

#include "TestSupport.h"
#include "pass/AnalysisDriver.h"
#include "plot/CurvePlot.h"
#include "plot/Response.h"
#include "shell/WindowState.h"
#include "pass/PaintPass.h"

namespace morvant {
namespace {

class PassTest : public testing::DrawingTest {
protected:
    // The start-up drawing (gain and phase) first, as after the window opens,
    // then the chosen analysis on a clean recording.
    void paint(Analysis analysis) {
        paintWindow(surface);
        mainWindowState.choices.analysis = analysis;
        surface.clear();
        paintWindow(surface);
    }
    size_t firstIndexOf(std::string_view fragment) const {
        const std::vector<std::string> lines = drawListLines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(fragment) != std::string::npos) return i;
        return std::string::npos;
    }
};

TEST_F(PassTest, GainAndPhaseLayoutLegendAndSignal) {
    paint(Analysis::GainPhase);
    const std::vector<DrawOp>& ops = surface.ops();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.front(), DrawOp(MappingOp{{640, 480}, {960, 720}}));
    // Both panels carry the decade grid: 8 decades over 448 units, solid black.
    const std::vector<LineOp> lineOps = opsOf<LineOp>();
    auto drawn = [&](const LineOp& line) { return std::find(lineOps.begin(), lineOps.end(), line) != lineOps.end(); };
    for (int x = 64; x <= 512; x += 56) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(drawn(LineOp{{x, 180}, {x, 24}, 0x000000, 1, PenStyle::Solid}));
        EXPECT_TRUE(drawn(LineOp{{x, 352}, {x, 196}, 0x000000, 1, PenStyle::Solid}));
    }
    EXPECT_EQ(linesWith({"\"at\":[116,4]", "ＦＥＴ負帰還増幅器の利得、位相－周波数特性 \""}).size(), 1u);
    EXPECT_EQ(linesWith({"\"at\":[520,398]", "\"text\":\"20"}).size(), 1u);
    EXPECT_EQ(linesWith({"\"at\":[522,24]", "負帰還率"}).size(), 1u);
    EXPECT_EQ(linesWith({"\"at\":[526,40]", "  ［％］"}).size(), 1u);
    const char* values[] = {"0 ", "1.00 ", "3.00 ", "10.0 ", "30.0 ", "100 "};
    const char* colours[] = {"#000000", "#0000ff", "#ff0000", "#ff00ff", "#00ff00", "#00ffff"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(values[i]);
        std::string at = "\"at\":[528," + std::to_string(56 + 16 * i) + "]";
        EXPECT_EQ(linesWith({at, std::string("\"text\":\"") + values[i] + "\"", colours[i]}).size(), 1u);
    }
    // The tag after every curve, always at the same spot, in slot 3.
    EXPECT_EQ(linesWith({"\"at\":[412,25]", "(Quelvrin)", "#ff00ff"}).size(), 6u);
    // The print hint at column -7 and the empty key echo at column 36, row 24.
    EXPECT_EQ(linesWith({R"({"op":"rect","from":[8,401],"to":[403,416],"colour":"#0000ff"})"}).size(), 6u);
    EXPECT_EQ(linesWith({R"({"op":"rect","from":[352,401],"to":[357,416],"colour":"#0000ff"})"}).size(), 6u);
    EXPECT_EQ(linesWith({"\"at\":[10,400]", "印刷", "#ffffff"}).size(), 6u);
    // The completion signal ends the pass.
    ASSERT_GE(ops.size(), 101u);
    EXPECT_EQ(ops[ops.size() - 101], DrawOp(BeepOp{}));
    EXPECT_EQ(ops.back(), DrawOp(FlashOp{}));
    EXPECT_EQ(countOp("flash"), 100u);
    EXPECT_EQ(mainWindowState.pass.curvesDrawn, 0);
    EXPECT_EQ(mainWindowState.pass.labelsDrawn, 0);
    EXPECT_EQ(mainWindowState.pass.feedbackRatio, 1.0);
}

TEST_F(PassTest, EveryCurveIsTwoPolylinesOf250Points) {
    paint(Analysis::GainPhase);
    // Curve 1 (blue): per panel one start dot and 250 segments, the first of zero length.
    EXPECT_EQ(linesWith({"\"op\":\"line\"", "#0000ff", "\"width\":1,"}).size(), 2u * 251u);
    // No line joins one curve's end to the next curve's start: every curve
    // begins with a dot at the left edge of each panel.
    EXPECT_EQ(linesWith({"\"op\":\"line\"", "\"from\":[64,", "\"to\":[64,", "#00ffff"}).size(), 4u);
}

TEST_F(PassTest, FrameIsDrawnBeforeTheCurvesAndOnlyOnce) {
    paint(Analysis::Gain);
    size_t title = firstIndexOf("ＦＥＴ負帰還増幅器の利得－周波数特性 ");
    size_t firstClip = firstIndexOf("\"op\":\"clip\"");
    ASSERT_NE(title, std::string::npos);
    EXPECT_LT(title, firstClip);
    EXPECT_EQ(linesWith({"\"at\":[140,4]", "利得－周波数特性"}).size(), 1u);
    EXPECT_EQ(linesWith({"\"at\":[232,348]", "周波数［Ｈｚ］"}).size(), 1u);
    // Single-panel graphs keep the hint grid of the two-panel layout: column 1, echo at 43.
    EXPECT_EQ(linesWith({R"({"op":"rect","from":[72,401],"to":[467,416],"colour":"#0000ff"})"}).size(), 6u);
    EXPECT_EQ(linesWith({R"({"op":"rect","from":[408,401],"to":[413,416],"colour":"#0000ff"})"}).size(), 6u);
}

TEST_F(PassTest, VectorLocusUsesTheNarrowFrame) {
    paint(Analysis::Locus);
    EXPECT_EQ(linesWith({"\"at\":[392,398]", "\"text\":\"20"}).size(), 1u);
    EXPECT_EQ(linesWith({"\"at\":[394,24]", "負帰還率"}).size(), 1u);
    EXPECT_TRUE(hasLine(R"({"op":"clip","from":[96,36],"to":[576,492]})"));
    EXPECT_EQ(linesWith({"ＦＥＴ負帰還増幅器のベクトル軌跡 "}).size(), 1u);
}

TEST_F(PassTest, KeyEchoFollowsThePrintHint) {
    mainWindowState.choices.keyText[0] = 'x';
    paint(Analysis::Phase);
    EXPECT_EQ(linesWith({R"({"op":"rect","from":[408,401],"to":[421,416],"colour":"#0000ff"})"}).size(), 6u);
    EXPECT_EQ(linesWith({"\"at\":[410,400]", "\"text\":\"x\"", "#ff0000"}).size(), 6u);
}

TEST_F(PassTest, PrintJobLeavesOutHintAndEcho) {
    paintWindow(surface);
    surface.clear();
    mainWindowState.choices.keyText[0] = 'p';
    print(7.5, 7.5);
    EXPECT_TRUE(linesWith({"印刷"}).empty());
    EXPECT_TRUE(linesWith({"\"text\":\"p\""}).empty());
    EXPECT_EQ(linesWith({"(Quelvrin)"}).size(), 6u);
    EXPECT_EQ(drawListLines().back(), R"({"op":"flash"})");
    EXPECT_TRUE(linesWith({"\"op\":\"mapping\""}).empty());
}

TEST_F(PassTest, GainDrawingLeavesThePhaseMemoryAlone) {
    paintWindow(surface);
    const UnwrapState& unwrapState = mainWindowState.pass.unwrap;
    const UnwrapState afterStartup = unwrapState;
    mainWindowState.choices.analysis = Analysis::Gain;
    paintWindow(surface);
    mainWindowState.choices.analysis = Analysis::Locus;
    paintWindow(surface);
    EXPECT_EQ(unwrapState.previousRawPhase, afterStartup.previousRawPhase);
    EXPECT_EQ(unwrapState.previousPhaseStep, afterStartup.previousPhaseStep);
}

// The circuit value decides what a pass draws: a hidden curve leaves its
// colour, legend row and sweep out; the sweep range is the circuit's.
TEST_F(PassTest, CircuitValueDecidesCurvesAndSweep) {
    Circuit circuit;
    circuit.curves[1].shown = false;  // 1 %, the blue curve
    circuit.sweep = {10.0, 1.0e4, 30};
    std::vector<SweepPoint> points;
    PassOwner owner{mainWindowState.choices, mainWindowState.pass, &window,
                    [&points](const SweepPoint& p) { points.push_back(p); }};
    paintAnalysis(surface, owner, circuit);
    std::vector<double> betas;
    for (const SweepPoint& p : points) {
        if (p.index == 0) {
            betas.push_back(p.beta);
            EXPECT_EQ(p.frequency, 10.0);
        }
        EXPECT_LE(p.frequency, 1.0e4);
    }
    EXPECT_EQ(betas, (std::vector<double>{0.0, 0.03, 0.1, 0.3, 1.0}));
    EXPECT_EQ(points.size() % 5, 0u);
    EXPECT_GE(points.size(), 5u * 30u);
    EXPECT_TRUE(linesWith({"\"op\":\"line\"", "#0000ff"}).empty());
    EXPECT_TRUE(linesWith({"\"text\":\"1.00 \""}).empty());
    EXPECT_EQ(linesWith({"\"text\":\"3.00 \"", "#ff0000"}).size(), 1u);
}

// Each owner of a pass keeps its own state: drawing for one leaves the
// other's unwrap memory and counters as they were.
TEST_F(PassTest, EachOwnerKeepsItsOwnPassState) {
    WindowChoices choices;
    choices.analysis = Analysis::Phase;
    PassState other;
    PassOwner owner{choices, other, &window, {}};
    paintAnalysis(surface, owner);
    EXPECT_NE(other.unwrap.previousRawPhase, 0.0);
    EXPECT_EQ(other.feedbackRatio, 1.0);
    EXPECT_EQ(mainWindowState.pass.unwrap.previousRawPhase, 0.0);
    EXPECT_EQ(mainWindowState.pass.feedbackRatio, 0.0);
    other.reset();
    EXPECT_EQ(other.unwrap.previousRawPhase, 0.0);
    EXPECT_EQ(other.curvesDrawn, 0);
}

}  // namespace
}  // namespace morvant
