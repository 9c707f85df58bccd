/*
 * Builds the ngspice netlists for the circuit: the model's small-signal circuit for an AC sweep,
 * the same circuit driven by a square wave for a transient run, and a version whose next stage is
 * a real FET. The builders check nothing themselves; spiceInputProblem holds the checks on
 * constants, ratios and sweep. Each builder writes comment lines describing the constants, then a
 * "stage" subcircuit, then one feedback source and one stage instance per shown curve, then the
 * analysis and .end. Every number goes through spiceNumber, so no SPICE suffix can be misread.
 */
#include "spice/Netlist.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "text/DoubleChars.h"

namespace morvant {
namespace {

// The first is the input check's cap on sweep points; the second is acSweepFor's cap on points per
// decade.
constexpr int kMaxPointCount = 100000;
constexpr double kMaxPointsPerDecade = 1e6;
// A step of the logarithmic sweep is 1/pointsPerDecade decades; ngspice 39
// loops for ever unless the ends are at least one step apart. A hair more
// than one, so rounding in its own logarithm cannot fall short.
constexpr double kStepMargin = 1.0 + 1e-9;

// NaN fails both tests, so it is refused along with zero, negatives and infinities.
bool positiveFinite(double v) { return std::isfinite(v) && v > 0.0; }

std::optional<Message> constantProblem(const AmplifierConstants& k) {
    const struct {
        double value;
        const char* name;
    } constants[] = {
        {k.couplingCapacitance, "C_c"},      {k.drainResistor, "R_D"},
        {k.transconductance, "gm"},          {k.drainResistance, "r_d"},
        {k.gateResistor, "R_G"},             {k.drainSourceCapacitance, "C_ds"},
        {k.gateSourceCapacitance, "C_gs"},   {k.gateDrainCapacitance, "C_gd"},
    };
    // Constants are checked in the listed order, and only the first bad one is reported.
    for (const auto& c : constants) {
        if (positiveFinite(c.value)) continue;
        return Message{std::string("SPICE check: ") + c.name + " must be a positive finite number",
                            std::string("SPICE照合: ") + c.name + " は正の有限な値でなければなりません"};
    }
    return std::nullopt;
}

// Adds one netlist line.
void line(std::string& out, const std::string& text) {
    out += text;
    out += '\n';
}

void element(std::string& out, const char* name, const char* nodes, double value) {
    // Example: element(out, "RD", "d 0", 4700) writes "RD d 0 " followed by 4700 in scientific
    // form.
    line(out, std::string(name) + ' ' + nodes + ' ' + spiceNumber(value));
}

// These are comment lines only, for a reader of the netlist; ngspice ignores lines starting with
// an asterisk.
void describeConstants(std::string& out, const AmplifierConstants& k, const AmplifierDerived& d) {
    line(out, "* Constants (SI units: F, ohm, S):");
    line(out, "*   C_c  = " + spiceNumber(k.couplingCapacitance) + "  coupling capacitor, drain to next gate");
    line(out, "*   R_D  = " + spiceNumber(k.drainResistor) + "  drain resistor");
    line(out, "*   gm   = " + spiceNumber(k.transconductance) + "  transconductance");
    line(out, "*   r_d  = " + spiceNumber(k.drainResistance) + "  drain resistance");
    line(out, "*   R_G  = " + spiceNumber(k.gateResistor) + "  gate resistor of the next stage (R_in)");
    line(out, "*   C_ds = " + spiceNumber(k.drainSourceCapacitance) + "  drain-source capacitance");
    line(out, "*   C_gs = " + spiceNumber(k.gateSourceCapacitance) + "  gate-source capacitance");
    line(out, "*   C_gd = " + spiceNumber(k.gateDrainCapacitance) + "  gate-drain capacitance");
    line(out, "* Derived:");
    line(out, "*   R'   = r_d || R_D        = " + spiceNumber(d.loadResistance));
    line(out, "*   C_o  = C_ds + C_gd       = " + spiceNumber(d.outputCapacitance));
    line(out, "*   A_0  = -gm R'            = " + spiceNumber(d.midbandGain));
    line(out, "*   C_in = (1+|A_0|) C_gd + C_gs = " + spiceNumber(d.inputCapacitance) + "  (Miller)");
}

// The first stage as the model has it: gm v(g) drawn from the drain (an
// inverting stage), R_D || r_d || C_o at the drain, C_c to the output node.
void firstStage(std::string& out, const AmplifierConstants& k, const AmplifierDerived& d) {
    element(out, "GM", "d 0 g 0", k.transconductance);
    // RD and RDS both run from d to 0, so the simulator itself combines them into R' = r_d || R_D,
    // alongside C_o.
    element(out, "RD", "d 0", k.drainResistor);
    element(out, "RDS", "d 0", k.drainResistance);
    element(out, "CO", "d 0", d.outputCapacitance);
    element(out, "CC", "d out", k.couplingCapacitance);
}

// Vin, then per shown curve the feedback source in series with the input,
// v(g<i>) = v(in) + beta v(out<i>), and one instance of the stage.
void instances(std::string& out, const Circuit& circuit, const std::string& source = "VIN in 0 DC 0 AC 1") {
    // The default source is a 1 V AC input at DC 0, so each output's AC voltage reads directly as
    // its gain. The transient netlist passes its own pulse source in its place.
    line(out, source);
    for (int i : shownCurves(circuit)) {
        const std::string n = std::to_string(i);
        const double beta = circuit.curves[i].ratio;
        line(out, "* Curve " + n + ": beta = " + spiceNumber(beta) + ", gain v(out" + n + ")/v(in)");
        // EFB<i> is a voltage-controlled source from g<i> to in, so v(g<i>) - v(in) = beta
        // v(out<i>).
        line(out, "EFB" + n + " g" + n + " in out" + n + " 0 " + spiceNumber(beta));
        // Each curve gets its own instance and its own nodes, so every shown ratio runs in the one
        // analysis without sharing a node.
        line(out, "X" + n + " g" + n + " out" + n + " stage");
    }
}

void analysis(std::string& out, const Circuit& circuit) {
    // The sweep line comes from the same acSweepFor that spiceInputProblem tests, so a circuit it
    // accepts gets a sweep that reaches its end.
    line(out, "." + acCommand(acSweepFor(circuit.sweep)));
    line(out, "* Gain in dB and phase (ngspice prints radians) of every curve.");
    std::string print = ".print ac";
    // Each shown curve's output is printed as a dB gain and phase pair, one curve after another.
    for (int i : shownCurves(circuit)) print += " vdb(" + outputNodeName(i) + ") vp(" + outputNodeName(i) + ")";
    line(out, print);
    line(out, ".end");
}

}  // namespace

AcSweep acSweepFor(const SweepRange& sweep) {
    const double decades = std::log10(sweep.freqMax / sweep.freqMin);
    // Example: 100 points from 10 Hz to 100 kHz (4 decades) give 25 per decade. One point over 1
    // to 10 Hz gives round(1/1) = 1, which the next line lifts to ceil(1.000000001/1) = 2, so both
    // ends are reached.
    double perDecade = std::round(static_cast<double>(sweep.pointCount) / decades);
    // ngspice needs a step that reaches the end: with one point between the
    // ends (a one-point sweep, or a few points over a fraction of a decade)
    // it never finishes. Enough per decade for the two ends at least.
    perDecade = std::max(perDecade, std::ceil(kStepMargin / decades));
    // Catches NaN from an invalid sweep, which fails every comparison, as well as anything below
    // one point per decade.
    if (!(perDecade >= 1.0)) perDecade = 1.0;
    // Nearly equal ends make the count huge; the cap keeps it within an int. acSweepFinishes then
    // refuses such a sweep, since the capped count no longer spans one step: at a relative gap of
    // 1e-12 it gives about 4e-7 steps.
    if (perDecade > kMaxPointsPerDecade) perDecade = kMaxPointsPerDecade;
    return {static_cast<int>(perDecade), sweep.freqMin, sweep.freqMax};
}

bool acSweepFinishes(const AcSweep& sweep) {
    if (!positiveFinite(sweep.freqMin) || !std::isfinite(sweep.freqMax) || !(sweep.freqMax > sweep.freqMin) ||
        sweep.pointsPerDecade < 1)
        return false;
    // The number of steps between the ends must reach one plus the margin; 25 per decade over 4
    // decades gives 100.
    return sweep.pointsPerDecade * std::log10(sweep.freqMax / sweep.freqMin) >= kStepMargin;
}

std::string acCommand(const AcSweep& sweep) {
    // Example: 25 per decade from 10 Hz to 100 kHz gives "ac dec 25 " followed by both frequencies
    // in scientific form.
    return "ac dec " + std::to_string(sweep.pointsPerDecade) + ' ' + spiceNumber(sweep.freqMin) + ' ' +
           spiceNumber(sweep.freqMax);
}

// Checks run in a fixed order and stop at the first problem: constants, each shown curve's ratio,
// the sweep ends, the point count, whether ngspice's sweep finishes, and last whether any curve is
// shown.
std::optional<Message> spiceInputProblem(const Circuit& circuit) {
    if (auto problem = constantProblem(circuit.amplifier)) return problem;
    for (int i : shownCurves(circuit)) {
        if (std::isfinite(circuit.curves[i].ratio)) continue;
        return Message{"SPICE check: feedback ratio " + std::to_string(i) + " is not a finite number",
                            "SPICE照合: 帰還率 " + std::to_string(i) + " が有限な値ではありません"};
    }
    const SweepRange& s = circuit.sweep;
    if (!positiveFinite(s.freqMin) || !std::isfinite(s.freqMax) || !(s.freqMax > s.freqMin))
        return Message{"SPICE check: the sweep needs 0 < start < end, both finite",
                            "SPICE照合: 掃引は 0 < 開始 < 終了 の有限な周波数でなければなりません"};
    if (s.pointCount < 1 || s.pointCount > kMaxPointCount)
        return Message{"SPICE check: the sweep needs 1 to 100000 points",
                            "SPICE照合: 掃引の点数は 1 から 100000 まででなければなりません"};
    // The end check above has already passed, so acSweepFor works here on positive, finite,
    // ordered ends.
    if (!acSweepFinishes(acSweepFor(s)))
        return Message{"SPICE check: the sweep's ends are too close for ngspice, which needs at least two "
                            "points at distinct frequencies",
                            "SPICE照合: 掃引の両端が近すぎます。ngspice には異なる周波数の 2 点以上が必要です"};
    if (shownCurves(circuit).empty())
        return Message{"SPICE check: no curve is shown", "SPICE照合: 表示中の曲線がありません"};
    return std::nullopt;
}

std::string spiceNumber(double value) {
    char buffer[40];
    // Writes scientific notation with 16 digits after the point, 17 significant in all, which is
    // enough for a double to read back unchanged. There is never a suffix, and 40 characters hold
    // the longest form with its sign and exponent.
    const auto result = toChars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 16);
    return std::string(buffer, result.ptr);
}

