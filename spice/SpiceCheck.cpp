/*
 * Checks the model's predicted gains against ngspice. It builds two netlists, the model's circuit
 * and the full circuit, runs each through one AC analysis and compares every shown curve point by
 * point with the model's own gain at the simulator's frequencies. For each curve it keeps the
 * largest relative, dB and phase differences. The resulting SpiceCheck feeds the English table,
 * the Japanese verdict lines, the exit code and the graph marks; for a status other than Agrees or
 * Disagrees, the table and verdict fall back to the failure message, and the marks and departures
 * are empty. A second path runs a square-wave transient analysis and compares it with the model's
 * switched-on response averaged over each edge, measured against the largest expected value.
 */
#include "spice/SpiceCheck.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "model/SquareWave.h"
#include "spice/Ngspice.h"
#include "text/DoubleChars.h"

namespace morvant {
namespace {

// Where a curve is said to depart from the model: a per cent of its gain,
// about a tenth of a dB, what a reader of the graphs begins to see.
constexpr double kDeparture = 0.01;

// Keeps the larger difference; a NaN, once seen, stays.
void keepLargest(LargestDifference& largest, double value, double hz) {
    // Once the largest is NaN no later value replaces it, so a NaN sticks; infinities are turned
    // into NaN first, so an overflow sticks the same way.
    if (std::isnan(largest.value)) return;
    if (!std::isfinite(value)) value = std::numeric_limits<double>::quiet_NaN();
    // A NaN beats any finite largest; otherwise only a strictly larger value moves the frequency,
    // so ties keep the earliest point.
    if (std::isnan(value) || value > largest.value) largest = {value, hz};
}

// Node names in drawing order, so vector i of an analysis belongs to shownCurves(circuit)[i];
// simulate and the transient check both rely on this pairing.
std::vector<std::string> outputNames(const Circuit& circuit) {
    std::vector<std::string> names;
    for (int i : shownCurves(circuit)) names.push_back(outputNodeName(i));
    return names;
}

// Runs one netlist; false with the failure in `check` when the simulator failed.
bool simulate(const Circuit& circuit, const std::string& netlist, CircuitCheck& into, SpiceCheck& check) {
    // Both netlists get the same acSweepFor(circuit.sweep), so the model and full checks are
    // compared on the same requested sweep.
    AcResult result = runAcAnalysis(netlist, acSweepFor(circuit.sweep), outputNames(circuit));
    if (!result.ok) {
        // A failure overwrites the check's status and message; checkAgainstSpice's && then skips
        // the full circuit after a failed model run.
        check.status = SpiceStatus::SimulatorFailed;
        check.message = result.failure;
        return false;
    }
    const std::vector<int> shown = shownCurves(circuit);
    into.frequencies = result.frequencies;
    // result.vectors holds one entry per name asked for, in the same order as shown, so index i
    // pairs curve shown[i] with its simulated vector.
    for (std::size_t i = 0; i < shown.size(); ++i)
        into.curves.push_back(compareCurve(circuit, shown[i], result.frequencies, std::move(result.vectors[i])));
    return true;
}

bool agrees(const CircuitCheck& check) {
    // Written as !(x <= limit) so a NaN difference counts as disagreement; with no curves at all
    // the result is true.
    for (const CurveCheck& c : check.curves)
        if (!(c.relative.value <= kSpiceAgreement)) return false;
    return true;
}

// The curve with the largest relative difference (NaN counts as largest).
const CurveCheck* worstCurve(const CircuitCheck& check) {
    const CurveCheck* worst = nullptr;
    for (const CurveCheck& c : check.curves) {
        // Once a NaN is held nothing can beat it, so the scan stops; a NaN seen later replaces a
        // finite worst. Returns nullptr only when there are no curves.
        if (worst && std::isnan(worst->relative.value)) break;
        if (!worst || std::isnan(c.relative.value) || c.relative.value > worst->relative.value) worst = &c;
    }
    return worst;
}

// Every curve's difference within ten times what the simulator's own rounding
// explains (a NaN is never explained).
bool simulatorsOwn(const SpiceCheck& check) {
    // The same NaN-failing comparison; with no model curves the answer is false, so no rounding
    // note is printed.
    for (const CurveCheck& c : check.model.curves)
        if (!(c.relative.value <= 10.0 * check.simulatorRounding)) return false;
    return !check.model.curves.empty();
}

// "1.23e-15", in the C locale.
std::string scientific(double value, int decimals = 2) {
    if (std::isnan(value)) return "nan";
    char buffer[40];
    // decimals is the count of digits after the point: 1.2345e-15 with 2 gives "1.23e-15".
    const auto result = toChars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, decimals);
    return std::string(buffer, result.ptr);
}

// Shortest form that reads back the same: "0.01", "-0.5".
std::string shortest(double value) {
    char buffer[40];
    const auto result = toChars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string fixed(double value, int decimals) {
    char buffer[64];
    const auto result = toChars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // Fixed form of a very large value does not fit 64 characters; then the scientific form is
    // used instead.
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : scientific(value);
}

std::string padded(const std::string& text, std::size_t width) {
    // A text as wide as the column or wider still gets one blank, so neighbouring columns never
    // run together.
    return text.size() >= width ? text + ' ' : text + std::string(width - text.size(), ' ');
}

void tableSection(std::string& out, const char* heading, const CircuitCheck& check) {
    out += heading;
    out += '\n';
    out += "  curve beta      relative  at [Hz]   dB        at [Hz]   degrees   at [Hz]   >1% from [Hz]\n";
    for (const CurveCheck& c : check.curves) {
        // Curve index, beta, then value and frequency of the largest relative, dB and degree
        // differences, then where the curve first leaves 1 per cent, or "-" when it never does.
        std::string row = "  " + padded(std::to_string(c.curve), 6) + padded(shortest(c.ratio), 10);
        for (const LargestDifference* d : {&c.relative, &c.decibels, &c.degrees})
            row += padded(scientific(d->value), 10) + padded(scientific(d->atHz), 10);
        row += c.departsAtHz > 0.0 ? scientific(c.departsAtHz) : std::string("-");
        out += row + '\n';
    }
}

}  // namespace

Complex modelGainAtSimulatorFrequency(const Circuit& circuit, double beta, double hz) {
    // s = j 2 pi f: the model is evaluated exactly at the simulator's own frequency, so no
    // interpolation enters the comparison.
    const Complex s(0.0, (2.0 * std::numbers::pi) * hz);
    return feedbackGainAt(circuit.amplifier, deriveAmplifier(circuit.amplifier), beta, s);
}

// How much of a difference ngspice's double arithmetic alone can explain: the largest ratio over
// the sweep of C_c's admittance to the summed admittances of the drain node (R_D, r_d, C_o) and
// the gate node (R_G, C_in) it joins, times machine epsilon. Starting at 1 keeps the result at
// least epsilon; a ratio of 1e6 gives about 2.2e-10.
double simulatorRounding(const Circuit& circuit, const std::vector<double>& frequencies) {
    const AmplifierConstants& k = circuit.amplifier;
    const AmplifierDerived d = deriveAmplifier(k);
    double largest = 1.0;
    for (double hz : frequencies) {
        const double omega = 2.0 * std::numbers::pi * hz;
        const std::complex<double> drain(1.0 / k.drainResistor + 1.0 / k.drainResistance, omega * d.outputCapacitance);
        const std::complex<double> gate(1.0 / d.nextGateResistance, omega * d.inputCapacitance);
        largest = std::max(largest, omega * k.couplingCapacitance / std::abs(drain + gate));
    }
    return std::numeric_limits<double>::epsilon() * largest;
}

CurveCheck compareCurve(const Circuit& circuit, int curve, const std::vector<double>& frequencies,
                        std::vector<Complex> simulated) {
    CurveCheck c;
    c.curve = curve;
    c.ratio = circuit.curves[curve].ratio;
    for (std::size_t i = 0; i < frequencies.size() && i < simulated.size(); ++i) {
        const Complex m = modelGainAtSimulatorFrequency(circuit, c.ratio, frequencies[i]);
        const std::complex<double> model(m.re, m.im), spice(simulated[i].re, simulated[i].im);
        const double hz = frequencies[i];
        // Relative to the model's magnitude; a zero model gain gives infinity or NaN, which
        // keepLargest holds as NaN.
        const double relative = std::abs(spice - model) / std::abs(model);
        keepLargest(c.relative, relative, hz);
        // The first frequency, scanning the simulator's order, where the relative difference
        // exceeds 1 per cent or is NaN; 0 means never. Differences of 0.5 per cent, then 1.2 per
        // cent at 2 MHz, set 2e6.
        if (c.departsAtHz == 0.0 && !(relative <= kDeparture)) c.departsAtHz = hz;
        // Difference of the two magnitudes in dB, blind to phase.
        keepLargest(c.decibels, std::fabs(20.0 * std::log10(std::abs(spice)) - 20.0 * std::log10(std::abs(model))),
                    hz);
        // Phase difference as the argument of the quotient, so it lies in [0, 180] degrees and a
        // whole turn between the two never shows.
        keepLargest(c.degrees, std::fabs(std::arg(spice / model)) * (180.0 / std::numbers::pi), hz);
    }
    c.simulated = std::move(simulated);
    return c;
}

SpiceCheck checkAgainstSpice(const Circuit& circuit) {
    // The time reported covers both analyses and the version lookup.
    const auto start = std::chrono::steady_clock::now();
    SpiceCheck check;
    // Status is set only on the simulator paths below, so bad input keeps the default and carries
    // just the message.
    if (auto problem = spiceInputProblem(circuit)) {
        check.message = *problem;
    } else if (simulate(circuit, modelNetlist(circuit), check.model, check) &&
               simulate(circuit, fullCircuitNetlist(circuit), check.full, check)) {
        // Only the model's circuit decides the verdict; the full circuit's differences are
        // reported but never change the status.
        check.status = agrees(check.model) ? SpiceStatus::Agrees : SpiceStatus::Disagrees;
        check.simulatorRounding = simulatorRounding(circuit, check.model.frequencies);
    }
    // Fetched after the analyses; ngspiceVersion takes the module's lock and loads the library if
    // it is not loaded yet.
    if (check.status != SpiceStatus::BadInput) check.version = ngspiceVersion();
    check.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return check;
}

// 0 agrees, 1 differs, 2 could not check; the return after the switch covers a value outside the
// enumerators.
int verifyExitCode(const SpiceCheck& check) {
    switch (check.status) {
        case SpiceStatus::Agrees: return 0;
        case SpiceStatus::Disagrees: return 1;
        case SpiceStatus::BadInput:
        case SpiceStatus::SimulatorFailed: return 2;
    }
    return 2;
}

std::string verifyTable(const SpiceCheck& check) {
    if (check.status == SpiceStatus::BadInput || check.status == SpiceStatus::SimulatorFailed)
        return check.message.english + '\n';
    const CircuitCheck& m = check.model;
    // On Agrees or Disagrees the model analysis succeeded, and the frequency vector it read is
    // never empty, so front() and back() have points.
    std::string out = "SPICE check against " + check.version + ": " + std::to_string(m.frequencies.size()) +
                      " points from " + scientific(m.frequencies.front()) + " to " +
                      scientific(m.frequencies.back()) + " Hz; largest differences from the model per curve\n";
    tableSection(out, "Model's circuit (small-signal equivalent, Miller C_in):", m);
    tableSection(out, "Full circuit (real following stage, C_gd between its gate and drain):", check.full);
    const CurveCheck* worst = worstCurve(m);
    const std::string largest = worst ? scientific(worst->relative.value) : "0";
    if (check.status == SpiceStatus::Agrees)
        return out + "Verdict: the model's circuit agrees within " + scientific(kSpiceAgreement, 0) + " (largest " +
               largest + ")\n";
    out += "Verdict: the model's circuit differs: curve " + std::to_string(worst->curve) + " by " + largest + " at " +
           scientific(worst->relative.atHz) + " Hz\n";
    // The note is added only when every model curve lies within ten times simulatorRounding.
    if (simulatorsOwn(check))
        out += "  within ten times ngspice's own rounding for these values (" + scientific(check.simulatorRounding) +
               ": C_c's admittance dwarfs the nodes' it joins), so the difference is the simulator's\n";
    return out;
}

std::string spiceVerdictJapanese(const SpiceCheck& check) {
    if (check.status == SpiceStatus::BadInput || check.status == SpiceStatus::SimulatorFailed)
        return check.message.japanese;
    const CurveCheck* worst = worstCurve(check.model);
    const std::string largest = worst ? scientific(worst->relative.value) : "0";
    // Closes the parenthesis both verdicts open, with version and run time: 0.0123 s prints as
    // "12.3 ms".
    const std::string tail = "、" + check.version + "、" + fixed(check.seconds * 1e3, 1) + " ms）";
    if (check.status == SpiceStatus::Agrees) return "SPICE照合: 一致（最大相対差 " + largest + tail;
    const std::string where = "SPICE照合: 不一致（曲線 " + std::to_string(worst->curve) + " で相対差 " + largest +
                              "、" + scientific(worst->relative.atHz) + " Hz";
    if (simulatorsOwn(check))
        return where + "。ngspice 自身の丸め誤差 " + scientific(check.simulatorRounding) + " の範囲内" + tail;
    return where + tail;
}

namespace {

// The gain difference [dB] of simulated minus model at the simulator's point
// nearest `hz` on a log scale; NaN when `hz` lies outside the simulated range.
double gainDifferenceDbNear(const Circuit& circuit, const CurveCheck& curve, const std::vector<double>& frequencies,
                            double hz) {
    // n also guards against a simulated vector shorter than the frequencies.
    const size_t n = std::min(frequencies.size(), curve.simulated.size());
    // The simulator's last point may miss the sweep's end by a rounding.
    if (n == 0 || hz < frequencies.front() * (1.0 - 1e-6) || hz > frequencies[n - 1] * (1.0 + 1e-6)) return NAN;
    size_t nearest = 0;
    // Nearest by |log(f_i / hz)|: for hz = 1e6, 9e5 (0.105) wins over 1.2e6 (0.182); ties keep the
    // earlier point.
    for (size_t i = 1; i < n; ++i)
        if (std::fabs(std::log(frequencies[i] / hz)) < std::fabs(std::log(frequencies[nearest] / hz))) nearest = i;
    const Complex m = modelGainAtSimulatorFrequency(circuit, curve.ratio, frequencies[nearest]);
    const Complex& h = curve.simulated[nearest];
    // Simulated minus model, so a positive value means the simulator's gain is larger; the model
    // is taken at the chosen point, not at hz.
    return 20.0 * std::log10(std::hypot(h.re, h.im)) - 20.0 * std::log10(std::hypot(m.re, m.im));
}

std::string signedDecibels(double db) {
    // The NaN for a frequency outside the sweep, and infinities, show as a dash.
    if (!std::isfinite(db)) return "—";
    return (db >= 0.0 ? "+" : "") + fixed(db, 2) + " dB";
}

// A ratio in percent with at most four digits: "0", "1", "2.5", "100".
std::string percent(double ratio) {
    char buffer[40];
    // Four significant digits of the percentage: a ratio of 0.025 gives "2.5" and 1 gives "100".
    const auto result = toChars(buffer, buffer + sizeof buffer, ratio * 100.0, std::chars_format::general, 4);
    return std::string(buffer, result.ptr);
}

}  // namespace

std::string fullCircuitDeparturesJapanese(const Circuit& circuit, const SpiceCheck& check) {
    // One line per full-circuit curve: where it first leaves 1 per cent, and its gain difference
    // at the simulated points nearest 1 MHz and 10 MHz.
    if (check.status != SpiceStatus::Agrees && check.status != SpiceStatus::Disagrees) return {};
    std::string out = "完全な回路（×）とモデルの差:\n";
    for (const CurveCheck& c : check.full.curves) {
        out += "帰還率 " + percent(c.ratio) + " %: 1 % を超えるのは " +
               (c.departsAtHz > 0.0 ? scientific(c.departsAtHz) + " Hz から" : std::string("どこでもない")) +
               "、1 MHz で " + signedDecibels(gainDifferenceDbNear(circuit, c, check.full.frequencies, 1e6)) +
               "、10 MHz で " + signedDecibels(gainDifferenceDbNear(circuit, c, check.full.frequencies, 1e7)) + "\n";
    }
    return out;
}

namespace {

std::vector<SpiceMarkSeries> markSeriesOf(const Circuit& circuit, const CircuitCheck& check) {
    std::vector<SpiceMarkSeries> series;
    for (const CurveCheck& curve : check.curves) {
        // Indices outside the curve table are skipped before circuit.curves is indexed.
        if (curve.curve < 0 || curve.curve >= kCurveCount) continue;
        series.push_back({curve.curve, circuit.curves[static_cast<size_t>(curve.curve)].ratio, check.frequencies,
                          curve.simulated});
    }
    return series;
}

}  // namespace

SpiceMarks spiceMarksOf(const Circuit& circuit, const SpiceCheck& check) {
    if (check.status != SpiceStatus::Agrees && check.status != SpiceStatus::Disagrees) return {};
    return {markSeriesOf(circuit, check.model), markSeriesOf(circuit, check.full)};
}

namespace {

// The model's answer to the simulator's input: the square wave with edges of
// `edge` seconds is the square wave averaged over the `edge` seconds before
// each time, so its answer is the switched-on answer so averaged,
// (1 / edge) integral over [0, edge] of y(t - u) du. y has a kink (its slope
// jumps) at each edge; the integral is split there and each smooth piece
// taken by 8-point Gauss-Legendre, exact to rounding for a piece this short
// beside the fastest time constant.
double averagedOverEdge(const SquareWaveResponse& model, double t, double edge) {
    // The four positive nodes and their weights; piece uses each at mid ± half·node, giving the
    // eight points over [a, b].
    static constexpr double nodes[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                        0.9602898564975363};
    static constexpr double weights[4] = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                          0.1012285362903763};
    const auto piece = [&](double a, double b) {  // integral over u in [a, b]
        const double mid = 0.5 * (a + b), half = 0.5 * (b - a);
        double sum = 0.0;
        for (int i = 0; i < 4; ++i)
            sum += weights[i] * (model.switchedOn(t - (mid - half * nodes[i])) +
                                 model.switchedOn(t - (mid + half * nodes[i])));
        // Multiplied by half, the length factor of mapping [-1, 1] onto [a, b].
        return sum * half;
    };
    // Without an edge the switched-on answer itself is returned, unaveraged.
    if (!(edge > 0.0)) return model.switchedOn(t);
    const double halfPeriod = model.period() / 2.0;
    // t modulo a half period: with a half period of 5 ms and t = 12.3 ms it is 2.3 ms, and u = 2.3
    // ms puts t − u on the edge at 10 ms.
    const double kink = t - std::floor(t / halfPeriod) * halfPeriod;  // u where t - u is an edge
    // Split only when the kink falls strictly inside (0, edge); otherwise the whole window is one
    // smooth piece.
    if (kink > 0.0 && kink < edge) return (piece(0.0, kink) + piece(kink, edge)) / edge;
    return piece(0.0, edge) / edge;
}

}  // namespace

