// Whole drawing passes of the four analyses, as the window paints them.
#include <algorithm>
#include <optional>

#include "TestSupport.h"
#include "pass/AnalysisDriver.h"
#include "curves/CurvePlot.h"
#include "curves/Response.h"
#include "shell/WindowState.h"
#include "pass/PaintPass.h"

namespace morvant {
namespace {

constexpr Colour kBlack = 0x000000;
constexpr Colour kBlue = 0x0000ff;
constexpr Colour kMagenta = 0xff00ff;
constexpr Colour kWhite = 0xffffff;

class PassTest : public testing::DrawingTest {
protected:
    // The start-up drawing (gain and phase) first, as after the window opens,
    // then the chosen analysis on a clean recording.
    void paint(Analysis analysis) {
        paintWindow(face(), surface);
        model().setAnalysis(analysis);
        surface.clear();
        paintWindow(face(), surface);
    }
    // Operations equal to `op`.
    size_t count(const DrawOp& op) const { return std::count(surface.ops().begin(), surface.ops().end(), op); }
    // Texts drawn at `at` containing `part`, in `colour` when one is given.
    size_t textsAt(Point at, std::string_view part, std::optional<Colour> colour = std::nullopt) const {
        size_t n = 0;
        for (const TextOp& t : opsOf<TextOp>())
            n += t.at == at && t.text.find(part) != std::string::npos && (!colour || t.colour == *colour);
        return n;
    }
    size_t textsWith(std::string_view part) const {
        size_t n = 0;
        for (const TextOp& t : opsOf<TextOp>()) n += t.text.find(part) != std::string::npos;
        return n;
    }
    // Index of the first operation for which `match` holds; npos when none.
    template <typename Match>
    size_t firstIndexWhere(Match match) const {
        const std::vector<DrawOp>& ops = surface.ops();
        for (size_t i = 0; i < ops.size(); ++i)
            if (match(ops[i])) return i;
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
    // Plain texts: an 8 x 16 cell, upright, from the top left.
    auto plain = [](Point at, const char* text, Colour colour) {
        return DrawOp(TextOp{at, text, 16, 8, 0, colour, TextAlign::TopLeft});
    };
    EXPECT_EQ(count(plain({116, 4}, "ＦＥＴ負帰還増幅器の利得、位相－周波数特性 ", kBlack)), 1u);
    EXPECT_EQ(textsAt({520, 398}, "20"), 1u);  // the date stamp
    EXPECT_EQ(count(plain({522, 24}, "負帰還率", kBlack)), 1u);
    EXPECT_EQ(count(plain({526, 40}, "  ［％］", kBlack)), 1u);
    const char* values[] = {"0 ", "1.00 ", "3.00 ", "10.0 ", "30.0 ", "100 "};
    const Colour colours[] = {0x000000, 0x0000ff, 0xff0000, 0xff00ff, 0x00ff00, 0x00ffff};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(values[i]);
        EXPECT_EQ(count(plain({528, 56 + 16 * i}, values[i], colours[i])), 1u);
    }
    // The tag after every curve, always at the same spot, in slot 3.
    EXPECT_EQ(count(plain({412, 25}, "(Quelvrin)", kMagenta)), 6u);
    // The print hint at column -7 and the empty key echo at column 36, row 24.
    EXPECT_EQ(count(RectOp{{8, 401}, {403, 416}, kBlue}), 6u);
    EXPECT_EQ(count(RectOp{{352, 401}, {357, 416}, kBlue}), 6u);
    EXPECT_EQ(textsAt({10, 400}, "印刷", kWhite), 6u);
    // The completion signal ends the pass.
    ASSERT_GE(ops.size(), 101u);
    EXPECT_EQ(ops[ops.size() - 101], DrawOp(BeepOp{}));
    EXPECT_EQ(ops.back(), DrawOp(FlashOp{}));
    EXPECT_EQ(count(FlashOp{}), 100u);
    EXPECT_EQ(model().passState().curvesDrawn, 0);
    EXPECT_EQ(model().passState().labelsDrawn, 0);
    EXPECT_EQ(model().passState().feedbackRatio, 1.0);
}

TEST_F(PassTest, EveryCurveIsTwoPolylinesOf250Points) {
    paint(Analysis::GainPhase);
    // Curve 1 (blue): per panel one start dot and 250 segments, the first of zero length.
    size_t blue = 0, cyanAtLeftEdge = 0;
    for (const LineOp& line : opsOf<LineOp>()) {
        blue += line.colour == kBlue && line.width == 1;
        cyanAtLeftEdge += line.colour == 0x00ffff && line.from.x == 64 && line.to.x == 64;
    }
    EXPECT_EQ(blue, 2u * 251u);
    // No line joins one curve's end to the next curve's start: every curve
    // begins with a dot at the left edge of each panel.
    EXPECT_EQ(cyanAtLeftEdge, 4u);
}

TEST_F(PassTest, FrameIsDrawnBeforeTheCurvesAndOnlyOnce) {
    paint(Analysis::Gain);
    const size_t title = firstIndexWhere([](const DrawOp& op) {
        const TextOp* t = std::get_if<TextOp>(&op);
        return t != nullptr && t->text == "ＦＥＴ負帰還増幅器の利得－周波数特性 ";
    });
    const size_t firstClip = firstIndexWhere([](const DrawOp& op) { return std::holds_alternative<ClipOp>(op); });
    ASSERT_NE(title, std::string::npos);
    EXPECT_LT(title, firstClip);
    EXPECT_EQ(textsAt({140, 4}, "利得－周波数特性"), 1u);
    EXPECT_EQ(textsAt({232, 348}, "周波数［Ｈｚ］"), 1u);
    // Single-panel graphs keep the hint grid of the two-panel layout: column 1, echo at 43.
    EXPECT_EQ(count(RectOp{{72, 401}, {467, 416}, kBlue}), 6u);
    EXPECT_EQ(count(RectOp{{408, 401}, {413, 416}, kBlue}), 6u);
}

TEST_F(PassTest, VectorLocusUsesTheNarrowFrame) {
    paint(Analysis::Locus);
    EXPECT_EQ(textsAt({392, 398}, "20"), 1u);
    EXPECT_EQ(textsAt({394, 24}, "負帰還率"), 1u);
    EXPECT_GT(count(ClipOp{{96, 36}, {576, 492}}), 0u);  // 320 x 304 at 1.5
    EXPECT_EQ(textsWith("ＦＥＴ負帰還増幅器のベクトル軌跡 "), 1u);
}

TEST_F(PassTest, KeyEchoFollowsThePrintHint) {
    model().setKeyEcho('x');
    paint(Analysis::Phase);
    EXPECT_EQ(count(RectOp{{408, 401}, {421, 416}, kBlue}), 6u);
    EXPECT_EQ(count(TextOp{{410, 400}, "x", 16, 8, 0, 0xff0000, TextAlign::TopLeft}), 6u);
}

TEST_F(PassTest, PrintJobLeavesOutHintAndEcho) {
    paintWindow(face(), surface);
    surface.clear();
    model().setKeyEcho('p');
    print(7.5, 7.5);
    EXPECT_EQ(textsWith("印刷"), 0u);
    for (const TextOp& t : opsOf<TextOp>()) EXPECT_NE(t.text, "p");
    EXPECT_EQ(textsWith("(Quelvrin)"), 6u);
    EXPECT_EQ(surface.ops().back(), DrawOp(FlashOp{}));
    EXPECT_TRUE(opsOf<MappingOp>().empty());
}

TEST_F(PassTest, GainDrawingLeavesThePhaseMemoryAlone) {
    paintWindow(face(), surface);
    const UnwrapState& unwrapState = model().passState().unwrap;
    const UnwrapState afterStartup = unwrapState;
    model().setAnalysis(Analysis::Gain);
    paintWindow(face(), surface);
    model().setAnalysis(Analysis::Locus);
    paintWindow(face(), surface);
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
    PassOwner owner{model().choices(), model().passState(), &window,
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
    for (const LineOp& line : opsOf<LineOp>()) EXPECT_NE(line.colour, kBlue);
    EXPECT_EQ(textsWith("1.00 "), 0u);
    EXPECT_EQ(count(TextOp{{528, 88}, "3.00 ", 16, 8, 0, 0xff0000, TextAlign::TopLeft}), 1u);  // its own row, 3
}

// Each owner of a pass keeps its own state: drawing for one leaves the
// other's unwrap memory and counters as they were.
TEST_F(PassTest, EachOwnerKeepsItsOwnPassState) {
    PassChoices choices;
    choices.analysis = Analysis::Phase;
    CurveState other;
    PassOwner owner{choices, other, &window, {}};
    paintAnalysis(surface, owner);
    EXPECT_NE(other.unwrap.previousRawPhase, 0.0);
    EXPECT_EQ(other.feedbackRatio, 1.0);
    EXPECT_EQ(model().passState().unwrap.previousRawPhase, 0.0);
    EXPECT_EQ(model().passState().feedbackRatio, 0.0);
    other.reset();
    EXPECT_EQ(other.unwrap.previousRawPhase, 0.0);
    EXPECT_EQ(other.curvesDrawn, 0);
}

}  // namespace
}  // namespace morvant