std::string outputNodeName(int curveIndex) { return "out" + std::to_string(curveIndex); }

std::vector<int> shownCurves(const Circuit& circuit) {
    std::vector<int> shown;
    // Indices run over all curves in order, so node names keep each curve's own index even when
    // earlier curves are hidden.
    for (int i = 0; i < kCurveCount; ++i)
        if (circuit.curves[i].shown) shown.push_back(i);
    return shown;
}

namespace {

// The model's stage as a subcircuit, with the constants described before it.
void modelStage(std::string& out, const AmplifierConstants& k, const AmplifierDerived& d) {
    describeConstants(out, k, d);
    line(out, "*");
    line(out, "* One stage: gate g, output out (the next gate). The FET is a voltage-");
    line(out, "* controlled current source gm v(g) into R_D || r_d || C_o; C_gd is taken to");
    line(out, "* ground at the drain (C_o = C_ds + C_gd) and to the next gate through the");
    line(out, "* Miller factor (C_in = (1+|A_0|) C_gd + C_gs), as the model does.");
    line(out, ".subckt stage g out");
    firstStage(out, k, d);
    // The next gate is loaded by a resistance and the Miller input capacitance, both from
    // deriveAmplifier, rather than by a second FET.
    element(out, "RIN", "out 0", d.nextGateResistance);
    element(out, "CIN", "out 0", d.inputCapacitance);
    line(out, ".ends stage");
    line(out, "*");
    line(out, "* Series feedback: EFB<i> puts beta v(out<i>) in series with the input, so");
    line(out, "* the stage sees v(in) + beta v(out<i>). Negative beta is positive feedback.");
}

}  // namespace

