#include "measurement/TraceComparison.h"

#include <cmath>

namespace morvant {

namespace {

struct Fit {
    double amplitude = 0.0;
    double sumSquares = 0.0;  // of the residual
};

Fit fitAt(const SquareWaveResponse& unit, const std::vector<ScopeSample>& samples, double delay) {
    double vm = 0.0, mm = 0.0;
    for (const ScopeSample& s : samples) {
        const double m = unit.steady(s.timeS - delay);
        vm += s.volts * m;
        mm += m * m;
    }
    Fit f;
    f.amplitude = mm > 0.0 ? vm / mm : 0.0;
    // Summed directly, not as sum(v v) - a sum(v m): near the best fit that
    // difference cancels to noise and the search could not see the minimum.
    for (const ScopeSample& s : samples) {
        const double r = s.volts - f.amplitude * unit.steady(s.timeS - delay);
        f.sumSquares += r * r;
    }
    return f;
}

}  // namespace

TraceComparison compareTraceWithSquareWave(const SquareWaveResponse& unit, const std::vector<ScopeSample>& samples) {
    TraceComparison out;
    if (!unit.stable() || samples.empty()) return out;
    const double period = unit.period();
    const double step = period / kDelaySteps;
    double bestDelay = 0.0;
    double best = INFINITY;
    for (int i = 0; i < kDelaySteps; ++i) {
        const double d = i * step;
        const double ss = fitAt(unit, samples, d).sumSquares;
        if (ss < best) {
            best = ss;
            bestDelay = d;
        }
    }
    if (!std::isfinite(best)) return out;
    // Golden-section search within one step either side.
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double lo = bestDelay - step, hi = bestDelay + step;
    double x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
    double f1 = fitAt(unit, samples, x1).sumSquares, f2 = fitAt(unit, samples, x2).sumSquares;
    for (int i = 0; i < 40; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - ratio * (hi - lo);
            f1 = fitAt(unit, samples, x1).sumSquares;
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + ratio * (hi - lo);
            f2 = fitAt(unit, samples, x2).sumSquares;
        }
    }
    double delay = (lo + hi) / 2.0;
    if (!(fitAt(unit, samples, delay).sumSquares <= best)) delay = bestDelay;
    const Fit fit = fitAt(unit, samples, delay);
    if (fit.amplitude == 0.0 || !std::isfinite(fit.sumSquares)) return out;
    // The steady state changes sign every half period, so (d, a) and
    // (d + T/2, -a) fit alike: the positive amplitude is the one reported.
    if (fit.amplitude < 0.0) delay += period / 2.0;
    out.valid = true;
    out.delayS = std::fmod(std::fmod(delay, period) + period, period);
    out.amplitudeV = std::fabs(fit.amplitude);
    out.rmsDifferenceV = std::sqrt(fit.sumSquares / static_cast<double>(samples.size()));
    return out;
}

}  // namespace morvant