TransientRun transientRunFor(const Circuit& circuit, double hz) {
    const AmplifierDerived d = deriveAmplifier(circuit.amplifier);
    // The fastest time constant of the shown curves: the edges must be short
    // beside it.
    double fastest = 1.0 / hz;
    // fastest starts at one period, so without a finite upper corner the edge is a fraction of the
    // period.
    for (int i : shownCurves(circuit)) {
        const BandPassFigures f = bandPassFigures(gainPolynomial(circuit.amplifier, d, circuit.curves[i].ratio));
        // An upper corner f_u gives the time constant 1 / (2 pi f_u): 1 MHz gives about 159 ns.
        if (std::isfinite(f.upperHz) && f.upperHz > 0.0)
            fastest = std::min(fastest, 1.0 / (2.0 * std::numbers::pi * f.upperHz));
    }
    TransientRun run;
    run.frequencyHz = hz;
    run.amplitude = 1.0;
    run.periods = 2.0;
    run.step = 1.0 / (hz * kTransientStepsPerPeriod);
    run.edge = fastest * kTransientEdgeFraction;
    // TMAX is the smaller of a fraction of the period and kTransientEdgeSteps edge lengths, so the
    // simulator's steps resolve each edge.
    run.maxStep = std::min(1.0 / (hz * kTransientMaxStepsPerPeriod), kTransientEdgeSteps * run.edge);
    run.relTol = kTransientRelTol;
    return run;
}

