// The gain's poles and zeros against the circuit evaluated apart from the
// model (std::complex, tests/TestSupport.cpp) and against the corners the
// annotations find by searching the swept curve.
#include <cmath>
#include <complex>

#include "TestSupport.h"
#include "model/PoleZero.h"
#include "teaching/Annotations.h"

namespace morvant {
namespace {

constexpr double kProgramTwoPi = 6.2831854;

std::complex<double> asStd(const Complex& c) { return {c.re, c.im}; }

// Every sweep frequency of every design ratio: the product of the factors is
// the circuit's gain, and each pole is a root of the denominator.
TEST(PolesAndZeros, FactorsRebuildTheGainOverTheSweep) {
    const Circuit c = designCircuit();
    const AmplifierDerived d = deriveAmplifier(c.amplifier);
    for (const FeedbackCurve& curve : c.curves) {
        SCOPED_TRACE(curve.ratio);
        const GainPolynomial g = gainPolynomial(c.amplifier, d, curve.ratio);
        const PoleZeroSet pz = polesAndZeros(g);
        EXPECT_TRUE(pz.stable);
        EXPECT_FALSE(pz.complexPair);
        for (const Complex& p : pz.poles) {
            // Relative to the terms' size: at the fast pole c1 s and c2 s^2 are some 1e4
            // and cancel.
            const std::complex<double> s = asStd(p);
            const double scale = 1.0 + std::abs(g.linear * s) + std::abs(g.quadratic * s * s);
            EXPECT_LT(std::abs(1.0 + g.linear * s + g.quadratic * s * s), 1e-14 * scale);
        }
        const double ratio = std::pow(c.sweep.freqMax / c.sweep.freqMin, 1.0 / c.sweep.pointCount);
        double hz = c.sweep.freqMin;
        for (int i = 0; i <= c.sweep.pointCount; ++i, hz *= ratio) {
            const std::complex<double> expected = testing::referenceGain(c.amplifier, curve.ratio, hz);
            const std::complex<double> got = asStd(factoredGainAt(g, pz, Complex(0.0, kProgramTwoPi * hz)));
            ASSERT_LT(std::abs(got - expected), 1e-9 * std::abs(expected)) << hz << " Hz";
        }
    }
}

// The centre stays at 1 / sqrt(c2) and peak gain times bandwidth stays N / c2
// for every ratio; the corners are where the annotations' search finds them.
TEST(PolesAndZeros, BandPassFiguresAgreeWithTheSearchedCorners) {
    const Circuit c = designCircuit();
    const AmplifierDerived d = deriveAmplifier(c.amplifier);
    const BandPassFigures open = bandPassFigures(gainPolynomial(c.amplifier, d, 0.0));
    EXPECT_NEAR(open.centreHz, 1084.6, 0.05);
    for (const FeedbackCurve& curve : c.curves) {
        SCOPED_TRACE(curve.ratio);
        const GainPolynomial g = gainPolynomial(c.amplifier, d, curve.ratio);
        const BandPassFigures f = bandPassFigures(g);
        const CurveAnnotation a = annotateCurve(c, curve.ratio, 0, nullptr);
        EXPECT_DOUBLE_EQ(f.centreHz, open.centreHz);
        EXPECT_NEAR(f.gainBandwidthHz, open.gainBandwidthHz, 1e-12 * open.gainBandwidthHz);
        EXPECT_NEAR(20.0 * std::log10(f.peakGain), a.midbandGainDb.value, 1e-9);
        EXPECT_NEAR(f.lowerHz, a.lowerHz.value, 1e-8 * f.lowerHz);
        EXPECT_NEAR(f.upperHz, a.upperHz.value, 1e-8 * f.upperHz);
        EXPECT_NEAR(f.lowerHz * f.upperHz, open.centreHz * open.centreHz, 1e-9 * f.lowerHz * f.upperHz);
        // Far apart, the poles are the corners themselves.
        const PoleZeroSet pz = polesAndZeros(g);
        EXPECT_NEAR(poleHz(pz.poles[0]), f.lowerHz, 1e-3 * f.lowerHz);
        EXPECT_NEAR(poleHz(pz.poles[1]), f.upperHz, 1e-3 * f.upperHz);
    }
}

// Coefficients chosen by hand: a complex pair, an unstable pair, coincident poles.
TEST(PolesAndZeros, PairsOfEveryKind) {
    struct Case {
        GainPolynomial g;
        std::complex<double> first, second;
        bool complexPair, stable;
    };
    const Case cases[] = {
        {{-1.0, 1.0, 1.0}, {-0.5, std::sqrt(0.75)}, {-0.5, -std::sqrt(0.75)}, true, true},
        {{-1.0, -3.0, 2.0}, {0.5, 0.0}, {1.0, 0.0}, false, false},
        {{-1.0, 2.0, 1.0}, {-1.0, 0.0}, {-1.0, 0.0}, false, true},
        {{-1.0, 3.0, 2.0}, {-0.5, 0.0}, {-1.0, 0.0}, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.g.linear);
        const PoleZeroSet pz = polesAndZeros(k.g);
        EXPECT_EQ(pz.complexPair, k.complexPair);
        EXPECT_EQ(pz.stable, k.stable);
        EXPECT_LT(std::abs(asStd(pz.poles[0]) - k.first), 1e-15);
        EXPECT_LT(std::abs(asStd(pz.poles[1]) - k.second), 1e-15);
    }
    EXPECT_TRUE(std::isnan(bandPassFigures({-1.0, -3.0, 2.0}).gainBandwidthHz));
}

}  // namespace
}  // namespace morvant
