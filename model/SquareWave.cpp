#include "model/SquareWave.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvant {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// expm1(x) / x, 1 at x = 0, without cancellation near it.
double expm1Ratio(double x) { return x == 0.0 ? 1.0 : std::expm1(x) / x; }

// sin(x) / x, 1 at x = 0.
double sinc(double x) { return x == 0.0 ? 1.0 : std::sin(x) / x; }

}  // namespace

FreeResponse::FreeResponse(const GainPolynomial& g) {
    const PoleZeroSet pz = polesAndZeros(g);
    stable_ = pz.stable && std::isfinite(pz.poles[0].re) && std::isfinite(pz.poles[1].re);
    complexPair_ = pz.complexPair;
    if (complexPair_) {
        sigma_ = pz.poles[0].re;
        omega_ = std::fabs(pz.poles[0].im);
        sum_ = 2.0 * sigma_;
        product_ = sigma_ * sigma_ + omega_ * omega_;
    } else {
        slow_ = pz.poles[0].re;
        fast_ = pz.poles[1].re;
        sum_ = slow_ + fast_;
        product_ = slow_ * fast_;
    }
    slope_ = g.numerator / g.quadratic;
}

FreeResponse::Pair FreeResponse::at(double t) const {
    Pair p;
    if (complexPair_) {
        const double e = std::exp(sigma_ * t);
        p.s = e * t * sinc(omega_ * t);
        p.c = e * std::cos(omega_ * t) - sigma_ * p.s;
    } else {
        // Slow first: C = e^{p1 t} - p1 S never takes a difference of two
        // nearly equal terms, as e^{p2 t} - p2 S would.
        const double e = std::exp(slow_ * t);
        p.s = e * t * expm1Ratio((fast_ - slow_) * t);
        p.c = e - slow_ * p.s;
    }
    return p;
}

double FreeResponse::sDerivative(double t) const {
    const Pair p = at(t);
    return p.c + sum_ * p.s;
}

double FreeResponse::cDerivative(double t) const { return -product_ * s(t); }

double FreeResponse::step(double t) const { return t < 0.0 ? 0.0 : slope_ * s(t); }

SquareWaveResponse::SquareWaveResponse(const GainPolynomial& g, double frequencyHz, double amplitude)
    : free_(g), hz_(frequencyHz), amplitude_(amplitude), half_(0.5 / frequencyHz) {
    if (!free_.stable() || !(half_ > 0.0) || !std::isfinite(half_)) {
        y0_ = v0_ = kNaN;
        return;
    }
    // Over a half period the state goes (Y0, V0) -> (Y0 C + V0 S, Y0 C' + V0 S');
    // the falling edge then lowers y' by J = 2 A N / c2, and the result must be
    // (-Y0, -V0).
    const FreeResponse::Pair p = free_.at(half_);
    const double s = p.s, c = p.c;
    const double sPrime = c + free_.sum() * s;
    const double cPrime = -free_.product() * s;
    const double jump = 2.0 * amplitude_ * free_.edgeSlope();
    const double determinant = (c + 1.0) * (sPrime + 1.0) - s * cPrime;
    y0_ = -s * jump / determinant;
    v0_ = (c + 1.0) * jump / determinant;
}

double SquareWaveResponse::input(double t) const {
    if (t < 0.0) return 0.0;
    const double halves = std::floor(t / half_);
    return std::fmod(halves, 2.0) == 0.0 ? amplitude_ : -amplitude_;
}

double SquareWaveResponse::steadyHalf(double tau) const {
    tau = std::clamp(tau, 0.0, half_);
    const FreeResponse::Pair p = free_.at(tau);
    return y0_ * p.c + v0_ * p.s;
}

double SquareWaveResponse::steadyHalfSlope(double tau) const {
    tau = std::clamp(tau, 0.0, half_);
    const FreeResponse::Pair p = free_.at(tau);
    return -y0_ * free_.product() * p.s + v0_ * (p.c + free_.sum() * p.s);
}

double SquareWaveResponse::steady(double t) const {
    const double halves = std::floor(t / half_);
    const double tau = t - halves * half_;
    const double level = steadyHalf(tau);
    return std::fmod(halves, 2.0) == 0.0 ? level : -level;
}

