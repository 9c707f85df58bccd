// The 極・零点 analysis as the renderer draws it: every shown ratio's poles
// crossed where polesAndZeros puts them, to the logical pixel of a plane whose
// mapping is worked out here (log10 of |s| / 2 pi across the frequency axis,
// the angle from the negative real axis linear from -180 to 180 degrees), the
// root locus through them, the zeros and the centre named inside the plot.
#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "RenderedPass.h"
#include "TestSupport.h"
#include "app/RenderCommandLine.h"
#include "app/RenderProgram.h"
#include "draw/RecordingSurface.h"
#include "model/PoleZero.h"
#include "pass/PoleZeroPlane.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

struct Painted {
    std::vector<DrawOp> ops;
    PlotViewport plane;
};

Painted paintPoles(const Circuit& circuit, Language language = Language::Japanese, double magnification = 1.5) {
    RenderOptions options;
    options.analysis = Analysis::PoleZero;
    options.circuit = circuit;
    options.language = language;
    options.magnification = magnification;
    const testing::RenderedPass pass = testing::renderedPass(options);
    return {pass.ops, pass.viewports.single};
}

struct Pixel {
    int x, y;
    bool operator==(const Pixel&) const = default;
};

// left + floor(width t + 0.5) and bottom - floor(height t + 0.5), t the place
// of the value between the axis's ends.
Pixel expectedPixel(const PlotViewport& v, std::complex<double> pole) {
    const double hz = std::abs(pole) / kTwoPi;
    const double angle = std::arg(std::complex<double>(-pole.real(), pole.imag())) * 180.0 / M_PI;
    const double tx = std::log10(hz / v.xMin) / std::log10(v.xMax / v.xMin);
    const double ty = (angle - v.yMin) / (v.yMax - v.yMin);
    return {v.left + static_cast<int>(std::floor(v.width * tx + 0.5)),
            v.bottom - static_cast<int>(std::floor(v.height * ty + 0.5))};
}

std::vector<LineOp> linesOf(const std::vector<DrawOp>& ops, Colour colour) {
    std::vector<LineOp> lines;
    for (const DrawOp& op : ops)
        if (const auto* line = std::get_if<LineOp>(&op); line != nullptr && line->colour == colour) lines.push_back(*line);
    return lines;
}

bool hasLine(const std::vector<LineOp>& lines, Pixel from, Pixel to) {
    for (const LineOp& l : lines)
        if (l.from == Point{from.x, from.y} && l.to == Point{to.x, to.y}) return true;
    return false;
}

bool hasCross(const std::vector<LineOp>& lines, Pixel at) {
    const int h = kPoleMarkHalf;
    return hasLine(lines, {at.x - h, at.y - h}, {at.x + h, at.y + h}) &&
           hasLine(lines, {at.x - h, at.y + h}, {at.x + h, at.y - h});
}

std::vector<std::complex<double>> polesOf(const Circuit& c, double beta) {
    const PoleZeroSet pz = polesAndZeros(gainPolynomial(c.amplifier, deriveAmplifier(c.amplifier), beta));
    return {{pz.poles[0].re, pz.poles[0].im}, {pz.poles[1].re, pz.poles[1].im}};
}

// The design; a hidden curve and a changed ratio; a positive feedback that
// makes a complex pair near the j-omega axis (c1 nearly cancelled) and one
// that latches (both poles on the positive real axis, at 180 degrees).
std::vector<std::pair<const char*, Circuit>> planeCircuits() {
    Circuit changed = designCircuit();
    changed.curves[2].ratio = 0.5;
    changed.curves[4].shown = false;
    Circuit complexPair = designCircuit();
    complexPair.curves[1].ratio = -0.0127;
    Circuit latching = designCircuit();
    latching.curves[3].ratio = -0.2;
    return {{"design", designCircuit()}, {"changed", changed}, {"complex pair", complexPair}, {"latching", latching}};
}

TEST(PoleZeroPlane, CrossesEveryShownRatiosPolesWherePolesAndZerosPutsThem) {
    for (const auto& [name, circuit] : planeCircuits()) {
        SCOPED_TRACE(name);
        const Painted painted = paintPoles(circuit);
        const PlotViewport& v = painted.plane;
        ASSERT_GT(v.width, 0);
        for (int i = 0; i < kCurveCount; ++i) {
            const FeedbackCurve& curve = circuit.curves[static_cast<std::size_t>(i)];
            SCOPED_TRACE(curve.ratio);
            const std::vector<LineOp> lines = linesOf(painted.ops, classicPalette()[curveColour(i)]);
            for (const std::complex<double>& pole : polesOf(circuit, curve.ratio))
                EXPECT_EQ(hasCross(lines, expectedPixel(v, pole)), curve.shown) << pole;
        }
    }
}

