#include "teaching/Annotations.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/VectorState.h"

namespace morvant {
namespace {

// The search walks a fixed grid in ln f, independent of the sweep's point
// count: fine enough to bracket any single peak of this second-order band-pass
// (its gain is unimodal in log frequency), bounded so a huge range stays cheap.
constexpr double kGridStepsPerDecade = 16.0;
constexpr int kMinGridSteps = 16;
constexpr int kMaxGridSteps = 4096;

// The peak's and the crossings' searches stop below this width in ln f (relative frequency).
constexpr double kPeakTolerance = 1e-10;
constexpr double kCrossingTolerance = 1e-13;
constexpr int kMaxIterations = 200;

// Where 1 - beta A at the peak cancels below this fraction of beta A, rounding
// alone moves the peak gain by more than 1e-9 dB (1e-16 / 1e-6 relative): the
// curve has a pole on the frequency axis rather than a peak.
constexpr double kPoleCancellation = 1e-6;

// The flat top of a broad peak hides its frequency from a search on the gain
// (the gain changes by less than rounding over 1e-4 relative for beta = 1).
// The peak's frequency is taken instead from the midpoints (in ln f) of the two
// frequencies where the gain has fallen by a small drop, extrapolated to a zero
// drop from two drops (exact for a peak symmetric in ln f, first order in the
// drop otherwise, removed by the extrapolation).
constexpr double kLevelDropDb = 1e-3;

AnnotatedValue found(double v) {
    if (!std::isfinite(v)) return {};
    return {v, ValueStatus::Found};
}
AnnotatedValue missing(ValueStatus s) { return {std::numeric_limits<double>::quiet_NaN(), s}; }

double gainDbOf(const Complex& af) { return 20.0 * std::log10(std::hypot(af.re, af.im)); }

// One curve of the model as a function of x = ln f on [lnMin, lnMax] and its grid.
class GainCurve {
public:
    GainCurve(const Circuit& c, double beta)
        : k_(c.amplifier), d_(deriveAmplifier(c.amplifier)), beta_(beta), fMin_(c.sweep.freqMin),
          fMax_(c.sweep.freqMax), lnMin_(std::log(fMin_)), lnMax_(std::log(fMax_)) {
        const double decades = std::log10(fMax_ / fMin_);
        steps_ = static_cast<int>(std::clamp(std::ceil(decades * kGridStepsPerDecade), double(kMinGridSteps),
                                             double(kMaxGridSteps)));
        grid_.resize(static_cast<size_t>(steps_) + 1);
        for (int i = 0; i <= steps_; ++i) grid_[static_cast<size_t>(i)] = gainDb(gridX(i));
    }

    double hzAt(double x) const {
        if (x <= lnMin_) return fMin_;
        if (x >= lnMax_) return fMax_;
        return std::exp(x);
    }
    Complex responseAt(double x) const { return feedbackGainAt(k_, d_, beta_, programFrequency(hzAt(x))); }
    double gainDb(double x) const { return gainDbOf(responseAt(x)); }
    Complex openLoopAt(double x) const { return amplifierGainAt(k_, d_, programFrequency(hzAt(x))); }

