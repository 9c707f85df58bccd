// 漸近線 as the renderer draws them: each shown curve's straight lines meet at
// the corners the poles give, to the logical pixel of a mapping worked out
// here; the phase ramps break a decade either side of each corner; nothing
// changes unless they are asked for, and they only add to the picture.
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "RenderedPass.h"
#include "TestSupport.h"
#include "app/RenderCommandLine.h"
#include "app/RenderProgram.h"
#include "draw/DrawListJson.h"
#include "draw/RecordingSurface.h"
#include "model/PoleZero.h"
#include "pass/AsymptoteMarks.h"

namespace morvant {
namespace {

struct Painted {
    std::vector<DrawOp> ops;
    GraphViewports views;
};

Painted paint(Analysis analysis, bool asymptotes, const Circuit& circuit = designCircuit()) {
    RenderOptions options;
    options.analysis = analysis;
    options.circuit = circuit;
    options.asymptotes = asymptotes;
    const testing::RenderedPass pass = testing::renderedPass(options);
    return {pass.ops, pass.viewports};
}

struct Pixel {
    int x, y;
};

// left + floor(width t + 0.5) and bottom - floor(height t + 0.5).
Pixel expectedPixel(const PlotViewport& v, double hz, double value) {
    const double tx = std::log10(hz / v.xMin) / std::log10(v.xMax / v.xMin);
    const double ty = (value - v.yMin) / (v.yMax - v.yMin);
    return {v.left + static_cast<int>(std::floor(v.width * tx + 0.5)),
            v.bottom - static_cast<int>(std::floor(v.height * ty + 0.5))};
}

std::vector<LineOp> dashedLines(const std::vector<DrawOp>& ops, Colour colour) {
    std::vector<LineOp> lines;
    for (const DrawOp& op : ops)
        if (const auto* l = std::get_if<LineOp>(&op); l != nullptr && l->colour == colour && l->style == PenStyle::Dash)
            lines.push_back(*l);
    return lines;
}

// One dashed segment ends at the pixel and another starts there.
bool segmentsMeetAt(const std::vector<LineOp>& lines, Pixel p) {
    bool ending = false, starting = false;
    for (const LineOp& l : lines) {
        ending = ending || l.to == Point{p.x, p.y};
        starting = starting || l.from == Point{p.x, p.y};
    }
    return ending && starting;
}

struct Corners {
    double lowerHz, upperHz, midbandDb;
};

// The corners are the poles' |p| / 2 pi; the midband level is the gain at the
// centre 1 / (2 pi sqrt c2), where the band-pass peaks, evaluated apart from
// the model (std::complex).
Corners cornersOf(const Circuit& c, double beta) {
    const GainPolynomial g = gainPolynomial(c.amplifier, deriveAmplifier(c.amplifier), beta);
    const PoleZeroSet pz = polesAndZeros(g);
    const double centre = bandPassFigures(g).centreHz;
    return {poleHz(pz.poles[0]), poleHz(pz.poles[1]),
            20.0 * std::log10(std::abs(testing::referenceGain(c.amplifier, beta, centre)))};
}

TEST(Asymptotes, GainLinesMeetTheMidbandAtThePolesCorners) {
    Circuit changed = designCircuit();
    changed.amplifier.couplingCapacitance = 1e-6;
    changed.curves[3].shown = false;
    for (const Circuit& circuit : {designCircuit(), changed}) {
        for (const Analysis analysis : {Analysis::GainPhase, Analysis::Gain}) {
            const Painted painted = paint(analysis, true, circuit);
            const PlotViewport& v = analysis == Analysis::GainPhase ? painted.views.upper : painted.views.single;
            for (int i = 0; i < kCurveCount; ++i) {
                const FeedbackCurve& curve = circuit.curves[static_cast<std::size_t>(i)];
                SCOPED_TRACE(::testing::Message() << analysisName(analysis) << " ratio " << curve.ratio);
                const std::vector<LineOp> lines = dashedLines(painted.ops, classicPalette()[curveColour(i)]);
                if (!curve.shown) {
                    EXPECT_TRUE(lines.empty());
                    continue;
                }
                const Corners k = cornersOf(circuit, curve.ratio);
                for (double corner : {k.lowerHz, k.upperHz}) {
                    if (corner <= circuit.sweep.freqMin || corner >= circuit.sweep.freqMax) continue;
                    EXPECT_TRUE(segmentsMeetAt(lines, expectedPixel(v, corner, k.midbandDb))) << corner << " Hz";
                }
            }
        }
    }
}

// Without feedback the corners are 15.39 Hz and 76.43 kHz (the roots of
// 1 + c1 s + c2 s^2 with c1 = 10.343048 ms, c2 = 2.1532624e-8 s^2): the phase
// line leaves -90 degrees at 1.539 Hz, reaches -180 at 153.9 Hz, leaves it at
// 7.643 kHz and reaches -270 at 764.3 kHz.
TEST(Asymptotes, PhaseRampsBreakADecadeEitherSideOfEachCorner) {
    const Circuit c = designCircuit();
    const Painted painted = paint(Analysis::Phase, true, c);
    const std::vector<LineOp> lines = dashedLines(painted.ops, classicPalette()[curveColour(0)]);
    const Corners k = cornersOf(c, 0.0);
    EXPECT_NEAR(k.lowerHz, 15.39, 0.01);
    EXPECT_NEAR(k.upperHz, 76430.0, 10.0);
    for (const auto& [hz, deg] : std::vector<std::pair<double, double>>{
             {k.lowerHz / 10.0, -90.0}, {k.lowerHz * 10.0, -180.0}, {k.upperHz / 10.0, -180.0}, {k.upperHz * 10.0, -270.0}})
        EXPECT_TRUE(segmentsMeetAt(lines, expectedPixel(painted.views.single, hz, deg))) << hz << " Hz";
}

// Off (the default), every analysis draws as before; on, the classic picture
// is drawn first and the lines only come after it, and only on graphs of
// frequency.
TEST(Asymptotes, OnlyAppendAndOnlyToGraphsOfFrequency) {
    for (const AnalysisInfo& info : allAnalyses()) {
        SCOPED_TRACE(std::string(info.name));
        RenderOptions options;
        options.analysis = info.analysis;
        const Painted plain = paint(info.analysis, false);
        EXPECT_EQ(drawListText(plain.ops), renderDrawList(options));
        const Painted marked = paint(info.analysis, true);
        ASSERT_GE(marked.ops.size(), plain.ops.size());
        EXPECT_TRUE(std::equal(plain.ops.begin(), plain.ops.end(), marked.ops.begin()));
        const bool ofFrequency = shows(*info.kind, Quantity::Gain) || shows(*info.kind, Quantity::Phase);
        EXPECT_EQ(marked.ops.size() > plain.ops.size(), ofFrequency);
    }
}

// A ratio whose stage latches (poles in the right half-plane) has no asymptotes.
TEST(Asymptotes, NoneForAnUnstableStage) {
    const CurveAsymptotes a = curveAsymptotes(designCircuit(), -0.2);
    EXPECT_TRUE(a.gain.empty());
    EXPECT_TRUE(a.phase.empty());
    EXPECT_FALSE(curveAsymptotes(designCircuit(), 0.0).gain.empty());
}

TEST(Asymptotes, AreTheRenderersOption) {
    std::string error;
    const auto on = parseRenderCommandLine({"--asymptotes", "-o", "a.png"}, error);
    ASSERT_TRUE(on.has_value()) << error;
    EXPECT_TRUE(on->options.asymptotes);
    const auto off = parseRenderCommandLine({"-o", "a.png"}, error);
    ASSERT_TRUE(off.has_value()) << error;
    EXPECT_FALSE(off->options.asymptotes);
}

}  // namespace
}  // namespace morvant
