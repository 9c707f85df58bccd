// Readout numbers and teaching annotations against expectations computed
// apart from the module: hand-derived corners, an independent std::complex
// evaluation of the circuit, and the drawing pass's own curves.
#include <charconv>
#include <clocale>
#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "teaching/Annotations.h"
#include "teaching/Explanation.h"
#include "teaching/Latch.h"
#include "teaching/Readout.h"
#include "teaching/ReadoutPick.h"
#include "teaching/Summary.h"
#include "pass/PaintPass.h"
#include "curves/Response.h"
#include "text/DoubleChars.h"

namespace morvant {
namespace {

constexpr double kProgramTwoPi = 6.2831854;

using testing::referenceGain;

double referenceDb(const AmplifierConstants& k, double beta, double hz) {
    return 20.0 * std::log10(std::abs(referenceGain(k, beta, hz)));
}

// The amplifier is a second-order band-pass, A(s) = kn s / (a s^2 + b s + 1)
// with kn = -gm R' R_in C_c, b = tau1 + tau2 + C_c (R' + R_in) and
// a = tau1 tau2 + C_c (R' tau2 + R_in tau1) (tau1 = R' C_o, tau2 = R_in C_in).
// Feedback only changes b to b - beta kn, so the peak stays at 1 / sqrt(a).
struct BandPass {
    double kn, a, b;
};
BandPass bandPassOf(const AmplifierConstants& k) {
    const double load = 1.0 / (1.0 / k.drainResistance + 1.0 / k.drainResistor);
    const double a0 = -k.transconductance * load;
    const double tau1 = load * (k.drainSourceCapacitance + k.gateDrainCapacitance);
    const double tau2 = k.gateResistor * (k.gateSourceCapacitance + (1.0 - a0) * k.gateDrainCapacitance);
    const double cc = k.couplingCapacitance;
    return {a0 * k.gateResistor * cc, tau1 * tau2 + cc * (load * tau2 + k.gateResistor * tau1),
            tau1 + tau2 + cc * (load + k.gateResistor)};
}

// Where the reference gain crosses `level` between lo and hi (one above, one below).
double referenceCrossing(const AmplifierConstants& k, double beta, double lo, double hi, double level) {
    const bool loAbove = referenceDb(k, beta, lo) >= level;
    for (int i = 0; i < 200 && hi - lo > 1e-15 * hi; ++i) {
        const double mid = std::sqrt(lo * hi);
        ((referenceDb(k, beta, mid) >= level) == loAbove ? lo : hi) = mid;
    }
    return std::sqrt(lo * hi);
}

const char* statusName(ValueStatus s) {
    switch (s) {
        case ValueStatus::Found: return "Found";
        case ValueStatus::BelowSweep: return "BelowSweep";
        case ValueStatus::AboveSweep: return "AboveSweep";
        case ValueStatus::PeakAtRangeEnd: return "PeakAtRangeEnd";
        case ValueStatus::Pole: return "Pole";
        case ValueStatus::NonFinite: return "NonFinite";
        case ValueStatus::InvalidSweep: return "InvalidSweep";
    }
    return "?";
}

#define EXPECT_STATUS(value, expected) EXPECT_STREQ(statusName((value).status), statusName(expected))

TEST(BandwidthAnnotations, CornerDropIsHalfPower) {
    EXPECT_NEAR(kCornerDropDb, 20.0L * std::log10(std::sqrt(2.0L)), 1e-15);
}

// A coupling capacitor of 10 F shorts the coupling (its corner, 1.6e-8 Hz,
// lies far below a sweep from 0.1 mHz) and leaves one pole: the drain node's
// R' || R_in with C_o + C_in, A = A_m / (1 + s / w_H), A_m = A_0 R_in / (R' + R_in),
// w_H = 1 / ((R' || R_in)(C_o + C_in)). Feedback gives exactly
// Af = A_m / (1 - beta A_m) / (1 + s / (w_H (1 - beta A_m))): the corner moves
// up by |1 - beta A_m|. The neglected coupling terms are of relative size
// (tau1 + tau2) / (C_c (R' + R_in)) = 2.6e-11, so 1e-9 is a tolerance forty
// times that, and still a thousand times below a search that slipped by 1e-6.
TEST(BandwidthAnnotations, FirstOrderLowPassCornerMatchesHandDerivation) {
    Circuit c = designCircuit();
    c.amplifier.couplingCapacitance = 10.0;
    c.sweep.freqMin = 1e-4;
    const double rLoad = 8000.0, rIn = 1e6;
    const double am = -80.0 * rIn / (rLoad + rIn);
    const double cOut = 3e-12 + 3e-12, cIn = 2e-11 + 81.0 * 3e-12;
    const double highCorner = 1.0 / (kProgramTwoPi * (rLoad * rIn / (rLoad + rIn)) * (cOut + cIn));  // 74.55 kHz
    for (double beta : {0.0, 0.01, 0.1, 1.0}) {
        SCOPED_TRACE(beta);
        const CurveAnnotation a = annotateCurve(c, beta, 0, nullptr);
        const double factor = 1.0 - beta * am;
        ASSERT_TRUE(a.upperHz.exists());
        EXPECT_NEAR(a.upperHz.value, highCorner * factor, 1e-9 * highCorner * factor);
        EXPECT_NEAR(a.midbandGainDb.value, 20.0 * std::log10(-am / factor), 1e-9);
        EXPECT_STATUS(a.lowerHz, ValueStatus::BelowSweep);
        EXPECT_STATUS(a.bandwidthHz, ValueStatus::BelowSweep);
        EXPECT_STATUS(a.gainBandwidthHz, ValueStatus::BelowSweep);
    }
}

// The design's six curves against the reference: no point of a dense grid
// (20 000 points a decade) lies above the found peak, the peak gain and place
// match the band-pass closed form, and each corner matches a bisection of the
// reference gain started from the dense grid's own bracket.
TEST(BandwidthAnnotations, DesignCircuitMatchesDenseIndependentEvaluation) {
    const Circuit c = designCircuit();
    const CircuitAnnotations all = annotateCircuit(c);
    ASSERT_EQ(all.curves.size(), 6u);
    const BandPass bp = bandPassOf(c.amplifier);
    const double peakHz = 1.0 / (std::sqrt(bp.a) * kProgramTwoPi);  // 1084.6 Hz
    const int n = 160000;
    const double ratio = std::pow(c.sweep.freqMax / c.sweep.freqMin, 1.0 / n);
    for (const CurveAnnotation& a : all.curves) {
        SCOPED_TRACE(a.beta);
        ASSERT_TRUE(a.midbandGainDb.exists());
        const double peakDb = 20.0 * std::log10(-bp.kn / (bp.b - a.beta * bp.kn));
        EXPECT_NEAR(a.midbandGainDb.value, peakDb, 1e-9);
        EXPECT_NEAR(a.midbandHz.value, peakHz, 1e-9 * peakHz);

        std::vector<double> hz(n + 1), db(n + 1);
        for (int i = 0; i <= n; ++i) {
            hz[i] = c.sweep.freqMin * std::pow(ratio, i);
            db[i] = referenceDb(c.amplifier, a.beta, hz[i]);
            ASSERT_LE(db[i], a.midbandGainDb.value + 1e-12) << hz[i];
        }
        const double level = peakDb - kCornerDropDb;
        int lower = 0, upper = n;
        while (db[lower + 1] < level) ++lower;
        while (db[upper - 1] < level) --upper;
        const double lowerHz = referenceCrossing(c.amplifier, a.beta, hz[lower], hz[lower + 1], level);
        const double upperHz = referenceCrossing(c.amplifier, a.beta, hz[upper - 1], hz[upper], level);
        EXPECT_NEAR(a.lowerHz.value, lowerHz, 1e-9 * lowerHz);
        EXPECT_NEAR(a.upperHz.value, upperHz, 1e-9 * upperHz);
        // The band-pass closed form of the corners, as a third opinion.
        const double bw = bp.b - a.beta * bp.kn;
        const double root = std::sqrt(bw * bw + 4.0 * bp.a);
        // (The product of the two roots is 1 / a: no cancellation in the lower one.)
        EXPECT_NEAR(a.lowerHz.value, 2.0 / (root + bw) / kProgramTwoPi, 1e-9 * lowerHz);
        EXPECT_NEAR(a.upperHz.value, (root + bw) / (2.0 * bp.a) / kProgramTwoPi, 1e-9 * upperHz);
        EXPECT_NEAR(a.bandwidthHz.value, upperHz - lowerHz, 1e-9 * upperHz);
        EXPECT_NEAR(a.gainBandwidthHz.value, std::pow(10.0, peakDb / 20.0) * (upperHz - lowerHz),
                    1e-9 * a.gainBandwidthHz.value);
        EXPECT_NEAR(a.feedbackFactorDb.value, 20.0 * std::log10(1.0 + 80.0 * a.beta), 1e-12);
    }
}

// The rule of thumb against the actual corners: the design's worst case is
// beta = 1, where the open-loop midband gain (-77.3 at the peak, not A_0 = -80)
// and the second pole make the prediction some 3.4 % wide.
TEST(BandwidthAnnotations, SinglePolePredictionsWithinFewPercentForDesign) {
    const CircuitAnnotations all = annotateCircuit(designCircuit());
    for (const CurveAnnotation& a : all.curves) {
        SCOPED_TRACE(a.beta);
        ASSERT_TRUE(a.predictedLowerHz.exists() && a.predictedUpperHz.exists());
        EXPECT_NEAR(a.predictedLowerHz.value / a.lowerHz.value, 1.0, 0.05);
        EXPECT_NEAR(a.predictedUpperHz.value / a.upperHz.value, 1.0, 0.05);
        if (a.beta == 0.0) {
            EXPECT_EQ(a.predictedLowerHz, a.lowerHz);
            EXPECT_EQ(a.predictedUpperHz, a.upperHz);
        }
    }
    // Feedback buys bandwidth: it grows with beta on the design circuit.
    for (size_t i = 1; i < all.curves.size(); ++i)
        EXPECT_GT(all.curves[i].bandwidthHz.value, all.curves[i - 1].bandwidthHz.value);
}

TEST(BandwidthAnnotations, IndependentOfTheSweepsPointCount) {
    Circuit c = designCircuit();
    const std::string reference = summaryCsv(annotateCircuit(c));
    for (int points : {1, 17, 250, 100000}) {
        SCOPED_TRACE(points);
        c.sweep.pointCount = points;
        EXPECT_EQ(summaryCsv(annotateCircuit(c)), reference);
    }
}

TEST(BandwidthAnnotations, MissingValuesCarryTheirReason) {
    const BandPass bp = bandPassOf(designCircuit().amplifier);
    // The feedback that makes b - beta kn vanish: 1 - beta A meets zero at the peak.
    const double poleBeta = bp.b / bp.kn;  // -0.01293
    struct Case {
        const char* name;
        double beta, freqMin, freqMax;
        ValueStatus peak, lower, upper;
    };
    const Case cases[] = {
        {"design", 0.1, 0.1, 1e7, ValueStatus::Found, ValueStatus::Found, ValueStatus::Found},
        {"low corner below a sweep from 20 Hz", 0.0, 20.0, 1e7, ValueStatus::Found, ValueStatus::BelowSweep,
         ValueStatus::Found},
        {"high corner above a sweep to 10 kHz", 0.0, 0.1, 1e4, ValueStatus::Found, ValueStatus::Found,
         ValueStatus::AboveSweep},
        {"sweep above the midband: gain falls throughout", 0.0, 1e5, 1e7, ValueStatus::PeakAtRangeEnd,
         ValueStatus::PeakAtRangeEnd, ValueStatus::PeakAtRangeEnd},
        {"sweep below the midband: gain rises throughout", 0.0, 0.1, 100.0, ValueStatus::PeakAtRangeEnd,
         ValueStatus::PeakAtRangeEnd, ValueStatus::PeakAtRangeEnd},
        {"positive feedback onto the pole", poleBeta, 0.1, 1e7, ValueStatus::Pole, ValueStatus::Pole,
         ValueStatus::Pole},
        // Beyond the pole the loop gain exceeds one: the drawn curve is finite again.
        {"positive feedback past the pole", 2.0 * poleBeta, 0.1, 1e7, ValueStatus::Found, ValueStatus::Found,
         ValueStatus::Found},
        {"positive feedback short of the pole", 0.5 * poleBeta, 0.1, 1e7, ValueStatus::Found, ValueStatus::Found,
         ValueStatus::Found},
        {"zero start", 0.0, 0.0, 1e7, ValueStatus::InvalidSweep, ValueStatus::InvalidSweep,
         ValueStatus::InvalidSweep},
        {"reversed", 0.0, 1e7, 0.1, ValueStatus::InvalidSweep, ValueStatus::InvalidSweep,
         ValueStatus::InvalidSweep},
        {"NaN end", 0.0, 0.1, std::nan(""), ValueStatus::InvalidSweep, ValueStatus::InvalidSweep,
         ValueStatus::InvalidSweep},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Circuit c = designCircuit();
        c.sweep.freqMin = k.freqMin;
        c.sweep.freqMax = k.freqMax;
        const CurveAnnotation open = annotateCurve(c, 0.0, -1, nullptr);
        const CurveAnnotation a = annotateCurve(c, k.beta, 1, &open);
        EXPECT_STATUS(a.midbandGainDb, k.peak);
        EXPECT_STATUS(a.midbandHz, k.peak);
        EXPECT_STATUS(a.lowerHz, k.lower);
        EXPECT_STATUS(a.upperHz, k.upper);
        const ValueStatus both = k.lower != ValueStatus::Found ? k.lower : k.upper;
        EXPECT_STATUS(a.bandwidthHz, both);
        EXPECT_STATUS(a.gainBandwidthHz, both);
        EXPECT_STATUS(a.predictedLowerHz, open.lowerHz.status);
        for (const AnnotatedValue* v : {&a.midbandGainDb, &a.lowerHz, &a.upperHz, &a.bandwidthHz})
            EXPECT_EQ(v->exists(), std::isfinite(v->value));
    }
}

TEST(BandwidthAnnotations, RunawayCircuitsGiveStatusesNotNumbers) {
    Circuit overflow = designCircuit();
    overflow.amplifier.transconductance = 1e300;  // the gain overflows to infinity
    const CurveAnnotation a = annotateCurve(overflow, 0.01, 0, nullptr);
    EXPECT_STATUS(a.midbandGainDb, ValueStatus::NonFinite);
    EXPECT_STATUS(a.upperHz, ValueStatus::NonFinite);

    // beta = 1 / A_0 cancels the factor itself: no dB value, no prediction.
    const Circuit c = designCircuit();
    const CurveAnnotation open = annotateCurve(c, 0.0, -1, nullptr);
    const double a0 = deriveAmplifier(c.amplifier).midbandGain;
    const double cancelling = 1.0 / a0;
    ASSERT_EQ(cancelling * a0, 1.0);
    const CurveAnnotation cancel = annotateCurve(c, cancelling, 0, &open);
    EXPECT_STATUS(cancel.feedbackFactorDb, ValueStatus::Pole);
    EXPECT_STATUS(cancel.predictedUpperHz, ValueStatus::Pole);
    EXPECT_TRUE(cancel.loopGainAboveOne);
    EXPECT_FALSE(annotateCurve(c, -0.011, 0, &open).loopGainAboveOne);
    EXPECT_TRUE(annotateCurve(c, -0.1, 0, &open).loopGainAboveOne);

    // Extreme but finite constants and ratios: whatever the statuses, no number is a wrong one.
    for (double scale : {1e-200, 1e-30, 1e30, 1e200}) {
        for (double beta : {-1e300, -1.0, 0.0, 1e300}) {
            SCOPED_TRACE(scale);
            SCOPED_TRACE(beta);
            Circuit x = designCircuit();
            x.amplifier.couplingCapacitance *= scale;
            x.amplifier.gateResistor *= scale;
            const CurveAnnotation r = annotateCurve(x, beta, 0, &open);
            for (const AnnotatedValue* v : {&r.midbandGainDb, &r.midbandHz, &r.lowerHz, &r.upperHz,
                                            &r.bandwidthHz, &r.gainBandwidthHz, &r.feedbackFactorDb,
                                            &r.predictedLowerHz, &r.predictedUpperHz})
                EXPECT_EQ(v->exists(), std::isfinite(v->value));
            EXPECT_FALSE(r.lowerHz.value < x.sweep.freqMin);
            EXPECT_FALSE(r.upperHz.value > x.sweep.freqMax);
        }
    }
}

double parseNumber(const std::string& field) {
    double v = 0.0;
    const auto result = fromChars(field.data(), field.data() + field.size(), v);
    EXPECT_EQ(result.ptr, field.data() + field.size()) << field;
    return v;
}

std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char ch : line) {
        if (ch == ',')
            fields.emplace_back();
        else
            fields.back().push_back(ch);
    }
    return fields;
}

