// The complex arithmetic and the amplifier model.
#include <cmath>
#include <complex>

#include "TestSupport.h"
#include "model/Amplifier.h"
#include "model/Circuit.h"
#include "model/PhaseBranch.h"
#include "curves/Response.h"

namespace morvant {
namespace {

TEST(Complex, OperatorsFollowTheStatedOrder) {
    struct Case {
        const char* name;
        Complex result, expected;
    };
    const Case cases[] = {
        {"(1+2i)+(3+4i)", Complex(1, 2) + Complex(3, 4), {4, 6}},
        {"1+(2+3i)", 1.0 + Complex(2, 3), {3, 3}},
        {"1-(2+3i)", 1.0 - Complex(2, 3), {-1, -3}},
        {"(1+2i)(3+4i)", Complex(1, 2) * Complex(3, 4), {-5, 10}},
        {"2(3+4i)", 2.0 * Complex(3, 4), {6, 8}},
        {"1/i", 1.0 / Complex(0, 1), {0, -1}},
        {"i*i", Complex(0, 1) * Complex(0, 1), {-1, 0}},
        {"(1+2i)/(3+4i)", Complex(1, 2) / Complex(3, 4), {(1.0 * 3 + 2.0 * 4) / 25.0, (2.0 * 3 - 1.0 * 4) / 25.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, c.expected);
    }
    Complex q = Complex(1, 2) / Complex(3, 4);
    EXPECT_NEAR(real(q), 0.44, 1e-15);
    EXPECT_NEAR(imag(q), 0.08, 1e-15);
}

TEST(Complex, DivisionByZeroGivesNonFiniteParts) {
    Complex q = Complex(1, 0) / Complex(0, 0);
    EXPECT_FALSE(std::isfinite(q.re) && std::isfinite(q.im));
    Complex r = 1.0 / Complex(0, 0);
    EXPECT_FALSE(std::isfinite(r.re) && std::isfinite(r.im));
}

// Exactly the products and sums written, without a fused multiply-add: a
// contracted a.re*b.re - a.im*b.im would keep the exact product's low bits.
TEST(Complex, ProductIsNotContracted) {
    volatile double x = 1.0 + 0x1p-30;
    Complex a(x, x);
    Complex p = a * a;
    double rounded = x * x;
    EXPECT_EQ(p.re, rounded - rounded);
}

class AmplifierTest : public testing::ProgramStateTest {};

TEST_F(AmplifierTest, DerivedValues) {
    const AmplifierDerived derived = deriveAmplifier(designCircuit().amplifier);
    EXPECT_DOUBLE_EQ(derived.loadResistance, 8000.0);
    EXPECT_DOUBLE_EQ(derived.outputCapacitance, 6e-12);
    EXPECT_EQ(derived.nextGateResistance, 1e6);
    EXPECT_DOUBLE_EQ(derived.midbandGain, -80.0);
    EXPECT_DOUBLE_EQ(derived.inputCapacitance, 2.63e-10);
}

TEST_F(AmplifierTest, FeedbackGainAtTabledPoints) {
    struct Case {
        double frequency, beta, re, im, gainDb, phaseDeg;
    };
    const Case cases[] = {
        {0.1, 0, -0.00326648, -0.502634, -5.9748, -90.372},
        {1000, 0, -77.3462, -0.178438, 37.7688, -179.868},
        {1000, 0.01, -43.6132, -0.056734, 32.7924, -179.925},
        {1000, 1, -0.987236, -2.90703e-5, -0.1116, -179.998},
        {10000, 0, -76.0754, 9.83407, 37.6969, 172.634},
        {1e7, 0, -0.00452022, 0.591273, -4.5640, 90.438},
    };
    const AmplifierConstants k = designCircuit().amplifier;
    const AmplifierDerived derived = deriveAmplifier(k);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frequency << " Hz, beta " << c.beta);
        Complex af = feedbackGainAt(k, derived, c.beta, Complex(0.0, kTwoPi * c.frequency));
        EXPECT_NEAR(af.re, c.re, 6e-6 * std::fabs(c.re));
        EXPECT_NEAR(af.im, c.im, 6e-6 * std::fabs(c.im));
        double gain = 20.0 * std::log10(std::hypot(af.re, af.im));
        double phase = std::atan2(af.im, af.re) * 180.0 / 3.141592653589793;
        EXPECT_NEAR(gain, c.gainDb, 1e-4);
        EXPECT_NEAR(phase, c.phaseDeg, 1e-3);
    }
}

TEST_F(AmplifierTest, NoFeedbackGivesTheOpenLoopGain) {
    const AmplifierConstants k = designCircuit().amplifier;
    const AmplifierDerived derived = deriveAmplifier(k);
    const Complex s(0.0, kTwoPi * 1234.5);
    EXPECT_EQ(feedbackGainAt(k, derived, 0.0, s), amplifierGainAt(k, derived, s));
}

using testing::referenceGain;

// The gain of any circuit, with no drawing pass and no program state: the
// pure function agrees with the closed loop computed independently. (That it
// leaves a later pass alone is checked against the golden pictures.)
TEST_F(AmplifierTest, PureGainOfChangedCircuits) {
    Circuit halvedGm;
    halvedGm.amplifier.transconductance = 0.005;
    Circuit biggerCoupling;
    biggerCoupling.amplifier.couplingCapacitance = 1e-7;
    Circuit slowGate;
    slowGate.amplifier.gateDrainCapacitance = 3e-11;
    struct Case {
        const char* name;
        Circuit circuit;
        double beta, hz;
    };
    const Case cases[] = {
        {"design, 1 %", Circuit{}, 0.01, 1000.0},
        {"gm halved, 50 %", halvedGm, 0.5, 1000.0},
        {"gm halved, positive feedback", halvedGm, -0.02, 20.0},
        {"Cc x10, low corner", biggerCoupling, 0.03, 0.2},
        {"Cgd x10, high corner", slowGate, 0.1, 3.0e5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Complex af = closedLoopGain(c.circuit, c.beta, c.hz);
        std::complex<double> expected = referenceGain(c.circuit.amplifier, c.beta, c.hz);
        EXPECT_NEAR(af.re, expected.real(), 1e-12 * std::abs(expected));
        EXPECT_NEAR(af.im, expected.imag(), 1e-12 * std::abs(expected));
    }
    // The design's circuit through the pure function is the pass's value, bit for bit.
    const AmplifierConstants k = designCircuit().amplifier;
    const CurveResponse curve{k, deriveAmplifier(k), 0.3};
    EXPECT_EQ(closedLoopGain(designCircuit(), 0.3, 1234.5), curve.at(1234.5));
}

// The followed phase is the raw phase plus whole turns: below -180 once the
// design's curves have passed the midband, the raw phase itself where
// nothing can be followed, and it gives an answer for any frequency (a phase
// near underflow is rounding noise: the walk must still end).
TEST(FollowedPhase, RawPhasePlusTheTurnsOfTheCurve) {
    struct Case {
        const char* name;
        double beta, hz;
        double turns;  // expected (followed - raw) / 360; NaN: the raw phase itself, whatever it is
    };
    const double none = std::nan("");
    const Case cases[] = {
        {"the start", 0.0, 0.1, 0.0},
        {"below the start", 0.0, 1.0e-3, 0.0},
        {"low corner", 0.01, 20.0, 0.0},
        {"past the midband", 0.0, 1.0e4, -1.0},
        {"top", 1.0, 1.0e7, -1.0},
        {"far above", 0.3, 1.0e15, -1.0},
        {"zero", 0.0, 0.0, none},
        {"negative", 0.0, -5.0, none},
        {"not a number", 0.0, std::nan(""), none},
        {"infinite", 0.0, INFINITY, none},
        {"tiny", 0.0, 1.0e-300, none},
        {"huge", 0.0, 1.0e300, none},
    };
    const Circuit circuit = designCircuit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double raw = std::arg(testing::referenceGain(circuit.amplifier, c.beta, c.hz)) * 180.0 / 3.1415927;
        const double followed = followedPhaseDeg(circuit, c.beta, c.hz);
        if (std::isnan(c.turns)) {
            const double own = convertResponse(closedLoopGain(circuit, c.beta, c.hz)).phaseDeg;
            if (std::isfinite(own)) {
                const double turns = (followed - own) / 360.0;
                EXPECT_EQ(turns, std::round(turns));
            }
            continue;
        }
        EXPECT_NEAR(followed, raw + 360.0 * c.turns, 1e-9);
    }
}

}  // namespace
}  // namespace morvant
