// The square-wave response against answers computed apart from the code under
// test: the partial fractions of the step's answer in long double summed edge
// by edge, their geometric series for the steady state, and the Fourier series
// of the circuit's gain evaluated node by node (tests/TestSupport.cpp); the rise
// time and sag against the same closed forms and the corners' predictions.
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "model/SquareWave.h"

namespace morvant {
namespace {

using Ld = long double;
using CLd = std::complex<Ld>;

// The step's answer and the square wave's, from the partial fractions
// N / (c2 (p1 - p2)) (e^{p1 t} - e^{p2 t}) of L^-1{Af(s) / s}, in long double
// (64 bits of mantissa or more: its own rounding is far below 1e-9).
struct Reference {
    CLd p1, p2;  // p1 the slow pole of a real pair
    Ld slope;    // N / c2
    bool coincident = false;
    Ld amplitude = 1.0L, half = 0.0L;

    Reference(const GainPolynomial& g, double hz, double a) : slope(Ld(g.numerator) / Ld(g.quadratic)), amplitude(a) {
        half = 0.5L / Ld(hz);
        const Ld b = g.linear, c = g.quadratic;
        const Ld discriminant = b * b - 4.0L * c;
        coincident = discriminant == 0.0L;
        const CLd root = std::sqrt(CLd(discriminant));
        p2 = (-b - root) / (2.0L * c);  // no cancellation: b > 0
        p1 = 1.0L / (c * p2);           // the product of the roots is 1 / c2
    }
    Ld step(Ld t) const {
        if (t < 0.0L) return 0.0L;
        if (coincident) return slope * t * std::exp(p1.real() * t);
        return (slope * (std::exp(p1 * t) - std::exp(p2 * t)) / (p1 - p2)).real();
    }
    // A step of A at 0, then one of -2A, +2A, ... every half period.
    Ld switchedOn(Ld t) const {
        Ld sum = amplitude * step(t);
        for (long k = 1; k * half <= t; ++k) sum += 2.0L * amplitude * (k % 2 ? -1.0L : 1.0L) * step(t - k * half);
        return sum;
    }
    // The edges at 0, -T/2, -T, ... summed as a geometric series per pole:
    // sum_m (-1)^m e^{p (tau + m T/2)} = e^{p tau} / (1 + e^{p T/2}); for the
    // double pole sum_m (-1)^m (tau + m h) e^{p (tau + m h)}
    //   = e^{p tau} (tau / (1 + w) - h w / (1 + w)^2), w = e^{p h}.
    Ld steady(Ld t) const {
        const Ld halves = std::floor(t / half);
        const Ld tau = t - halves * half;
        const Ld sign = std::fmod(halves, 2.0L) == 0.0L ? 1.0L : -1.0L;
        return sign * steadyHalf(tau);
    }
    Ld steadyHalf(Ld tau) const {
        if (coincident) {
            const Ld p = p1.real(), w = std::exp(p * half);
            return 2.0L * amplitude * slope * std::exp(p * tau) * (tau / (1.0L + w) - half * w / ((1.0L + w) * (1.0L + w)));
        }
        const CLd r = slope / (p1 - p2);
        const CLd sum = r * std::exp(p1 * tau) / (1.0L + std::exp(p1 * half)) - r * std::exp(p2 * tau) / (1.0L + std::exp(p2 * half));
        return 2.0L * amplitude * sum.real();
    }
};

struct Case {
    std::string name;
    GainPolynomial g;
    double hz;
    double amplitude;
};

// The design's six ratios from well below the lower corner to past the upper
// one, and pairs of every other kind chosen by hand (rad/s): a complex pair
// -0.5 +- j0.866, coincident poles at -1, real poles 1e-3 apart.
std::vector<Case> cases() {
    std::vector<Case> all;
    const Circuit c = designCircuit();
    const AmplifierDerived d = deriveAmplifier(c.amplifier);
    for (const FeedbackCurve& curve : c.curves)
        for (double hz : {1.0, 100.0, 1.0e4, 1.0e6})
            all.push_back({"ratio " + std::to_string(curve.ratio) + " at " + std::to_string(hz) + " Hz",
                           gainPolynomial(c.amplifier, d, curve.ratio), hz, 1.0});
    all.push_back({"complex pair", {-1.0, 1.0, 1.0}, 0.05, 0.5});
    all.push_back({"coincident", {-1.0, 2.0, 1.0}, 0.1, 2.0});
    all.push_back({"nearly coincident", {-1.0, 2.001, 1.0}, 0.1, 1.0});
    all.push_back({"nearly coincident complex", {-1.0, 1.999, 1.0}, 0.1, 1.0});
    return all;
}

// The claim of model/SquareWave.h: every sample of the steady state and of
// the switched-on answer over three periods within 1e-9 of the largest value.
TEST(SquareWave, EverySampleToOnePartInTenToTheNineOfFullScale) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const SquareWaveResponse r(c.g, c.hz, c.amplitude);
        ASSERT_TRUE(r.stable());
        const Reference ref(c.g, c.hz, c.amplitude);
        const SquareWaveTrace trace = sampleSquareWave(r, 3.0);
        ASSERT_EQ(trace.time.size(), std::size_t(kSquareWaveSamples));
        Ld fullScale = 0.0L;
        std::vector<Ld> steady, on;
        for (double t : trace.time) {
            steady.push_back(ref.steady(t));
            on.push_back(ref.switchedOn(t));
            fullScale = std::max({fullScale, std::fabs(steady.back()), std::fabs(on.back())});
        }
        const double tolerance = double(1e-9L * fullScale);
        double worstSteady = 0.0, worstOn = 0.0;
        for (std::size_t i = 0; i < trace.time.size(); ++i) {
            worstSteady = std::max(worstSteady, double(std::fabs(trace.steady[i] - steady[i])));
            worstOn = std::max(worstOn, double(std::fabs(trace.switchedOn[i] - on[i])));
        }
        EXPECT_LE(worstSteady, tolerance);
        EXPECT_LE(worstOn, tolerance);
    }
}