    int steps() const { return steps_; }
    double gridX(int i) const {
        if (i <= 0) return lnMin_;
        if (i >= steps_) return lnMax_;
        return lnMin_ + (lnMax_ - lnMin_) * static_cast<double>(i) / static_cast<double>(steps_);
    }
    double gridGain(int i) const { return grid_[static_cast<size_t>(i)]; }
    double lnMin() const { return lnMin_; }
    double lnMax() const { return lnMax_; }
    double beta() const { return beta_; }

private:
    const AmplifierConstants& k_;
    AmplifierDerived d_;
    double beta_;
    double fMin_, fMax_, lnMin_, lnMax_;
    int steps_ = 0;
    std::vector<double> grid_;  // gain [dB] at gridX(i)
};

struct Peak {
    ValueStatus status = ValueStatus::NonFinite;
    double x = 0.0;       // ln f
    double gainDb = 0.0;  // best gain seen [dB]
};

// Golden-section search for the maximum inside [a, b]; keeps the best point seen.
bool goldenMaximum(const GainCurve& c, double a, double b, Peak& best) {
    const double r = 0.6180339887498949;
    double x1 = b - r * (b - a), x2 = a + r * (b - a);
    double g1 = c.gainDb(x1), g2 = c.gainDb(x2);
    for (int i = 0; i < kMaxIterations && b - a > kPeakTolerance; ++i) {
        if (!std::isfinite(g1) || !std::isfinite(g2)) return false;
        if (g1 >= g2) {
            b = x2, x2 = x1, g2 = g1;
            x1 = b - r * (b - a), g1 = c.gainDb(x1);
        } else {
            a = x1, x1 = x2, g1 = g2;
            x2 = a + r * (b - a), g2 = c.gainDb(x2);
        }
    }
    if (!std::isfinite(g1) || !std::isfinite(g2)) return false;
    for (auto [x, g] : {std::pair{x1, g1}, std::pair{x2, g2}}) {
        if (g > best.gainDb) best.x = x, best.gainDb = g;
    }
    return true;
}

Peak findPeak(const GainCurve& c) {
    Peak p;
    int top = 0;
    for (int i = 0; i <= c.steps(); ++i) {
        if (!std::isfinite(c.gridGain(i))) return p;
        if (c.gridGain(i) > c.gridGain(top)) top = i;
    }
    p.x = c.gridX(top), p.gainDb = c.gridGain(top);
    if (!goldenMaximum(c, c.gridX(top - 1), c.gridX(top + 1), p)) return p;
    // Still at an end after the search: the gain rises towards that end.
    if (p.x - c.lnMin() <= 2 * kPeakTolerance || c.lnMax() - p.x <= 2 * kPeakTolerance) {
        p.status = ValueStatus::PeakAtRangeEnd;
        return p;
    }
    const Complex loop = c.beta() * c.openLoopAt(p.x);
    const Complex difference = 1.0 - loop;
    if (std::hypot(difference.re, difference.im) <= kPoleCancellation * std::hypot(loop.re, loop.im)) {
        p.status = ValueStatus::Pole;
        return p;
    }
    p.status = ValueStatus::Found;
    return p;
}

struct Crossing {
    ValueStatus status = ValueStatus::NonFinite;
    double x = 0.0;  // ln f where the gain equals the level
};

// The crossing between `above` (gain >= level) and `below` (gain < level):
// regula falsi with the Illinois weighting (a handful of evaluations on these
// smooth curves), falling back to a bisection step whenever two steps did not
// halve the bracket, so that rounding noise near a flat crossing cannot stall it.
Crossing solveCrossing(const GainCurve& c, double above, double below, double level) {
    double hAbove = c.gainDb(above) - level, hBelow = c.gainDb(below) - level;
    if (std::isnan(hAbove) || std::isnan(hBelow)) return {};
    int lastMoved = 0;  // +1: `above` moved last, -1: `below`
    double width1 = std::numeric_limits<double>::infinity(), width2 = width1;  // one and two steps ago
    for (int i = 0; i < kMaxIterations && std::fabs(below - above) > kCrossingTolerance; ++i) {
        const double width = std::fabs(below - above);
        double x = above - hAbove * (below - above) / (hBelow - hAbove);
        const bool inside = (x - above) * (x - below) < 0.0;
        if (!inside || width > 0.5 * width2) x = 0.5 * (above + below);
        width2 = width1, width1 = width;
        const double h = c.gainDb(x) - level;
        if (std::isnan(h)) return {};
        if (h >= 0.0) {
            above = x, hAbove = h;
            if (lastMoved > 0) hBelow *= 0.5;
            lastMoved = 1;
        } else {
            below = x, hBelow = h;
            if (lastMoved < 0) hAbove *= 0.5;
            lastMoved = -1;
        }
        if (h == 0.0) return {ValueStatus::Found, x};
    }
    return {ValueStatus::Found, 0.5 * (above + below)};
}

// Where the gain first falls below `level` going from the peak in `direction`
// (+1 up in frequency, -1 down): bracketed on the grid, then solved.
Crossing findCrossing(const GainCurve& c, const Peak& p, double level, int direction) {
    double above = p.x;
    const double step = (c.lnMax() - c.lnMin()) / c.steps();
    int i = static_cast<int>(std::floor((p.x - c.lnMin()) / step)) + (direction > 0 ? 1 : 0);
    for (; i >= 0 && i <= c.steps(); i += direction) {
        const double x = c.gridX(i);
        if ((x - p.x) * direction <= 0.0) continue;
        if (c.gridGain(i) < level) return solveCrossing(c, above, x, level);
        above = x;
    }
    return {direction > 0 ? ValueStatus::AboveSweep : ValueStatus::BelowSweep, 0.0};
}

// The peak's ln f from the midpoints of two level pairs (see kLevelDropDb); the
// golden-section point when a level pair does not lie inside the range.
double peakPosition(const GainCurve& c, const Peak& p) {
    double midpoints[2];
    for (int k = 0; k < 2; ++k) {
        const double level = p.gainDb - kLevelDropDb * (k + 1);
        const Crossing lo = findCrossing(c, p, level, -1), hi = findCrossing(c, p, level, +1);
        if (lo.status != ValueStatus::Found || hi.status != ValueStatus::Found) return p.x;
        midpoints[k] = 0.5 * (lo.x + hi.x);
    }
    const double extrapolated = 2.0 * midpoints[0] - midpoints[1];
    return std::clamp(extrapolated, c.lnMin(), c.lnMax());
}

AnnotatedValue cornerValue(const GainCurve& c, const Crossing& k) {
    if (k.status != ValueStatus::Found) return missing(k.status);
    return found(c.hzAt(k.x));
}

// The first missing status of a and b, or Found.
ValueStatus firstMissing(const AnnotatedValue& a, const AnnotatedValue& b) {
    return !a.exists() ? a.status : b.status;
}

void fillFeedbackFactor(const Circuit& circuit, CurveAnnotation& a, const CurveAnnotation* openLoop) {
    const double a0 = deriveAmplifier(circuit.amplifier).midbandGain;
    const double loop = a.beta * a0;
    const double factor = std::fabs(1.0 - loop);
    a.loopGainAboveOne = loop >= 1.0;
    a.feedbackFactorDb = factor == 0.0 ? missing(ValueStatus::Pole) : found(20.0 * std::log10(factor));
    if (!openLoop) return;
    auto predict = [&](const AnnotatedValue& corner, bool upper) {
        if (!corner.exists()) return missing(corner.status);
        if (!a.feedbackFactorDb.exists()) return missing(a.feedbackFactorDb.status);
        return found(upper ? corner.value * factor : corner.value / factor);
    };
    a.predictedLowerHz = predict(openLoop->lowerHz, false);
    a.predictedUpperHz = predict(openLoop->upperHz, true);
}

bool sweepIsValid(const SweepRange& s) {
    return s.freqMin > 0.0 && s.freqMax > s.freqMin && std::isfinite(s.freqMax);
}

}  // namespace

CurveAnnotation annotateCurve(const Circuit& circuit, double beta, int curveIndex, const CurveAnnotation* openLoop) {
    CurveAnnotation a;
    a.curveIndex = curveIndex;
    a.beta = beta;
    fillFeedbackFactor(circuit, a, openLoop);
    if (!sweepIsValid(circuit.sweep)) {
        const AnnotatedValue none = missing(ValueStatus::InvalidSweep);
        a.midbandGainDb = a.midbandHz = a.lowerHz = a.upperHz = a.bandwidthHz = a.gainBandwidthHz = none;
        return a;
    }
    const GainCurve curve(circuit, beta);
    const Peak peak = findPeak(curve);
    if (peak.status != ValueStatus::Found) {
        const AnnotatedValue none = missing(peak.status);
        a.midbandGainDb = a.midbandHz = a.lowerHz = a.upperHz = a.bandwidthHz = a.gainBandwidthHz = none;
        return a;
    }
    // The extrapolated position may find a (rounding-level) higher gain than the search did.
    const double x = peakPosition(curve, peak);
    const Complex atPeak = curve.responseAt(x);
    const double peakDb = std::max(peak.gainDb, gainDbOf(atPeak));
    a.midbandGainDb = found(peakDb);
    a.midbandHz = found(curve.hzAt(x));
    Peak top = peak;
    top.x = x;
    const double level = peakDb - kCornerDropDb;
    a.lowerHz = cornerValue(curve, findCrossing(curve, top, level, -1));
    a.upperHz = cornerValue(curve, findCrossing(curve, top, level, +1));
    const ValueStatus both = firstMissing(a.lowerHz, a.upperHz);
    a.bandwidthHz = both == ValueStatus::Found ? found(a.upperHz.value - a.lowerHz.value) : missing(both);
    a.gainBandwidthHz = a.bandwidthHz.exists() ? found(std::pow(10.0, peakDb / 20.0) * a.bandwidthHz.value)
                                               : missing(a.bandwidthHz.status);
    return a;
}

CircuitAnnotations annotateCircuit(const Circuit& circuit) {
    clearUpperVectorState();
    CircuitAnnotations all;
    all.midbandGainA0 = deriveAmplifier(circuit.amplifier).midbandGain;
    all.openLoop = annotateCurve(circuit, 0.0, -1, nullptr);
    fillFeedbackFactor(circuit, all.openLoop, &all.openLoop);
    for (int i = 0; i < kCurveCount; ++i) {
        const FeedbackCurve& fc = circuit.curves[static_cast<size_t>(i)];
        if (!fc.shown) continue;
        if (fc.ratio == 0.0) {
            CurveAnnotation same = all.openLoop;
            same.curveIndex = i;
            same.beta = fc.ratio;
            all.curves.push_back(same);
        } else {
            all.curves.push_back(annotateCurve(circuit, fc.ratio, i, &all.openLoop));
        }
    }
    return all;
}

const char* statusMessageJa(ValueStatus status) {
    switch (status) {
    case ValueStatus::Found: return "";
    case ValueStatus::BelowSweep: return "掃引範囲の下端までに利得が 3 dB 下がらない（下側の折れ点は範囲外）";
    case ValueStatus::AboveSweep: return "掃引範囲の上端までに利得が 3 dB 下がらない（上側の折れ点は範囲外）";
    case ValueStatus::PeakAtRangeEnd: return "利得が掃引範囲の端で最大になり、中域の山がない";
    case ValueStatus::Pole: return "正帰還で 1 − βA が打ち消し合い、周波数軸上に極がある（山の高さが決まらない）";
    case ValueStatus::NonFinite: return "利得が有限の値にならない";
    case ValueStatus::InvalidSweep: return "掃引範囲が正しくない（0 < 開始周波数 < 終了周波数 が必要）";
    }
    return "";
}

const char* statusMessageEn(ValueStatus status) {
    switch (status) {
    case ValueStatus::Found: return "";
    case ValueStatus::BelowSweep: return "lower corner below the sweep";
    case ValueStatus::AboveSweep: return "upper corner above the sweep";
    case ValueStatus::PeakAtRangeEnd: return "no peak inside the sweep: the gain is highest at an end";
    case ValueStatus::Pole: return "a pole on the frequency axis: the feedback cancels the loop";
    case ValueStatus::NonFinite: return "the gain is not finite";
    case ValueStatus::InvalidSweep: return "invalid sweep range";
    }
    return "";
}

}  // namespace morvant