TEST(BandwidthSummary, DesignRowsRoundTripEveryValue) {
    const CircuitAnnotations all = annotateCircuit(designCircuit());
    const std::string csv = summaryCsv(all);
    std::vector<std::string> lines;
    for (size_t start = 0; start < csv.size();) {
        const size_t end = csv.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(csv.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0],
              "beta,midband_gain_db,midband_hz,lower_3db_hz,upper_3db_hz,bandwidth_hz,gain_bandwidth_hz,"
              "feedback_factor_db,predicted_lower_3db_hz,predicted_upper_3db_hz");
    const char* const betas[] = {"0", "0.01", "0.029999999999999999", "0.10000000000000001",
                                 "0.29999999999999999", "1"};
    for (size_t row = 0; row < 6; ++row) {
        SCOPED_TRACE(row);
        const std::vector<std::string> f = splitFields(lines[row + 1]);
        ASSERT_EQ(f.size(), 10u);
        EXPECT_EQ(f[0], betas[row]);
        const CurveAnnotation& a = all.curves[row];
        const AnnotatedValue* values[] = {&a.midbandGainDb,   &a.midbandHz,        &a.lowerHz,
                                          &a.upperHz,         &a.bandwidthHz,      &a.gainBandwidthHz,
                                          &a.feedbackFactorDb, &a.predictedLowerHz, &a.predictedUpperHz};
        for (size_t i = 0; i < 9; ++i) EXPECT_EQ(parseNumber(f[i + 1]), values[i]->value) << f[i + 1];
    }
}