// The inputs' edges: +A at 0, and +-A on the half periods' halves after.
TEST(SquareWave, InputStartsAtZeroWithPlusA) {
    const SquareWaveResponse r({-1.0, 2.0, 1.0}, 0.25, 3.0);
    const std::pair<double, double> table[] = {{-1e-9, 0.0}, {0.0, 3.0}, {1.999, 3.0}, {2.0, -3.0}, {3.999, -3.0}, {4.0, 3.0}, {7.0, -3.0}};
    for (const auto& [t, expected] : table) EXPECT_EQ(r.input(t), expected) << t;
    EXPECT_EQ(r.switchedOn(-1.0), 0.0);
    EXPECT_EQ(r.switchedOn(0.0), 0.0);
}

// After many periods the edges summed one by one from t = 0 are the steady
// state: by then the slow pole's free response has fallen below e^-30.
TEST(SquareWave, SteadyStateIsWhatTheEdgesLeaveAfterManyPeriods) {
    for (const Case& c : cases()) {
        const Reference ref(c.g, c.hz, c.amplitude);
        const Ld slowest = std::min(std::fabs(ref.p1.real()), std::fabs(ref.p2.real()));
        const long periods = long(std::ceil(30.0L / (slowest * 2.0L * ref.half)));
        if (periods > 20000) continue;  // 1e4 Hz and up: covered by the geometric series above
        SCOPED_TRACE(c.name);
        const SquareWaveResponse r(c.g, c.hz, c.amplitude);
        const Ld start = periods * 2.0L * ref.half;
        Ld fullScale = 0.0L;
        std::vector<Ld> brute;
        for (int i = 0; i < 40; ++i) {
            brute.push_back(ref.switchedOn(start + i * ref.half / 20.0L));
            fullScale = std::max(fullScale, std::fabs(brute.back()));
        }
        for (int i = 0; i < 40; ++i)
            EXPECT_NEAR(r.steady(double(i * ref.half / 20.0L)), double(brute[i]), double(1e-9L * fullScale)) << i;
    }
}