double SquareWaveResponse::switchedOn(double t) const {
    if (t < 0.0) return 0.0;
    // The difference from the steady state is the free response from
    // (0, A N / c2) - (Y0, V0) at t = 0.
    const FreeResponse::Pair p = free_.at(t);
    return steady(t) - y0_ * p.c + (amplitude_ * free_.edgeSlope() - v0_) * p.s;
}

SquareWaveTrace sampleSquareWave(const SquareWaveResponse& r, double periods, int pointCount) {
    SquareWaveTrace trace;
    const int n = std::max(pointCount, 2);
    trace.time.resize(n);
    trace.input.resize(n);
    trace.switchedOn.resize(n);
    trace.steady.resize(n);
    const double span = periods * r.period();
    for (int i = 0; i < n; ++i) {
        const double t = span * i / (n - 1);
        trace.time[i] = t;
        trace.input[i] = r.input(t);
        trace.switchedOn[i] = r.stable() ? r.switchedOn(t) : kNaN;
        trace.steady[i] = r.stable() ? r.steady(t) : kNaN;
    }
    return trace;
}

namespace {

// The first t in (a, b] where f turns from true to false, for f(a) true and
// f(b) false: bisection to the last bit (at most 200 halvings).
template <typename F>
double bisect(double a, double b, F f) {
    for (int i = 0; i < 200; ++i) {
        const double mid = a + 0.5 * (b - a);
        if (mid <= a || mid >= b) break;
        (f(mid) ? a : b) = mid;
    }
    return b;
}

}  // namespace

EdgeFigures edgeFigures(const GainPolynomial& g, double frequencyHz, double amplitude) {
    EdgeFigures e;
    const BandPassFigures band = bandPassFigures(g);
    e.predictedRiseTimeS = 0.35 / band.upperHz;
    e.predictedSagFraction = kPi * band.lowerHz / frequencyHz;
    const SquareWaveResponse r(g, frequencyHz, amplitude);
    const double half = 0.5 * r.period();
    if (!r.stable() || !std::isfinite(r.edgeLevel())) {
        e.riseTimeS = e.sagFraction = e.edgeLevel = e.peakTimeS = e.peakLevel = e.endLevel = kNaN;
        e.tenPercentTimeS = e.ninetyPercentTimeS = kNaN;
        e.predictedRiseTimeS = e.predictedSagFraction = kNaN;
        return e;
    }
    e.edgeLevel = r.edgeLevel();
    e.endLevel = -r.edgeLevel();
    // The output leaves the edge in the direction of its slope there; the
    // first extremum is where the slope first turns. The search walks a grid
    // even in log t from 1e-15 of the half period (40 points a decade) and
    // bisects the first step where the slope turns.
    const double direction = r.edgeSlopeAfter() >= 0.0 ? 1.0 : -1.0;
    const auto rising = [&](double tau) { return direction * r.steadyHalfSlope(tau) > 0.0; };
    double peak = half;
    constexpr int kGrid = 600;
    double previous = 0.0;
    for (int i = 0; i <= kGrid; ++i) {
        const double tau = half * std::pow(10.0, -15.0 + 15.0 * i / kGrid);
        if (!rising(tau)) {
            peak = bisect(previous, tau, rising);
            break;
        }
        previous = tau;
    }
    e.peakTimeS = peak;
    e.peakLevel = r.steadyHalf(peak);
    const double swing = e.peakLevel - e.edgeLevel;
    // Up to the peak the output moves one way only: each crossing is unique.
    const auto crossing = [&](double fraction) {
        const double level = e.edgeLevel + fraction * swing;
        return bisect(0.0, peak, [&](double tau) { return direction * (r.steadyHalf(tau) - level) < 0.0; });
    };
    e.tenPercentTimeS = crossing(0.1);
    e.ninetyPercentTimeS = crossing(0.9);
    e.riseTimeS = e.ninetyPercentTimeS - e.tenPercentTimeS;
    e.sagFraction = (e.peakLevel - e.endLevel) / (0.5 * swing);
    return e;
}

}  // namespace morvant