TEST(BandwidthSummary, MissingValuesAreEmptyAndLocaleIsIgnored) {
    Circuit c = designCircuit();
    c.sweep.freqMin = 20.0;  // below the open loop's low corner
    c.curves[1].shown = false;
    const CircuitAnnotations all = annotateCircuit(c);
    ASSERT_EQ(all.curves.size(), 5u);
    const std::vector<std::string> f = splitFields(summaryCsvRow(all.curves[0]));
    ASSERT_EQ(f.size(), 10u);
    EXPECT_TRUE(f[3].empty() && f[5].empty() && f[6].empty() && f[8].empty());
    EXPECT_FALSE(f[1].empty() || f[4].empty() || f[7].empty() || f[9].empty());

    EXPECT_EQ(csvNumber(1234.5), "1234.5");
    EXPECT_EQ(csvNumber(0.1), "0.10000000000000001");
    EXPECT_EQ(csvNumber(1e-300), "1e-300");
    EXPECT_EQ(csvNumber(-0.5), "-0.5");
    // A comma-decimal locale must not leak into the file (skipped where none is installed).
    const std::string before = summaryCsv(all);
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) {
        if (!std::setlocale(LC_ALL, name)) continue;
        EXPECT_EQ(summaryCsv(all), before) << name;
    }
    std::setlocale(LC_ALL, "C");
}