// The steady state as the sum of the harmonics of the square wave
// (4 A / pi) sum over odd k of sin(k w t) / k through the circuit's gain.
// The gain falls as M / s far above the band, M = -gm C_c / ((C_c + C_in) C_o
// + C_c C_in) (by hand: C_c in series with C_in, in parallel with C_o, fed by
// gm), whose answer is a triangle wave: M A (t - T/4) on the first half period.
// That part is summed in closed form and the harmonics carry the rest
// r_k = Af(jkw) - M / (jkw), which falls as 1 / k^2 once k w is past the upper
// corner. The tail after K is then at most (4 A / pi) |r_K| K^2 sum_{k>K odd}
// 1 / k^3 <= (A / pi) |r_K| (1 + 2 / K); twice that is the tolerance, with
// 1e-12 of full scale for the rounding of the sum (in long double).
TEST(SquareWave, SteadyStateIsTheFourierSeriesOfTheCircuitsGain) {
    const Circuit c = designCircuit();
    const AmplifierConstants& k = c.amplifier;
    const AmplifierDerived d = deriveAmplifier(k);
    const double rLoad = 1.0 / (1.0 / k.drainResistor + 1.0 / k.drainResistance);
    const double cIn = (1.0 + k.transconductance * rLoad) * k.gateDrainCapacitance + k.gateSourceCapacitance;
    const double cOut = k.drainSourceCapacitance + k.gateDrainCapacitance;
    const double cc = k.couplingCapacitance;
    const double m = -k.transconductance * cc / ((cc + cIn) * cOut + cc * cIn);
    constexpr int kPoints = 64;  // t = T j / 64: e^{j k w t} repeats every 64 harmonics
    constexpr long kHarmonics = 400001;
    const double amplitude = 1.0;
    std::vector<std::complex<double>> turns(kPoints);
    for (int j = 0; j < kPoints; ++j) turns[j] = std::polar(1.0, 2.0 * std::numbers::pi * j / kPoints);
    for (double hz : {300.0, 1.0e4}) {
        for (const FeedbackCurve& curve : c.curves) {
            SCOPED_TRACE(std::to_string(curve.ratio) + " at " + std::to_string(hz) + " Hz");
            const double period = 1.0 / hz;
            std::vector<Ld> sum(kPoints, 0.0L);
            std::complex<double> last;
            for (long h = 1; h <= kHarmonics; h += 2) {
                const double omega = 2.0 * std::numbers::pi * double(h) * hz;
                const std::complex<double> gain = testing::referenceGain(k, curve.ratio, omega / 6.2831854);
                last = gain - m / std::complex<double>(0.0, omega);
                for (int j = 0; j < kPoints; ++j) sum[j] += Ld((last * turns[(h * j) % kPoints]).imag()) / Ld(h);
            }
            const SquareWaveResponse r(gainPolynomial(k, d, curve.ratio), hz, amplitude);
            std::vector<double> fourier(kPoints);
            double fullScale = 0.0;
            for (int j = 0; j < kPoints; ++j) {
                const double t = period * j / kPoints;
                const double triangle = t < 0.5 * period ? m * amplitude * (t - 0.25 * period) : m * amplitude * (0.75 * period - t);
                fourier[j] = triangle + double(4.0L * amplitude / std::numbers::pi_v<Ld> * sum[j]);
                fullScale = std::max(fullScale, std::fabs(fourier[j]));
            }
            const double tolerance = 2.0 * amplitude / std::numbers::pi * std::abs(last) + 1e-12 * fullScale;
            for (int j = 0; j < kPoints; ++j) EXPECT_NEAR(r.steady(period * j / kPoints), fourier[j], tolerance) << j;
        }
    }
}

