// The logarithmic sweep, the gain and phase conversion and phase unwrapping.
#include <cmath>
#include <vector>

#include "TestSupport.h"
#include "pass/AnalysisDriver.h"
#include "plot/BodeCurves.h"
#include "plot/Response.h"

namespace morvant {
namespace {

class SweepTest : public testing::ProgramStateTest {
protected:
    GraphDescriptor d;
    SweepState sweepState;
    void SetUp() override {
        ProgramStateTest::SetUp();
        storeAnalysisDescriptor(d, designCircuit(), Analysis::GainPhase);
    }
    std::vector<double> frequencies() {
        std::vector<double> out;
        for (startSweep(sweepState, d); sweepContinues(sweepState, d) && out.size() < 100000;
             nextSweepFrequency(sweepState))
            out.push_back(sweepState.sweepFrequency);
        return out;
    }
};

TEST_F(SweepTest, DriverRangeGives250PointsByRepeatedMultiplication) {
    std::vector<double> f = frequencies();
    ASSERT_EQ(f.size(), 250u);
    EXPECT_EQ(sweepState.sweepRatio, 1.076465213629835);
    EXPECT_EQ(f[0], 0.1);
    EXPECT_EQ(f[1], 0.1076465213629835);
    EXPECT_EQ(f[2], 0.11587773561551262);
    EXPECT_EQ(f[125], 1000.0000000000073);
    EXPECT_EQ(f[127], 1158.7773561551346);
    EXPECT_EQ(f[248], 8629785.47766982);
    EXPECT_EQ(f[249], 9289663.86779949);
    EXPECT_EQ(sweepState.sweepFrequency, 10000000.000000138);  // the product that ends it
}

TEST_F(SweepTest, RangesThatCannotAdvanceYieldNoPoints) {
    struct Case {
        const char* name;
        double freqMin, freqMax;
        int pointCount;
    };
    const Case cases[] = {
        {"start above stop", 1e7, 0.1, 250},
        {"equal ends", 1000.0, 1000.0, 250},
        {"no points", 0.1, 1e7, 0},
        {"negative count", 0.1, 1e7, -5},
        {"negative start", -1.0, 1e7, 250},
        {"NaN start", std::nan(""), 1e7, 250},
        {"ratio rounds to one", 1.0, 1.0 + 1e-15, 1000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d.freqMin = c.freqMin;
        d.freqMax = c.freqMax;
        d.pointCount = c.pointCount;
        EXPECT_TRUE(frequencies().empty());
    }
}

TEST_F(SweepTest, EvaluationSetsTheProgramsAngularFrequency) {
    const AmplifierConstants k = designCircuit().amplifier;
    const AmplifierDerived derived = deriveAmplifier(k);
    startSweep(sweepState, d);
    const CurveResponse curve{k, derived, 0.03};
    // s = (0, 6.2831854 x 0.1) at the first point, for every curve of the family.
    EXPECT_EQ(curve.at(sweepState.sweepFrequency), feedbackGainAt(k, derived, 0.03, Complex(0.0, 0.62831854)));
}

TEST(GainAndPhase, ConvertsWithTheProgramsPi) {
    struct Case {
        const char* name;
        Complex response;
        double gainDb, phaseDeg;
    };
    const Case cases[] = {
        {"3+4j", {3, 4}, 13.979400086720377, 53.130101569274146},
        {"-80+0j", {-80, 0.0}, 38.06179973983887, 179.99999734089107},
        {"-80-0j", {-80, -0.0}, 38.06179973983887, -179.99999734089107},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SweepState sweepState;
        gainAndPhase(sweepState, c.response);
        EXPECT_EQ(sweepState.gainDb, c.gainDb);
        EXPECT_EQ(sweepState.phaseDeg, c.phaseDeg);
    }
}

TEST(UnwrapPhase, CountsJumpsAgainstThePreviousDirection) {
    struct Case {
        const char* name;
        double previousRaw, previousStep;
        std::vector<double> raw, corrected;
    };
    const Case cases[] = {
        {"falling through -180", -178.0, -1.0, {-179.0, 179.5, 178.0}, {-179.0, -180.5, -182.0}},
        {"rising through +180", 178.0, 1.0, {179.0, -179.5, -178.0}, {179.0, 180.5, 182.0}},
        {"step of exactly 330 is no wrap", -100.0, -1.0, {-165.0, 165.0}, {-165.0, 165.0}},
        {"jump with the previous direction stays a jump", -170.0, 1.0, {170.0}, {170.0}},
        {"first point after start compares with 0", 0.0, 0.0, {-90.0}, {-90.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnwrapState unwrapState{0, 0, c.previousRaw, c.previousStep};
        for (size_t i = 0; i < c.raw.size(); ++i) {
            double p = c.raw[i];
            unwrapPhase(unwrapState, p);
            EXPECT_EQ(p, c.corrected[i]) << "point " << i;
        }
    }
}

TEST(UnwrapPhase, ResetClearsOnlyTheCounters) {
    UnwrapState unwrapState{2, 1, 45.0, -3.0};
    resetPhaseUnwrap(unwrapState);
    EXPECT_EQ(unwrapState.wrapsDown, 0);
    EXPECT_EQ(unwrapState.wrapsUp, 0);
    EXPECT_EQ(unwrapState.previousRawPhase, 45.0);
    EXPECT_EQ(unwrapState.previousPhaseStep, -3.0);
}

}  // namespace
}  // namespace morvant
