// The logarithmic sweep, the gain and phase conversion and phase unwrapping.
#include <array>
#include <cmath>
#include <complex>
#include <vector>

#include "TestSupport.h"
#include "draw/HeadlessLink.h"
#include "draw/RecordingSurface.h"
#include "pass/AnalysisDriver.h"
#include "pass/PaintPass.h"
#include "curves/BodeCurves.h"
#include "curves/Response.h"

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
    // s = j 0.62831854 (6.2831854 x 0.1) at the first point. Af = A / (1 - 0.03 A)
    // with A = -gm z1 z2 / (z1 + 1/(s Cc) + z2), z1 = R' / (1 + s R' Co),
    // z2 = RG / (1 + s RG Cin), R' = 8 kohm, Co = 6 pF, Cin = 263 pF, worked
    // out in exact rational arithmetic and rounded to doubles. With the true
    // 2 pi the parts move by 3.2e-10 and 7.4e-9; the program's own order of
    // operations stays within a few units of the last place.
    const Complex got = curve.at(sweepState.sweepFrequency);
    EXPECT_NEAR(real(got), -0.010841425978647555, 1e-14);
    EXPECT_NEAR(imag(got), -0.5024208959288898, 1e-14);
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

// The phases one pass plotted, per drawn curve in drawing order: (frequency, phase).
using PlottedCurves = std::vector<std::vector<std::pair<double, double>>>;

PlottedCurves plottedPhases(CurveState& state, Analysis analysis, const Circuit& circuit) {
    PlottedCurves curves;
    PassChoices choices;
    choices.analysis = analysis;
    HeadlessLink window({960, 720}, nullptr);
    RecordingSurface surface;
    PassOwner owner{choices, state, &window, [&curves](const SweepPoint& p) {
                        if (p.index == 0) curves.emplace_back();
                        curves.back().emplace_back(p.frequency, p.plottedPhase);
                    }};
    paintAnalysis(surface, owner, circuit);
    return curves;
}

// The phase the full sweep draws at `hz`: the raw phase written out once more,
// moved by whole turns next to the full sweep's point nearest in log frequency.
double fullSweepPhaseAt(const std::vector<std::pair<double, double>>& full, const AmplifierConstants& k,
                        double beta, double hz) {
    const std::complex<double> a = testing::referenceGain(k, beta, hz);
    const double raw = std::arg(a) * 180.0 / 3.1415927;
    double nearest = full.front().second, gap = INFINITY;
    for (const auto& [f, phase] : full)
        if (std::abs(std::log(f / hz)) < gap) gap = std::abs(std::log(f / hz)), nearest = phase;
    return raw + 360.0 * std::round((nearest - raw) / 360.0);
}

// A sweep over another range draws pieces of the design sweep's curves, on
// their turn, whatever the unwrap memory the previous drawing left.
TEST(NarrowedSweep, PhasesLieOnTheFullSweepsCurves) {
    struct Case {
        const char* name;
        SweepRange sweep;
        Analysis analysis;
        double transconductance;  // S
    };
    const Case cases[] = {
        {"midband to the top", {1.0e4, 1.0e7, 250}, Analysis::GainPhase, 0.01},
        {"from 2 kHz", {2.0e3, 1.0e7, 250}, Analysis::Phase, 0.01},
        {"70 Hz to 5 kHz", {70.0, 5.0e3, 250}, Analysis::GainPhase, 0.01},
        {"above the corner only", {1.0e5, 1.0e7, 40}, Analysis::Phase, 0.01},
        {"below the design's start", {0.01, 1.0e7, 250}, Analysis::GainPhase, 0.01},
        {"design's range, more points", {0.1, 1.0e7, 500}, Analysis::GainPhase, 0.01},
        {"coarse", {1.0, 1.0e6, 30}, Analysis::Phase, 0.01},
        {"changed gm from 10 kHz", {1.0e4, 1.0e7, 250}, Analysis::GainPhase, 0.001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Circuit circuit = designCircuit();
        circuit.amplifier.transconductance = c.transconductance;
        CurveState state;
        const PlottedCurves full = plottedPhases(state, c.analysis, circuit);
        Circuit narrowed = circuit;
        narrowed.sweep = c.sweep;
        // Drawn twice: after the full sweep's memory, then after its own.
        for (int run = 0; run < 2; ++run) {
            const PlottedCurves part = plottedPhases(state, c.analysis, narrowed);
            ASSERT_EQ(part.size(), full.size());
            for (size_t i = 0; i < part.size(); ++i) {
                ASSERT_FALSE(part[i].empty());
                for (const auto& [hz, phase] : part[i])
                    ASSERT_NEAR(phase, fullSweepPhaseAt(full[i], circuit.amplifier, circuit.curves[i].ratio, hz),
                                1e-9)
                        << "run " << run << " curve " << i << " at " << hz;
            }
        }
    }
}

}  // namespace
}  // namespace morvant