// The readout equals the drawing pass at the pass's own frequencies, bit for
// bit, and its phase, moved to the drawn curve's turn, is the drawn phase.
class BandwidthReadout : public testing::DrawingTest {
protected:
    struct Drawn {
        std::vector<double> hz, phase;
        std::vector<DrawnPhasePoint> points;
    };
    static inline std::vector<Drawn> drawn;
    static void record(const SweepPoint& p) {
        if (p.index == 0) drawn.emplace_back();
        drawn.back().hz.push_back(p.frequency);
        drawn.back().phase.push_back(p.plottedPhase);
        drawn.back().points.push_back({p.frequency, p.plottedPhase});
    }
    void drawGainAndPhase() {
        drawn.clear();
        model().setAnalysis(Analysis::GainPhase);
        PassOwner owner{model().choices(), model().passState(), &window, record};
        paintAnalysis(surface, owner, designCircuit());
    }
};

TEST_F(BandwidthReadout, EqualsTheModelAndTheDrawnPhase) {
    drawGainAndPhase();
    ASSERT_EQ(drawn.size(), 6u);
    const Circuit c = designCircuit();
    for (size_t curve = 0; curve < 6; ++curve) {
        SCOPED_TRACE(curve);
        ASSERT_EQ(drawn[curve].hz.size(), 250u);
        for (size_t i = 0; i < drawn[curve].hz.size(); ++i) {
            const double f = drawn[curve].hz[i];
            const Readout r = readoutAt(c, f);
            const CurveReading& reading = r.curves[curve];
            const Complex model = closedLoopGain(c, c.curves[curve].ratio, f);
            ASSERT_EQ(reading.response, model);
            const GainPhase pass = convertResponse(model);
            ASSERT_EQ(reading.value.gainDb, pass.gainDb);
            ASSERT_EQ(reading.value.phaseDeg, pass.phaseDeg);
            // The drawn phase of the neighbouring point is reference enough.
            const double reference = drawn[curve].phase[i > 0 ? i - 1 : i + 1];
            ASSERT_EQ(phaseNearReference(reading.value.phaseDeg, reference), drawn[curve].phase[i]) << f;
        }
    }
    // The drawn phase passes -180 on every curve, so the turn was needed somewhere.
    EXPECT_LT(drawn[0].phase.back(), -180.0);
}