TransientCheck checkTransientAgainstSpice(const Circuit& circuit, double hz) {
    // Bad input still goes through the run overload with a default run, so the bad-input message
    // and status are set in one place.
    if (spiceInputProblem(circuit)) return checkTransientAgainstSpice(circuit, TransientRun{});
    return checkTransientAgainstSpice(circuit, transientRunFor(circuit, hz));
}

TransientCheck checkTransientAgainstSpice(const Circuit& circuit, const TransientRun& run) {
    const double hz = run.frequencyHz;
    const auto start = std::chrono::steady_clock::now();
    TransientCheck check;
    if (auto problem = spiceInputProblem(circuit)) {
        check.message = *problem;
    } else {
        check.run = run;
        std::vector<std::string> names = outputNames(circuit);
        TranResult result = runTransientAnalysis(transientNetlist(circuit, check.run), tranCommand(check.run), names);
        if (!result.ok) {
            check.status = SpiceStatus::SimulatorFailed;
            check.message = result.failure;
        } else {
            check.times = std::move(result.times);
            const AmplifierDerived d = deriveAmplifier(circuit.amplifier);
            const std::vector<int> shown = shownCurves(circuit);
            bool agree = true;
            for (std::size_t c = 0; c < shown.size(); ++c) {
                TransientCurveCheck curve;
                curve.curve = shown[c];
                curve.ratio = circuit.curves[shown[c]].ratio;
                // The model's square-wave answer for this ratio at the run's frequency and
                // amplitude.
                const SquareWaveResponse model(gainPolynomial(circuit.amplifier, d, curve.ratio), hz,
                                               check.run.amplitude);
                std::vector<double> expected;
                for (double t : check.times) {
                    expected.push_back(averagedOverEdge(model, t, check.run.edge));
                    // fullScale, the largest |expected| over all times, is the yardstick for every
                    // difference; zero makes each quotient NaN or infinite, held by keepLargest as
                    // NaN.
                    curve.fullScale = std::max(curve.fullScale, std::fabs(expected.back()));
                }
                for (std::size_t i = 0; i < check.times.size(); ++i)
                    keepLargest(curve.difference, std::fabs(result.vectors[c][i] - expected[i]) / curve.fullScale,
                                check.times[i]);
                if (!(curve.difference.value <= kTransientAgreement)) agree = false;
                check.curves.push_back(curve);
            }
            check.status = agree ? SpiceStatus::Agrees : SpiceStatus::Disagrees;
        }
    }
    if (check.status != SpiceStatus::BadInput) check.version = ngspiceVersion();
    check.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return check;
}

