#include "measurement/TraceComparison.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace morvant {

namespace {

struct Fit {
    double amplitude = 0.0;
    double sumSquares = 0.0;  // of the residual
};

Fit fitAt(const SquareWaveResponse& unit, const std::vector<ScopeSample>& samples, double delay,
          std::vector<double>& model) {
    model.resize(samples.size());
    double vm = 0.0, mm = 0.0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const double m = unit.steady(samples[i].timeS - delay);
        model[i] = m;
        vm += samples[i].volts * m;
        mm += m * m;
    }
    Fit f;
    f.amplitude = mm > 0.0 ? vm / mm : 0.0;
    // Summed directly, not as sum(v v) - a sum(v m): near the best fit that
    // difference cancels to noise and the search could not see the minimum.
    for (size_t i = 0; i < samples.size(); ++i) {
        const double r = samples[i].volts - f.amplitude * model[i];
        f.sumSquares += r * r;
    }
    return f;
}

// The grid step nearest each sample's phase in the period, -1 for a sample
// at no finite time.
std::vector<int> phaseSteps(const std::vector<ScopeSample>& samples, double period) {
    const double step = period / kDelaySteps;
    std::vector<int> steps(samples.size(), -1);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = samples[i].timeS;
        if (!std::isfinite(t)) continue;
        const double grid = t / step;
        // Counted in whole steps while they fit a long long, which a scope's
        // times always do; the remainder of a period otherwise.
        const long long q = std::fabs(grid) < 1e15
                                ? std::llround(grid)
                                : std::llround(std::fmod(std::fmod(t, period) + period, period) / step);
        steps[i] = static_cast<int>(((q % kDelaySteps) + kDelaySteps) % kDelaySteps);
    }
    return steps;
}

// The grid delay (in steps) where sum(v m)^2 / sum(m m) is largest; -1 when
// no delay gives a model that is not zero at every sample.
int bestGridStep(const SquareWaveResponse& unit, const std::vector<ScopeSample>& samples,
                 const std::vector<int>& phases) {
    const double period = unit.period();
    std::vector<double> table(kDelaySteps), squares(kDelaySteps), voltSums(kDelaySteps, 0.0),
        counts(kDelaySteps, 0.0);
    for (int k = 0; k < kDelaySteps; ++k) {
        table[k] = unit.steady(k * period / kDelaySteps);
        squares[k] = table[k] * table[k];
    }
    for (size_t i = 0; i < samples.size(); ++i) {
        if (phases[i] < 0) continue;
        voltSums[phases[i]] += samples[i].volts;
        counts[phases[i]] += 1.0;
    }
    int best = -1;
    double bestScore = -1.0;
    for (int j = 0; j < kDelaySteps; ++j) {
        // A sample at step p sees the model at step p - j, modulo the period.
        double vm = 0.0, mm = 0.0;
        for (int p = j; p < kDelaySteps; ++p) {
            vm += voltSums[p] * table[p - j];
            mm += counts[p] * squares[p - j];
        }
        for (int p = 0; p < j; ++p) {
            vm += voltSums[p] * table[p - j + kDelaySteps];
            mm += counts[p] * squares[p - j + kDelaySteps];
        }
        if (!(mm > 0.0)) continue;
        const double score = vm * vm / mm;
        if (score > bestScore) {
            bestScore = score;
            best = j;
        }
    }
    return best;
}

// Every k-th sample, k chosen so that at most `most` remain.
std::vector<ScopeSample> spreadSubset(const std::vector<ScopeSample>& samples, size_t most) {
    if (samples.size() <= most) return samples;
    const size_t stride = (samples.size() + most - 1) / most;
    std::vector<ScopeSample> subset;
    subset.reserve(most);
    for (size_t i = 0; i < samples.size(); i += stride) subset.push_back(samples[i]);
    return subset;
}

// The samples the search of step 2 looks at: a trace of up to kRefinedSamples
// whole; a longer one by the samples the edge's place depends on, those within
// kEdgeWindow of a period of either edge at the grid's delay, and of those
// every k-th if they are still too many.
std::vector<ScopeSample> refinementSamples(const std::vector<ScopeSample>& samples, const std::vector<int>& phases,
                                           int gridStep) {
    if (samples.size() <= kRefinedSamples) return samples;
    const auto window = static_cast<int>(kEdgeWindow * kDelaySteps);
    std::vector<ScopeSample> nearEdges;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (phases[i] < 0) continue;
        // Steps after the rising edge, and from the nearer of the two edges.
        const int after = (phases[i] - gridStep + kDelaySteps) % kDelaySteps;
        const int fromEdge = std::min({after, std::abs(after - kDelaySteps / 2), kDelaySteps - after});
        if (fromEdge < window) nearEdges.push_back(samples[i]);
    }
    // A trace that hardly reaches an edge: spread over all of it.
    return spreadSubset(nearEdges.size() < kRefinedSamples / 4 ? samples : nearEdges, kRefinedSamples);
}

// The delay within [lo, hi] where the subset's residual is least, by
// golden-section search from the grid's pick.
double refinedDelay(const SquareWaveResponse& unit, const std::vector<ScopeSample>& subset, double gridDelay,
                    double lo, double hi) {
    std::vector<double> model;
    const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
    double x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
    double f1 = fitAt(unit, subset, x1, model).sumSquares, f2 = fitAt(unit, subset, x2, model).sumSquares;
    // 0.618^36: the bracket of four grid steps down to under 1e-9 of a period.
    for (int i = 0; i < 36; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - ratio * (hi - lo);
            f1 = fitAt(unit, subset, x1, model).sumSquares;
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + ratio * (hi - lo);
            f2 = fitAt(unit, subset, x2, model).sumSquares;
        }
    }
    const double delay = (lo + hi) / 2.0;
    return fitAt(unit, subset, delay, model).sumSquares <= fitAt(unit, subset, gridDelay, model).sumSquares
               ? delay
               : gridDelay;
}

}  // namespace

TraceComparison compareTraceWithSquareWave(const SquareWaveResponse& unit, const std::vector<ScopeSample>& samples) {
    TraceComparison out;
    if (!unit.stable() || samples.empty()) return out;
    const double period = unit.period();
    const std::vector<int> phases = phaseSteps(samples, period);
    const int gridStep = bestGridStep(unit, samples, phases);
    if (gridStep < 0) return out;
    const double step = period / kDelaySteps;
    const double gridDelay = gridStep * step;
    double delay = refinedDelay(unit, refinementSamples(samples, phases, gridStep), gridDelay, gridDelay - 2 * step,
                                gridDelay + 2 * step);
    std::vector<double> model;
    const Fit fit = fitAt(unit, samples, delay, model);
    if (fit.amplitude == 0.0 || !std::isfinite(fit.sumSquares)) return out;
    if (fit.amplitude < 0.0) delay += period / 2.0;
    out.valid = true;
    out.delayS = std::fmod(std::fmod(delay, period) + period, period);
    out.amplitudeV = std::fabs(fit.amplitude);
    out.rmsDifferenceV = std::sqrt(fit.sumSquares / static_cast<double>(samples.size()));
    return out;
}

}  // namespace morvant