// Rise time and sag measured on the reference's steady state: for a real pair
// y = a e^{p1 tau} + b e^{p2 tau} on the half period, whose only extremum is at
// tau = ln(-b p2 / (a p1)) / (p1 - p2); the 10 % and 90 % crossings bisected
// on it in long double.
struct ReferenceFigures {
    Ld rise, sag, peakTime;
};
ReferenceFigures referenceFigures(const Reference& ref) {
    const CLd r = ref.slope / (ref.p1 - ref.p2);
    const Ld a = (2.0L * ref.amplitude * r / (1.0L + std::exp(ref.p1 * ref.half))).real();
    const Ld b = (-2.0L * ref.amplitude * r / (1.0L + std::exp(ref.p2 * ref.half))).real();
    const Ld p1 = ref.p1.real(), p2 = ref.p2.real();
    const Ld peakTime = std::min(ref.half, std::log(-b * p2 / (a * p1)) / (p1 - p2));
    const auto y = [&](Ld tau) { return a * std::exp(p1 * tau) + b * std::exp(p2 * tau); };
    const Ld start = y(0.0L), peak = y(peakTime), end = y(ref.half);
    const auto crossing = [&](Ld fraction) {
        const Ld level = start + fraction * (peak - start);
        Ld lo = 0.0L, hi = peakTime;
        for (int i = 0; i < 200; ++i) {
            const Ld mid = 0.5L * (lo + hi);
            ((y(mid) - level) * (peak - start) < 0.0L ? lo : hi) = mid;
        }
        return hi;
    };
    return {crossing(0.9L) - crossing(0.1L), 2.0L * (peak - end) / (peak - start), peakTime};
}

TEST(SquareWave, FiguresAreTheSteadyStatesOwn) {
    const Circuit c = designCircuit();
    const AmplifierDerived d = deriveAmplifier(c.amplifier);
    for (const FeedbackCurve& curve : c.curves) {
        for (double hz : {10.0, 100.0, 1000.0, 1.0e4}) {
            SCOPED_TRACE(std::to_string(curve.ratio) + " at " + std::to_string(hz) + " Hz");
            const GainPolynomial g = gainPolynomial(c.amplifier, d, curve.ratio);
            const Reference ref(g, hz, 1.0);
            const ReferenceFigures expected = referenceFigures(ref);
            const EdgeFigures e = edgeFigures(g, hz);
            EXPECT_NEAR(e.riseTimeS, double(expected.rise), 1e-9 * double(expected.rise));
            EXPECT_NEAR(e.peakTimeS, double(expected.peakTime), 1e-6 * double(expected.peakTime));
            EXPECT_NEAR(e.sagFraction, double(expected.sag), 1e-9 * double(expected.sag));
            // Inverting: a rising input edge sends the output down from above zero.
            EXPECT_GT(e.edgeLevel, 0.0);
            EXPECT_LT(e.peakLevel, 0.0);
            EXPECT_DOUBLE_EQ(e.endLevel, -e.edgeLevel);
            EXPECT_LT(e.tenPercentTimeS, e.ninetyPercentTimeS);
        }
    }
}