int verifyExitCode(const TransientCheck& check) {
    switch (check.status) {
        case SpiceStatus::Agrees: return 0;
        case SpiceStatus::Disagrees: return 1;
        case SpiceStatus::BadInput:
        case SpiceStatus::SimulatorFailed: return 2;
    }
    return 2;
}

std::string transientVerifyTable(const TransientCheck& check) {
    if (check.status == SpiceStatus::BadInput || check.status == SpiceStatus::SimulatorFailed)
        return check.message.english + '\n';
    const TransientRun& r = check.run;
    std::string out = "Transient check against " + check.version + ": square wave " + shortest(r.frequencyHz) +
                      " Hz, " + shortest(r.amplitude) + " V, " + shortest(r.periods) + " periods from rest; " +
                      std::to_string(check.times.size()) + " time points (TSTEP " + scientific(r.step) + " s, TMAX " +
                      scientific(r.maxStep) + " s, RELTOL " + scientific(r.relTol, 0) + ", edges " +
                      scientific(r.edge) + " s)\n";
    out += "  curve beta      full scale [V]  largest/full scale  at [s]\n";
    const TransientCurveCheck* worst = nullptr;
    for (const TransientCurveCheck& c : check.curves) {
        out += "  " + padded(std::to_string(c.curve), 6) + padded(shortest(c.ratio), 10) +
               padded(scientific(c.fullScale), 16) + padded(scientific(c.difference.value), 20) +
               scientific(c.difference.atHz) + '\n';
        // Unlike worstCurve, a later NaN replaces an earlier one, so the last NaN curve is the one
        // named.
        if (!worst || std::isnan(c.difference.value) || c.difference.value > worst->difference.value) worst = &c;
    }
    const std::string largest = worst ? scientific(worst->difference.value) : "0";
    out += "  The model's answer is exact to 1e-9 of full scale and matched to the simulator's edges: what is left "
           "is the simulator's time step (its truncation error, held by RELTOL, with steps at most TMAX)\n";
    if (check.status == SpiceStatus::Agrees)
        return out + "Verdict: the square-wave response agrees within " + scientific(kTransientAgreement, 0) +
               " of full scale (largest " + largest + ")\n";
    return out + "Verdict: the square-wave response differs: curve " + std::to_string(worst->curve) + " by " +
           largest + " of full scale at " + scientific(worst->difference.atHz) + " s\n";
}

}  // namespace morvant