std::string modelNetlist(const Circuit& circuit) {
    const AmplifierConstants& k = circuit.amplifier;
    const AmplifierDerived d = deriveAmplifier(k);
    std::string out;
    line(out, "Morvant: FET amplifier with series feedback, the model's small-signal circuit");
    line(out, "* The circuit the program's curves are computed from, element for element:");
    line(out, "* Af = A / (1 - beta A) for every shown feedback ratio beta, in one AC analysis.");
    line(out, "* Plain numbers in SI units; no SPICE suffixes (in SPICE, M is milli).");
    modelStage(out, k, d);
    instances(out, circuit);
    analysis(out, circuit);
    return out;
}

std::string tranCommand(const TransientRun& run) {
    // ngspice's tran takes the step, stop time, start time and largest step. Here the run lasts
    // run.periods periods of the square wave and records from t = 0.
    return "tran " + spiceNumber(run.step) + ' ' + spiceNumber(run.periods / run.frequencyHz) + " 0 " +
           spiceNumber(run.maxStep);
}

std::string transientNetlist(const Circuit& circuit, const TransientRun& run) {
    const AmplifierConstants& k = circuit.amplifier;
    const AmplifierDerived d = deriveAmplifier(k);
    const double period = 1.0 / run.frequencyHz;
    const double a = run.amplitude;
    std::string out;
    line(out, "Morvant: FET amplifier with series feedback, the model's circuit driven by a square wave");
    line(out, "* The circuit the program's curves are computed from, element for element, from rest");
    line(out, "* at t = 0: input 0 before, +A for half a period, -A for the next half, and so on.");
    line(out, "* Plain numbers in SI units; no SPICE suffixes (in SPICE, M is milli).");
    line(out, "* Square wave: f = " + spiceNumber(run.frequencyHz) + " Hz, A = " + spiceNumber(a) + " V");
    modelStage(out, k, d);
    line(out, "* The input is two sources in series, both 0 before t = 0: a pulse train from 0");
    line(out, "* to 2A (high for the first half of every period) and a step from 0 to -A.");
    line(out, "* Their edges last " + spiceNumber(run.edge) + " s.");
    const std::string edge = spiceNumber(run.edge);
    // VSTEP's pulse width is twice the run and its period four times the run, so it drops to -A
    // once at the start and holds there throughout. Example: 3 periods of 1 ms make a 3 ms run,
    // while VSTEP holds -A for 6 ms.
    line(out, "VSTEP in mid PULSE(0 " + spiceNumber(-a) + " 0 " + edge + ' ' + edge + ' ' +
                  spiceNumber(2.0 * run.periods * period) + ' ' + spiceNumber(4.0 * run.periods * period) + ')');
    // VIN sits in series under VSTEP (mid to 0), so v(in) is the 0-to-2A pulse minus A: +A while
    // high and -A while low. Its width is half a period less one edge, so with the rise counted
    // the high half ends at period/2.
    instances(out, circuit,
              "VIN mid 0 PULSE(0 " + spiceNumber(2.0 * a) + " 0 " + edge + ' ' + edge + ' ' +
                  spiceNumber(period / 2.0 - run.edge) + ' ' + spiceNumber(period) + ')');
    line(out, ".options reltol=" + spiceNumber(run.relTol) + " abstol=1e-18 vntol=1e-15 chgtol=1e-24 trtol=1");
    line(out, "." + tranCommand(run));
    std::string print = ".print tran v(in)";
    for (int i : shownCurves(circuit)) print += " v(" + outputNodeName(i) + ")";
    line(out, print);
    line(out, ".end");
    return out;
}