// Between the drawn points (the cursor rarely sits on one) the readout, moved
// to the turn of the nearest drawn point, lies between its two neighbours.
TEST_F(BandwidthReadout, BetweenDrawnPointsFollowsTheCurve) {
    drawGainAndPhase();
    ASSERT_EQ(drawn.size(), 6u);
    const Circuit c = designCircuit();
    for (size_t curve = 0; curve < 6; ++curve) {
        SCOPED_TRACE(curve);
        const Drawn& d = drawn[curve];
        for (size_t i = 0; i + 1 < d.hz.size(); ++i) {
            for (double t : {0.25, 0.5, 0.75}) {
                const double f = d.hz[i] * std::pow(d.hz[i + 1] / d.hz[i], t);
                const double raw = readoutAt(c, f).curves[curve].value.phaseDeg;
                const double shown = phaseNearReference(raw, drawnPhaseNear(d.points, f));
                ASSERT_LE(shown, std::max(d.phase[i], d.phase[i + 1]) + 1e-9) << f;
                ASSERT_GE(shown, std::min(d.phase[i], d.phase[i + 1]) - 1e-9) << f;
            }
        }
    }
}

TEST(BandwidthReadoutValues, DrawnPhaseNearPicksTheNearestPointInLogFrequency) {
    const DrawnPhasePoint points[] = {{1.0, -90.0}, {10.0, -135.0}, {100.0, -190.0}};
    struct Case {
        const char* name;
        double hz, expected;
    };
    const Case cases[] = {
        {"below the first", 0.5, -90.0},       {"on a point", 10.0, -135.0},
        {"just below the log midpoint", 31.0, -135.0},  // sqrt(10 * 100) = 31.62
        {"just above the log midpoint", 32.0, -190.0}, {"above the last", 1e6, -190.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(drawnPhaseNear(points, k.hz), k.expected);
    }
    EXPECT_TRUE(std::isnan(drawnPhaseNear({}, 1.0)));
    EXPECT_TRUE(std::isnan(drawnPhaseNear(points, 0.0)));
}

TEST(BandwidthReadoutValues, HiddenCurvesAreLeftOut) {
    Circuit c = designCircuit();
    c.curves[2].shown = false;
    const Readout r = readoutAt(c, 1000.0);
    EXPECT_EQ(r.hz, 1000.0);
    EXPECT_FALSE(r.curves[2].shown);
    EXPECT_TRUE(r.curves[3].shown);
    EXPECT_EQ(r.curves[3].beta, 0.1);
}

TEST(BandwidthReadoutValues, PhaseNearReferenceMovesByWholeTurns) {
    struct Case {
        const char* name;
        double raw, reference, expected;
    };
    const Case cases[] = {
        {"same turn", -90.0, -100.0, -90.0},
        {"one turn down", 170.0, -190.0, -190.0},
        {"one turn up", -170.0, 190.0, 190.0},
        {"two turns down", 10.0, -700.0, -710.0},
        {"exactly half a turn away stays on the rounded side", 0.0, 180.0, 360.0},
        {"non-finite reference", 12.5, std::nan(""), 12.5},
        {"non-finite raw", std::nan(""), 0.0, std::nan("")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const double got = phaseNearReference(k.raw, k.reference);
        if (std::isnan(k.expected))
            EXPECT_TRUE(std::isnan(got));
        else
            EXPECT_EQ(got, k.expected);
    }
}

TEST(BandwidthReadoutValues, NearestLocusSample) {
    const LocusSample first[] = {{1.0, 0.0, 0.0}, {2.0, -10.0, 5.0}, {3.0, -20.0, 0.0}};
    const LocusSample second[] = {{1.0, -9.0, 0.0}, {2.0, std::nan(""), 4.9}, {3.0, -11.0, 4.0}};
    const LocusCurve curves[] = {{0, first}, {4, second}};
    struct Case {
        const char* name;
        double re, im, reScale, imScale;
        int curve, sample;
    };
    const Case cases[] = {
        {"on a point", -20.0, 0.0, 1.0, 1.0, 0, 2},
        {"between curves, nearer the second", -9.5, 0.5, 1.0, 1.0, 4, 0},
        {"the NaN sample is never picked", -10.0, 4.9, 1.0, 1.0, 0, 1},
        // Squeezing the real axis makes the imaginary offset count.
        {"scaled axes", -10.5, 4.2, 0.01, 1.0, 4, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const LocusPick p = nearestLocusSample(curves, k.re, k.im, k.reScale, k.imScale);
        EXPECT_EQ(p.curveIndex, k.curve);
        EXPECT_EQ(p.sampleIndex, k.sample);
    }
    EXPECT_NEAR(nearestLocusSample(curves, -20.0, 3.0).distance, 3.0, 1e-15);
    EXPECT_FALSE(nearestLocusSample({}, 0.0, 0.0).found());
    EXPECT_FALSE(nearestLocusSample(curves, std::nan(""), 0.0).found());
}

// Picking by plain numbers: a 448-unit axis over 0.1 Hz .. 10 MHz holds eight
// decades, so each 56 units is a decade (64 + 56 k reads 10^(k-1) Hz); the
// edges count as inside; an empty area or a range that is not positive and
// rising reads nothing.
TEST(BandwidthReadoutPick, FrequencyUnderAPointOfALogAxis) {
    const Circuit circuit = designCircuit();
    const DrawnCurves none;
    const PickArea bode{64, 180, 448, 156, 0.1, 1e7, -60.0, 60.0};
    struct Case {
        const char* what;
        PickArea area;
        double x, y;
        bool found;
        double hz;
    };
    PickArea empty = bode, zeroLow = bode, falling = bode;
    empty.width = 0;
    zeroLow.xMin = 0.0;
    falling.xMax = 0.01;
    const Case cases[] = {
        {"left edge", bode, 64.0, 100.0, true, 0.1},
        {"four decades in", bode, 288.0, 100.0, true, 1000.0},
        {"right edge", bode, 512.0, 24.0, true, 1e7},
        {"bottom edge", bode, 120.0, 180.0, true, 1.0},
        {"right of the area", bode, 513.0, 100.0, false, 0.0},
        {"below the area", bode, 288.0, 181.0, false, 0.0},
        {"empty area", empty, 64.0, 100.0, false, 0.0},
        {"zero low end", zeroLow, 288.0, 100.0, false, 0.0},
        {"falling range", falling, 288.0, 100.0, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PointReadout r = readoutOverFrequencyAxis(circuit, c.area, c.x, c.y, none);
        ASSERT_EQ(r.found, c.found);
        if (c.found) {
            EXPECT_NEAR(r.readout.hz / c.hz, 1.0, 1e-12);
            EXPECT_EQ(r.locusCurve, -1);
        }
    }
}

// The locus picks the drawn sample nearest as the eye sees it: the area maps
// Re -100..100 onto 320 units and Im -80..80 onto 304, so one unit of Re is
// 1.6 logical units and one of Im 1.9.
TEST(BandwidthReadoutPick, NearestDrawnLocusSample) {
    const Circuit circuit = designCircuit();
    DrawnCurves drawn;
    drawn.locus[2] = {{10.0, 0.0, 0.0}, {100.0, 50.0, 0.0}};
    drawn.locus[4] = {{1000.0, 0.0, 40.0}};
    const PickArea locus{64, 328, 320, 304, -100.0, 100.0, -80.0, 80.0};
    auto at = [&](double re, double im) {
        return readoutOverLocus(circuit, locus, 64 + (re + 100.0) * 1.6, 328 - (im + 80.0) * 1.9, drawn);
    };
    PointReadout r = at(45.0, 1.0);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.locusCurve, 2);
    EXPECT_EQ(r.readout.hz, 100.0);
    // At Im 19 the sample at the origin is 36.1 logical units off, the one at Im 40 39.9; at Im 21 the other way.
    r = at(0.0, 19.0);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.locusCurve, 2);
    EXPECT_EQ(r.readout.hz, 10.0);
    r = at(0.0, 21.0);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.locusCurve, 4);
    EXPECT_EQ(r.readout.hz, 1000.0);
    EXPECT_FALSE(readoutOverLocus(circuit, locus, 63.0, 200.0, drawn).found);  // left of the area
    EXPECT_FALSE(readoutOverLocus(circuit, locus, 200.0, 200.0, DrawnCurves{}).found);  // nothing drawn
}

TEST(BandwidthExplanation, CarriesTheLiveNumbers) {
    const Circuit c = designCircuit();
    const std::string text = explanationText(c, annotateCircuit(c));
    const char* const fragments[] = {
        "A₀ = −g_m R′ = -80",
        "C_in = C_gs + (1 + |A₀|)·C_gd = 20 pF + 81 × 3 pF = 263 pF",
        "C_o = C_ds + C_gd = 6 pF",
        "R′ = r_d ∥ R_D = 8 kΩ",
        "f_L ≈ 1 / (2π C_c (R′ + R_in)) = 15.79 Hz",  // 1 / (6.2831854 * 10 nF * 1.008 MOhm)
        "f_H ≈ 1 / (2π (R′ ∥ R_in)(C_o + C_in)) = 74.55 kHz",  // 1 / (2 pi 7.9365 kOhm 269 pF)
        "・β = 10 %：|1 − βA₀| = 9（19.08 dB）",
    };
    for (const char* f : fragments) EXPECT_NE(text.find(f), std::string::npos) << f << "\n" << text;

    Circuit halved = c;
    halved.amplifier.transconductance = 0.005;  // A_0 = -40: the Miller factor follows
    const std::string other = explanationText(halved, annotateCircuit(halved));
    EXPECT_NE(other.find("+ 41 × 3 pF = 143 pF"), std::string::npos) << other;

    Circuit narrow = c;
    narrow.sweep.freqMin = 20.0;  // the open loop's low corner (15.4 Hz) leaves the sweep
    const std::string missing = explanationText(narrow, annotateCircuit(narrow));
    EXPECT_NE(missing.find("（帰還なしの実際の値 —［掃引範囲より下］）"), std::string::npos) << missing;
}

// Positive feedback latches where beta A_0 >= 1. A_0 = -gm (R_D || r_d): the
// design's -10 mS x 8 kOhm = -80, so from beta = -1.25 %; halving gm halves it.
TEST(BandwidthLatch, LoopGainOfOneOrMoreWithPositiveFeedbackLatches) {
    Circuit halved = designCircuit();
    halved.amplifier.transconductance = 0.005;  // A_0 = -40: from beta = -2.5 %
    const struct {
        const Circuit circuit;
        double beta;
        double loop;
        bool latches;
    } cases[] = {
        {designCircuit(), -0.05, 4.0, true},   {designCircuit(), -0.013, 1.04, true},
        {designCircuit(), -0.012, 0.96, false}, {designCircuit(), 0.05, -4.0, false},
        {designCircuit(), 0.0, 0.0, false},     {designCircuit(), -10.0, 800.0, true},
        {halved, -0.026, 1.04, true},           {halved, -0.024, 0.96, false},
    };
    for (const auto& k : cases) {
        EXPECT_NEAR(midbandLoopGain(k.circuit, k.beta), k.loop, 1e-12 * (1.0 + std::fabs(k.loop))) << k.beta;
        EXPECT_EQ(latchesAtMidband(k.circuit, k.beta), k.latches) << k.beta;
    }
    Circuit nan = designCircuit();
    nan.amplifier.transconductance = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(latchesAtMidband(nan, -0.05));
}

TEST(BandwidthLatch, WarningNamesEveryLatchingShownCurve) {
    Circuit c = designCircuit();
    EXPECT_EQ(latchWarningText(c), "");
    c.curves[2].ratio = -0.05;
    c.curves[4].ratio = -0.2;
    c.curves[5].ratio = -0.3;
    c.curves[5].shown = false;
    EXPECT_EQ(latchWarningText(c),
              "正帰還 β = -5 %、βA₀ = 4.0：ラッチ（不安定）、この曲線は実在しない\n"
              "正帰還 β = -20 %、βA₀ = 16.0：ラッチ（不安定）、この曲線は実在しない");
    const std::vector<LatchingCurve> curves = latchingCurves(c);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[0].curveIndex, 2);
    EXPECT_EQ(latchPictureLine(curves[1]), "β=-20% 正帰還 βA0=16.0：ラッチ（不安定）、この曲線は実在しない");
    EXPECT_EQ(latchWarningText(c, Language::English),
              "β=-5% positive feedback βA0=4.0: latches (unstable), this curve is not real\n"
              "β=-20% positive feedback βA0=16.0: latches (unstable), this curve is not real");
    const std::string explanation = explanationText(c, annotateCircuit(c));
    EXPECT_NE(explanation.find("■ 正帰還でラッチする条件"), std::string::npos) << explanation;
    EXPECT_NE(explanation.find("β ≤ −1 / |A₀| = -1.25 % でラッチする"), std::string::npos) << explanation;
}

TEST(BandwidthExplanation, SiText) {
    EXPECT_EQ(siText(15.789, "Hz"), "15.79 Hz");
    EXPECT_EQ(siText(2.63e-10, "F"), "263 pF");
    EXPECT_EQ(siText(999.96, "Hz"), "1 kHz");
    EXPECT_EQ(siText(0.0, "Hz"), "0 Hz");
    EXPECT_EQ(siText(-1500.0, "Ω"), "-1.5 kΩ");
    EXPECT_EQ(siText(std::nan(""), "Hz"), "—");
    // Below 1 Hz a frequency is written plainly, never in mHz.
    EXPECT_EQ(siText(0.19642, "Hz"), "0.1964 Hz");
    EXPECT_EQ(siText(0.0012346, "Hz"), "0.001235 Hz");
    EXPECT_EQ(siText(0.999996, "Hz"), "1 Hz");
    EXPECT_EQ(siText(0.0012, "F"), "1.2 mF");  // other units keep their prefix
}

}  // namespace
}  // namespace morvant