TEST(PoleZeroPlane, TheComplexPairSitsOnTheCentresCircleMirroredAboutTheRealAxis) {
    const Circuit c = planeCircuits()[2].second;
    const std::vector<std::complex<double>> poles = polesOf(c, c.curves[1].ratio);
    ASSERT_NE(poles[0].imag(), 0.0);
    const Painted painted = paintPoles(c);
    const Pixel upper = expectedPixel(painted.plane, poles[0]), lower = expectedPixel(painted.plane, poles[1]);
    // The same |s|, the centre's: 1 / sqrt(c2) = 1 / sqrt(2.1532624e-8 s^2), 1084.6 Hz.
    EXPECT_NEAR(std::abs(poles[0]) / kTwoPi, 1084.6, 0.1);
    EXPECT_EQ(upper.x, lower.x);
    const int axis = painted.plane.bottom - painted.plane.height / 2;
    EXPECT_LT(upper.y, axis);
    EXPECT_GT(lower.y, axis);
    EXPECT_NEAR(upper.y - axis, axis - lower.y, 1);
}

// The locus is computed at ratio steps of 0.5 %, so every design ratio's poles
// are points of it: each lies on one of its segments, and its ends are the
// poles at 0 % and at 100 %.
TEST(PoleZeroPlane, TheRootLocusRunsThroughEveryDesignRatiosPoles) {
    const Circuit c = designCircuit();
    const Painted painted = paintPoles(c);
    const std::vector<LineOp> locus = linesOf(painted.ops, classicPalette()[ColourSlot::Grey]);
    ASSERT_FALSE(locus.empty());
    auto onLocus = [&](Pixel p) {
        for (const LineOp& l : locus) {
            const long long cross = static_cast<long long>(l.to.x - l.from.x) * (p.y - l.from.y) -
                                    static_cast<long long>(l.to.y - l.from.y) * (p.x - l.from.x);
            if (cross == 0 && p.x >= std::min(l.from.x, l.to.x) && p.x <= std::max(l.from.x, l.to.x) &&
                p.y >= std::min(l.from.y, l.to.y) && p.y <= std::max(l.from.y, l.to.y))
                return true;
        }
        return false;
    };
    auto isEnd = [&](Pixel p) {
        for (const LineOp& l : locus)
            if (l.from == Point{p.x, p.y} || l.to == Point{p.x, p.y}) return true;
        return false;
    };
    for (double beta : {0.0, 0.01, 0.03, 0.1, 0.3, 1.0})
        for (const std::complex<double>& pole : polesOf(c, beta))
            EXPECT_TRUE(onLocus(expectedPixel(painted.plane, pole))) << beta << " " << pole;
    for (double beta : {0.0, 1.0})
        for (const std::complex<double>& pole : polesOf(c, beta))
            EXPECT_TRUE(isEnd(expectedPixel(painted.plane, pole))) << beta << " " << pole;
    // Feedback drives the slow pole towards the origin and the fast one away,
    // their product fixed: the branches run from the centre's two sides outwards.
    const std::vector<std::complex<double>> open = polesOf(c, 0.0), full = polesOf(c, 1.0);
    EXPECT_LT(expectedPixel(painted.plane, full[0]).x, expectedPixel(painted.plane, open[0]).x);
    EXPECT_GT(expectedPixel(painted.plane, full[1]).x, expectedPixel(painted.plane, open[1]).x);
}

// The zeros' names and the centre's lie inside the plot area, in both languages.
TEST(PoleZeroPlane, NamesTheZerosAndTheCentreInsideThePlot) {
    struct Case {
        Language language;
        const char* origin;
        const char* infinity;
        const char* centre;
    };
    for (const Case& k : {Case{Language::Japanese, "零点 s=0", "零点 s=∞", "中心 f0=1.085kHz"},
                          Case{Language::English, "zero s=0", "zero s=inf", "centre f0=1.085kHz"}}) {
        const Painted painted = paintPoles(designCircuit(), k.language);
        const PlotViewport& v = painted.plane;
        for (const char* wanted : {k.origin, k.infinity, k.centre}) {
            SCOPED_TRACE(wanted);
            int found = 0;
            for (const DrawOp& op : painted.ops) {
                const auto* t = std::get_if<TextOp>(&op);
                if (t == nullptr || t->text != wanted) continue;
                ++found;
                const int right = t->at.x + static_cast<int>(toSjis(t->text).size()) * t->width;
                EXPECT_GE(t->at.x, v.left);
                EXPECT_LE(right, v.left + v.width);
                EXPECT_GE(t->at.y, v.bottom - v.height);
                EXPECT_LE(t->at.y + t->height, v.bottom);
            }
            EXPECT_EQ(found, 1);
        }
    }
}

TEST(PoleZeroPlane, IsTheRenderersPolesAndNotAmongAll) {
    std::string error;
    const auto poles = parseRenderCommandLine({"--analysis", "poles", "-o", "p.png"}, error);
    ASSERT_TRUE(poles.has_value()) << error;
    EXPECT_EQ(poles->options.analysis, Analysis::PoleZero);
    // `all` stays the classic menu's four, so a script that makes them gets the same files.
    const auto all = parseRenderCommandLine({"--analysis", "all", "-o", "out/"}, error);
    ASSERT_TRUE(all.has_value()) << error;
    EXPECT_EQ(all->analyses, (std::vector<Analysis>{Analysis::GainPhase, Analysis::Gain, Analysis::Phase,
                                                     Analysis::Locus}));
}

}  // namespace
}  // namespace morvant