// This uses the same instances and AC analysis as modelNetlist, so its crosses share the model's
// frequencies and curve indices.
std::string fullCircuitNetlist(const Circuit& circuit) {
    const AmplifierConstants& k = circuit.amplifier;
    const AmplifierDerived d = deriveAmplifier(k);
    std::string out;
    line(out, "Morvant: FET amplifier with series feedback, with a real following stage");
    line(out, "* The model's circuit, except that the next stage is a real FET stage: its");
    line(out, "* gate-drain capacitance C_gd sits between its gate and its drain, so the");
    line(out, "* Miller effect comes out of the simulation instead of (1+|A_0|) C_gd.");
    line(out, "* Assumed: the next stage is the same FET (gm, r_d, C_ds, C_gs, C_gd) with");
    line(out, "* the same drain resistor R_D and gate resistor R_G, and nothing after it");
    line(out, "* loads its drain. The first stage is as in the model: its gate is driven by");
    line(out, "* an ideal source, so its own C_gd stays in C_o at its drain.");
    line(out, "* Plain numbers in SI units; no SPICE suffixes (in SPICE, M is milli).");
    describeConstants(out, k, d);
    line(out, "*");
    line(out, "* One stage: gate g, output out (the next gate), next drain d2.");
    line(out, ".subckt stage g out");
    firstStage(out, k, d);
    element(out, "RG2", "out 0", k.gateResistor);
    element(out, "CGS2", "out 0", k.gateSourceCapacitance);
    element(out, "CGD2", "out d2", k.gateDrainCapacitance);
    // GM2 is controlled by v(out), the next gate, so C_gd sees the second stage's own gain across
    // it.
    element(out, "GM2", "d2 0 out 0", k.transconductance);
    element(out, "RD2", "d2 0", k.drainResistor);
    element(out, "RDS2", "d2 0", k.drainResistance);
    element(out, "CDS2", "d2 0", k.drainSourceCapacitance);
    line(out, ".ends stage");
    line(out, "*");
    line(out, "* Series feedback: EFB<i> puts beta v(out<i>) in series with the input, so");
    line(out, "* the stage sees v(in) + beta v(out<i>). Negative beta is positive feedback.");
    instances(out, circuit);
    analysis(out, circuit);
    return out;
}

}  // namespace morvant
