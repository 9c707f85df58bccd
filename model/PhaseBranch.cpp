#include "model/PhaseBranch.h"

#include <algorithm>
#include <cmath>

namespace morvant {
namespace {

// Fine enough that the design's curves turn well under a degree a step.
constexpr int kStepsPerDecade = 64;
// The most steps of the coarse walk: 40 decades cover every frequency an
// axis accepts (1f to 1P) with room to spare.
constexpr int kMostSteps = 40 * kStepsPerDecade;
// A step turning further than this is halved; a quarter turn is still far
// from the half turn at which "nearest turn" becomes ambiguous.
constexpr double kLargestStepDeg = 20.0;
// Halvings of one step at most: a true jump (a pole on the frequency axis)
// stops there instead of halving for ever.
constexpr int kMostHalvings = 30;
// Halved steps of one whole walk at most: a phase that is only rounding noise
// (a response near underflow) would otherwise halve every step to the bottom.
constexpr int kMostHalvedSteps = 20000;

struct Curve {
    const AmplifierConstants& k;
    const AmplifierDerived& d;
    double beta;
    int halvedStepsLeft = kMostHalvedSteps;
    double rawPhase(double hz) const {
        return convertResponse(feedbackGainAt(k, d, beta, programFrequency(hz))).phaseDeg;
    }
};

// `to` minus `from` brought within half a turn.
double turnStep(double from, double to) {
    const double step = to - from;
    return step - 360.0 * std::round(step / 360.0);
}

// The followed phase at `toHz`, given the followed phase `fromPhase` at `fromHz`.
double follow(Curve& curve, double fromHz, double fromPhase, double toHz, int halvings) {
    const double raw = curve.rawPhase(toHz);
    if (!std::isfinite(raw)) return fromPhase;  // stepped over; the walk goes on from the last finite point
    if (!std::isfinite(fromPhase)) return raw;   // the first finite point starts the turn count
    const double step = turnStep(fromPhase, raw);
    if (std::fabs(step) <= kLargestStepDeg || halvings == 0 || curve.halvedStepsLeft == 0) return fromPhase + step;
    --curve.halvedStepsLeft;
    const double middleHz = std::sqrt(fromHz * toHz);
    const double middle = follow(curve, fromHz, fromPhase, middleHz, halvings - 1);
    return follow(curve, middleHz, middle, toHz, halvings - 1);
}

}  // namespace

double followedPhaseDeg(const AmplifierConstants& k, const AmplifierDerived& d, double beta, double hz) {
    Curve curve{k, d, beta};
    const double raw = curve.rawPhase(hz);
    if (!(hz > 0.0) || !std::isfinite(hz) || !std::isfinite(raw)) return raw;
    const double decades = std::log10(hz / kPhaseBranchStartHz);
    const int steps =
        std::clamp(static_cast<int>(std::ceil(std::fabs(decades) * kStepsPerDecade)), 1, kMostSteps);
    double previousHz = kPhaseBranchStartHz;
    double phase = curve.rawPhase(previousHz);
    for (int i = 1; i <= steps; ++i) {
        const double nextHz = i == steps ? hz : kPhaseBranchStartHz * std::pow(10.0, decades * i / steps);
        phase = follow(curve, previousHz, phase, nextHz, kMostHalvings);
        previousHz = nextHz;
    }
    // Whole turns onto the raw phase, so the result is the raw phase's bits plus turns.
    return raw + 360.0 * std::round((phase - raw) / 360.0);
}

double followedPhaseDeg(const Circuit& circuit, double beta, double hz) {
    return followedPhaseDeg(circuit.amplifier, deriveAmplifier(circuit.amplifier), beta, hz);
}

}  // namespace morvant