// With the corners far apart and f between them the textbook's 0.35 / f_H and
// pi f_L / f hold to first order. What they leave out, each computed here:
//  - the rise: a single pole's 10-90 % time is ln 9 / (2 pi f_H), not
//    0.35 / f_H; the slow pole's droop over the rise, about
//    (f_L / f_H) ln(f_H / f_L) of the swing, moves the 90 % crossing by up to
//    four times that share of the rise (the slope there is a tenth of the
//    edge's), and the corners differ from the poles by about f_L / f_H;
//  - the sag: a single pole's tilt is 2 tanh(x / 2) = x (1 - x^2 / 12 ...)
//    with x = pi f_L / f; it runs from the peak, 2 f t_peak of the half period
//    after the edge, not from the edge; the peak stays short of the slow
//    exponential by f_L / f_H of the swing, f / (pi f_H) of the sag; and the
//    same droop as above.
// Each is a first-order estimate whose own error is of the order of the
// terms' squares and products, well under a tenth of their sum while that
// stays under 5 %: the figures must agree to 1.1 times the sum.
TEST(SquareWave, FiguresAgreeWithTheCornersPredictions) {
    const Circuit c = designCircuit();
    const AmplifierDerived d = deriveAmplifier(c.amplifier);
    for (const FeedbackCurve& curve : c.curves) {
        for (double hz : {100.0, 1000.0}) {
            SCOPED_TRACE(std::to_string(curve.ratio) + " at " + std::to_string(hz) + " Hz");
            const GainPolynomial g = gainPolynomial(c.amplifier, d, curve.ratio);
            const BandPassFigures band = bandPassFigures(g);
            ASSERT_GT(hz, 6.0 * band.lowerHz);
            ASSERT_LT(hz, band.upperHz / 70.0);
            const EdgeFigures e = edgeFigures(g, hz);
            EXPECT_NEAR(e.predictedRiseTimeS, 0.35 / band.upperHz, 1e-12 * e.predictedRiseTimeS);
            EXPECT_NEAR(e.predictedSagFraction, std::numbers::pi * band.lowerHz / hz, 1e-7 * e.predictedSagFraction);
            const double spread = band.lowerHz / band.upperHz;
            const double droop = 4.0 * spread * std::log(1.0 / spread);
            const double x = std::numbers::pi * band.lowerHz / hz;
            const double peakTime = double(referenceFigures(Reference(g, hz, 1.0)).peakTime);
            const double riseCloseness = std::fabs(std::log(9.0) / (2.0 * std::numbers::pi * 0.35) - 1.0) + droop + spread;
            const double sagCloseness = x * x / 12.0 + 2.0 * hz * peakTime + hz / (std::numbers::pi * band.upperHz) + droop;
            EXPECT_LT(riseCloseness, 0.05);  // a few per cent
            EXPECT_LT(sagCloseness, 0.05);
            EXPECT_NEAR(e.riseTimeS / e.predictedRiseTimeS, 1.0, 1.1 * riseCloseness);
            EXPECT_NEAR(e.sagFraction / e.predictedSagFraction, 1.0, 1.1 * sagCloseness);
        }
    }
}

// Feedback shortens the rise and lessens the sag by the factor it widens the band.
TEST(SquareWave, FeedbackShortensTheRiseAndLessensTheSag) {
    const Circuit c = designCircuit();
    const AmplifierDerived d = deriveAmplifier(c.amplifier);
    const GainPolynomial open = gainPolynomial(c.amplifier, d, 0.0);
    const EdgeFigures first = edgeFigures(open, 100.0);
    for (const FeedbackCurve& curve : c.curves) {
        if (curve.ratio == 0.0) continue;
        SCOPED_TRACE(curve.ratio);
        const GainPolynomial g = gainPolynomial(c.amplifier, d, curve.ratio);
        const EdgeFigures e = edgeFigures(g, 100.0);
        // The loop gain 1 + beta |N| / c1_open is c1 / c1_open.
        const double factor = g.linear / open.linear;
        EXPECT_NEAR(first.riseTimeS / e.riseTimeS, factor, 0.02 * factor);
        EXPECT_NEAR(first.predictedSagFraction / e.predictedSagFraction, factor, 1e-3 * factor);
    }
}

// No steady state for a pole on or right of the imaginary axis: NaN throughout.
TEST(SquareWave, UnstableStageHasNoFigures) {
    const GainPolynomial cases[] = {{-1.0, -3.0, 2.0}, {-1.0, 0.0, 1.0}, {-1.0, -0.5, 1.0}};
    for (const GainPolynomial& g : cases) {
        const SquareWaveResponse r(g, 1.0);
        EXPECT_FALSE(r.stable());
        const SquareWaveTrace trace = sampleSquareWave(r, 1.0, 10);
        for (double v : trace.steady) EXPECT_TRUE(std::isnan(v));
        for (double v : trace.switchedOn) EXPECT_TRUE(std::isnan(v));
        EXPECT_EQ(trace.input.front(), 1.0);
        const EdgeFigures e = edgeFigures(g, 1.0);
        EXPECT_TRUE(std::isnan(e.riseTimeS));
        EXPECT_TRUE(std::isnan(e.sagFraction));
        EXPECT_TRUE(std::isnan(e.predictedRiseTimeS));
        EXPECT_TRUE(std::isnan(e.predictedSagFraction));
    }
}

}  // namespace
}  // namespace morvant
