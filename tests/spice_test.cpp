// The netlists, the in-process ngspice runner and the check against the model.
#include <charconv>
#include <clocale>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <thread>

#include "TestSupport.h"
#include "model/Circuit.h"
#include "spice/Netlist.h"
#include "spice/Ngspice.h"
#include "spice/SpiceCheck.h"
#include "text/DoubleChars.h"

namespace morvant {
namespace {

// ---------------------------------------------------------------------------
// A netlist read back at the level a SPICE reader sees it.

struct Element {
    std::vector<std::string> nodes;
    double value = 0.0;
};

struct ParsedNetlist {
    std::string title;
    std::map<std::string, Element> stage;         // elements inside .subckt stage
    std::map<std::string, Element> topLevel;      // VIN and the feedback sources
    std::map<std::string, std::string> instances; // X<i> -> "g<i> out<i>"
    std::string analysis;                         // the .ac line
    std::string print;                            // the .print line
    bool endsWithEnd = false;
    std::vector<std::string> problems;
};

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> result;
    for (std::string w; in >> w;) result.push_back(w);
    return result;
}

// A number exactly as written: digits, '.', 'e', sign; no suffix, no comma.
bool readPlainNumber(const std::string& text, double& value) {
    const auto r = fromChars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

ParsedNetlist parse(const std::string& netlist) {
    ParsedNetlist p;
    std::istringstream in(netlist);
    std::string line;
    std::getline(in, p.title);
    bool inStage = false;
    while (std::getline(in, line)) {
        if (p.endsWithEnd) p.problems.push_back("text after .end: " + line);
        if (line.empty() || line[0] == '*') continue;
        const std::vector<std::string> w = words(line);
        if (w[0] == ".subckt") {
            inStage = w == std::vector<std::string>{".subckt", "stage", "g", "out"};
            if (!inStage) p.problems.push_back("unexpected " + line);
        } else if (w[0] == ".ends") {
            inStage = false;
        } else if (w[0] == ".ac") {
            p.analysis = line;
        } else if (w[0] == ".print") {
            p.print = line;
        } else if (w[0] == ".end") {
            p.endsWithEnd = true;
        } else if (w[0][0] == 'X') {
            p.instances[w[0]] = w.size() == 4 && w[3] == "stage" ? w[1] + ' ' + w[2] : "bad: " + line;
        } else if (w[0] == "VIN") {
            p.topLevel[w[0]] = {{w.begin() + 1, w.end()}, 0.0};
        } else {
            Element e{{w.begin() + 1, w.end() - 1}, 0.0};
            if (!readPlainNumber(w.back(), e.value)) p.problems.push_back("not a plain number: " + line);
            (inStage ? p.stage : p.topLevel)[w[0]] = e;
        }
    }
    if (!p.endsWithEnd) p.problems.push_back("no .end");
    return p;
}

// The model's derived values by hand, not through deriveAmplifier.
struct HandDerived {
    double loadResistance, outputCapacitance, inputCapacitance;
};
HandDerived byHand(const AmplifierConstants& k) {
    const double r = 1.0 / (1.0 / k.drainResistor + 1.0 / k.drainResistance);
    return {r, k.drainSourceCapacitance + k.gateDrainCapacitance,
            (1.0 + k.transconductance * r) * k.gateDrainCapacitance + k.gateSourceCapacitance};
}

void expectElement(const ParsedNetlist& p, const std::string& name, const std::vector<std::string>& nodes,
                   double value) {
    SCOPED_TRACE(name);
    auto it = p.stage.find(name);
    ASSERT_NE(it, p.stage.end());
    EXPECT_EQ(it->second.nodes, nodes);
    EXPECT_NEAR(it->second.value, value, 1e-15 * std::fabs(value));
}

Circuit changedCircuit() {
    Circuit c;
    c.amplifier = {2.2e-7, 4700.0, 0.0035, 1.5e5, 4.7e5, 1.5e-12, 8e-12, 1.2e-12};
    c.curves = {{{0.0, true}, {0.02, false}, {0.05, true}, {-0.004, true}, {0.5, false}, {2.0, true}}};
    c.sweep = {10.0, 1e8, 140};
    return c;
}

TEST(SpiceNetlist, ModelCircuitElementForElement) {
    const struct {
        const char* name;
        Circuit circuit;
    } cases[] = {{"design", designCircuit()}, {"changed", changedCircuit()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedNetlist p = parse(modelNetlist(c.circuit));
        EXPECT_EQ(p.problems, std::vector<std::string>{});
        const AmplifierConstants& k = c.circuit.amplifier;
        const HandDerived d = byHand(k);
        expectElement(p, "GM", {"d", "0", "g", "0"}, k.transconductance);
        expectElement(p, "RD", {"d", "0"}, k.drainResistor);
        expectElement(p, "RDS", {"d", "0"}, k.drainResistance);
        expectElement(p, "CO", {"d", "0"}, d.outputCapacitance);
        expectElement(p, "CC", {"d", "out"}, k.couplingCapacitance);
        expectElement(p, "RIN", {"out", "0"}, k.gateResistor);
        expectElement(p, "CIN", {"out", "0"}, d.inputCapacitance);
        EXPECT_EQ(p.stage.size(), 7u);
        // One feedback source and one instance per shown curve, nothing for hidden ones.
        std::size_t shown = 0;
        for (int i = 0; i < kCurveCount; ++i) {
            const std::string n = std::to_string(i);
            SCOPED_TRACE("curve " + n);
            if (!c.circuit.curves[i].shown) {
                EXPECT_EQ(p.topLevel.count("EFB" + n), 0u);
                EXPECT_EQ(p.instances.count("X" + n), 0u);
                EXPECT_EQ(p.print.find("out" + n), std::string::npos);
                continue;
            }
            ++shown;
            ASSERT_EQ(p.topLevel.count("EFB" + n), 1u);
            const Element& e = p.topLevel.at("EFB" + n);
            EXPECT_EQ(e.nodes, (std::vector<std::string>{"g" + n, "in", "out" + n, "0"}));
            EXPECT_EQ(e.value, c.circuit.curves[i].ratio);  // 17 digits read back exactly
            EXPECT_EQ(p.instances.at("X" + n), "g" + n + " out" + n);
            EXPECT_NE(p.print.find("vdb(out" + n + ")"), std::string::npos);
        }
        EXPECT_EQ(p.instances.size(), shown);
        EXPECT_EQ(p.topLevel.at("VIN").nodes, (std::vector<std::string>{"in", "0", "DC", "0", "AC", "1"}));
    }
}

TEST(SpiceNetlist, FullCircuitHasARealFollowingStage) {
    const Circuit c = changedCircuit();
    const ParsedNetlist p = parse(fullCircuitNetlist(c));
    EXPECT_EQ(p.problems, std::vector<std::string>{});
    const AmplifierConstants& k = c.amplifier;
    expectElement(p, "GM", {"d", "0", "g", "0"}, k.transconductance);
    expectElement(p, "CO", {"d", "0"}, k.drainSourceCapacitance + k.gateDrainCapacitance);
    expectElement(p, "CC", {"d", "out"}, k.couplingCapacitance);
    expectElement(p, "RG2", {"out", "0"}, k.gateResistor);
    expectElement(p, "CGS2", {"out", "0"}, k.gateSourceCapacitance);
    expectElement(p, "CGD2", {"out", "d2"}, k.gateDrainCapacitance);
    expectElement(p, "GM2", {"d2", "0", "out", "0"}, k.transconductance);
    expectElement(p, "RD2", {"d2", "0"}, k.drainResistor);
    expectElement(p, "RDS2", {"d2", "0"}, k.drainResistance);
    expectElement(p, "CDS2", {"d2", "0"}, k.drainSourceCapacitance);
    EXPECT_EQ(p.stage.count("CIN"), 0u);  // no Miller capacitance: the simulation gives it
    EXPECT_EQ(p.instances.size(), 4u);
}

TEST(SpiceNetlist, NumbersArePlainWithSeventeenDigits) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1e-8, "1.0000000000000000e-08"},
        {3e-12, "3.0000000000000001e-12"},  // the nearest double to 3e-12, in full
        {1e6, "1.0000000000000000e+06"},    // never "1meg", never "1M" (milli in SPICE)
        {-0.004, "-4.0000000000000001e-03"},
        {0.0, "0.0000000000000000e+00"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(spiceNumber(c.value), c.text);
    }
}

TEST(SpiceNetlist, AnalysisHasAboutTheSweepsPointsPerDecade) {
    const struct {
        const char* name;
        SweepRange sweep;
        const char* command;
    } cases[] = {
        {"design: 250 over 8 decades", {0.1, 1e7, 250}, "ac dec 31 1.0000000000000001e-01 1.0000000000000000e+07"},
        {"fewer points than decades", {1.0, 1e9, 3}, "ac dec 1 1.0000000000000000e+00 1.0000000000000000e+09"},
        {"a tenth of a decade", {1000.0, 1258.9254117941673, 10},
         "ac dec 100 1.0000000000000000e+03 1.2589254117941673e+03"},
        // Per decade is capped, so the point count stays bounded.
        {"a sliver of a decade", {1000.0, 1000.000001, 1000},
         "ac dec 1000000 1.0000000000000000e+03 1.0000000010000000e+03"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(acCommand(acSweepFor(c.sweep)), c.command);
        Circuit circuit;
        circuit.sweep = c.sweep;
        EXPECT_EQ(parse(modelNetlist(circuit)).analysis, std::string(".") + c.command);
    }
}

// ngspice 39 never finishes a logarithmic sweep whose ends are less than one
// step apart: a one-point sweep gets enough points per decade for both ends.
// Expected: the least N with N log10(end/start) >= 1, worked out by hand.
TEST(SpiceNetlist, FewPointsOverLittleOfADecadeStillReachBothEnds) {
    const struct {
        SweepRange sweep;
        int perDecade;
        bool least;  // raised to the least that finishes
    } cases[] = {
        {{1.0, 2.0, 1}, 4, true},     // 1/log10(2) = 3.32
        {{1.0, 1.05, 1}, 48, true},   // 1/log10(1.05) = 47.19
        {{1.0, 3.0, 1}, 3, true},     // 2.10
        {{1.0, 9.0, 1}, 2, true},     // 1.05
        {{1.0, 9.0, 3}, 3, false},    // enough already: 3 points over 0.95 decades
        {{1.0, 10.0, 1}, 2, true},    // exactly one decade: a hair more than one step
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sweep.freqMax) + " Hz, " + std::to_string(c.sweep.pointCount) + " points");
        const AcSweep sweep = acSweepFor(c.sweep);
        EXPECT_EQ(sweep.pointsPerDecade, c.perDecade);
        EXPECT_TRUE(acSweepFinishes(sweep));
        if (c.least) {
            EXPECT_FALSE(acSweepFinishes({sweep.pointsPerDecade - 1, sweep.freqMin, sweep.freqMax}));
        }
        Circuit circuit;
        circuit.sweep = c.sweep;
        const SpiceCheck check = checkAgainstSpice(circuit);
        ASSERT_EQ(check.status, SpiceStatus::Agrees) << check.message.english;
        ASSERT_GE(check.model.frequencies.size(), 2u);
        EXPECT_EQ(check.model.frequencies.front(), c.sweep.freqMin);
        EXPECT_NEAR(check.model.frequencies.back(), c.sweep.freqMax, 1e-9 * c.sweep.freqMax);
    }
}

TEST(SpiceNetlist, RefusesWhatCannotBeChecked) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        void (*change)(Circuit&, double, double);
    };
    const Case cases[] = {
        {"gm zero", [](Circuit& c, double, double) { c.amplifier.transconductance = 0.0; }},
        {"C_c negative", [](Circuit& c, double, double) { c.amplifier.couplingCapacitance = -1e-8; }},
        {"R_D not a number", [](Circuit& c, double n, double) { c.amplifier.drainResistor = n; }},
        {"C_gd infinite", [](Circuit& c, double, double i) { c.amplifier.gateDrainCapacitance = i; }},
        {"shown ratio infinite", [](Circuit& c, double, double i) { c.curves[2].ratio = i; }},
        {"sweep backwards", [](Circuit& c, double, double) { c.sweep = {1e7, 0.1, 250}; }},
        {"sweep from zero", [](Circuit& c, double, double) { c.sweep.freqMin = 0.0; }},
        {"sweep to infinity", [](Circuit& c, double, double i) { c.sweep.freqMax = i; }},
        {"no points", [](Circuit& c, double, double) { c.sweep.pointCount = 0; }},
        {"too many points", [](Circuit& c, double, double) { c.sweep.pointCount = 100001; }},
        // Even a million per decade leaves less than one step between the
        // ends, which ngspice would never finish.
        {"ends a millionth of a decade apart", [](Circuit& c, double, double) { c.sweep = {1000.0, 1000.000001, 1000}; }},
        {"no curve shown", [](Circuit& c, double, double) {
             for (FeedbackCurve& f : c.curves) f.shown = false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Circuit circuit;
        c.change(circuit, nan, inf);
        const auto problem = spiceInputProblem(circuit);
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->english.find('\n'), std::string::npos);
        EXPECT_FALSE(problem->japanese.empty());
        // Refused before ngspice is asked: exit status 2 and the one line.
        const SpiceCheck check = checkAgainstSpice(circuit);
        EXPECT_EQ(check.status, SpiceStatus::BadInput);
        EXPECT_EQ(verifyExitCode(check), 2);
        EXPECT_EQ(verifyTable(check), problem->english + '\n');
        EXPECT_EQ(spiceVerdictJapanese(check), problem->japanese);
    }
    // A hidden curve is not simulated, so its ratio does not matter.
    Circuit hidden;
    hidden.curves[4] = {nan, false};
    EXPECT_FALSE(spiceInputProblem(hidden).has_value());
}

// ---------------------------------------------------------------------------
// The comparison itself, on made-up simulator values.

TEST(SpiceComparison, FindsTheLargestDifferenceAndWhere) {
    const Circuit c = designCircuit();
    const std::vector<double> hz = {10.0, 1000.0, 1e5};
    std::vector<Complex> simulated;
    for (double f : hz) simulated.push_back(modelGainAtSimulatorFrequency(c, 0.1, f));
    const std::complex<double> oneDegree = std::polar(1.0, std::numbers::pi / 180.0);
    auto scale = [](Complex z, std::complex<double> by) {
        const std::complex<double> r = std::complex<double>(z.re, z.im) * by;
        return Complex(r.real(), r.imag());
    };
    simulated[1] = scale(simulated[1], 1.0 + 1e-6);  // a millionth more gain at 1 kHz
    simulated[2] = scale(simulated[2], oneDegree);   // one degree later at 100 kHz
    const CurveCheck check = compareCurve(c, 3, hz, simulated);
    EXPECT_EQ(check.curve, 3);
    EXPECT_EQ(check.ratio, 0.1);
    EXPECT_NEAR(check.relative.value, 2.0 * std::sin(std::numbers::pi / 360.0), 1e-12);  // |e^{j1deg} - 1|
    EXPECT_EQ(check.relative.atHz, 1e5);
    EXPECT_NEAR(check.decibels.value, 20.0 * std::log10(1.0 + 1e-6), 1e-12);
    EXPECT_EQ(check.decibels.atHz, 1000.0);
    EXPECT_NEAR(check.degrees.value, 1.0, 1e-9);
    EXPECT_EQ(check.degrees.atHz, 1e5);
    EXPECT_EQ(check.departsAtHz, 1e5);  // 1.7 % there; a millionth at 1 kHz is no departure
    EXPECT_EQ(check.simulated.size(), 3u);

    // A point that is not a number makes the curve's difference NaN, never agreement.
    simulated[0] = {std::nan(""), 0.0};
    const CurveCheck broken = compareCurve(c, 3, hz, simulated);
    EXPECT_TRUE(std::isnan(broken.relative.value));
    EXPECT_EQ(broken.relative.atHz, 10.0);
}

TEST(SpiceComparison, ModelIsEvaluatedAtTheExactAngularFrequency) {
    // The program's own 6.2831854 would differ from 2 pi by 3.3e-8 relative:
    // far more than the agreement asked for, so the exact one must be used.
    const Circuit c = designCircuit();
    const double f = 123456.0;
    const Complex s(0.0, 2.0 * std::numbers::pi * f);
    const Complex expected = feedbackGainAt(c.amplifier, deriveAmplifier(c.amplifier), 0.03, s);
    EXPECT_EQ(modelGainAtSimulatorFrequency(c, 0.03, f), expected);
    EXPECT_NE(modelGainAtSimulatorFrequency(c, 0.03, f), closedLoopGain(c, 0.03, f));
}

TEST(SpiceComparison, ExitStatusAndTableFollowTheVerdict) {
    SpiceCheck check;
    check.status = SpiceStatus::Disagrees;
    check.version = "ngspice-39";
    check.model.frequencies = {1.0, 10.0};
    check.full.frequencies = {1.0, 10.0};
    CurveCheck curve;
    curve.curve = 4;
    curve.ratio = 0.3;
    curve.relative = {2.5e-6, 10.0};
    check.model.curves = {curve};
    check.full.curves = {curve};
    EXPECT_EQ(verifyExitCode(check), 1);
    const std::string table = verifyTable(check);
    EXPECT_NE(table.find("Verdict: the model's circuit differs: curve 4 by 2.50e-06 at 1.00e+01 Hz"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("  4     0.3       2.50e-06  1.00e+01"), std::string::npos) << table;
    EXPECT_NE(spiceVerdictJapanese(check).find("不一致"), std::string::npos);

    check.status = SpiceStatus::Agrees;
    check.model.curves[0].relative = {3e-15, 10.0};
    EXPECT_EQ(verifyExitCode(check), 0);
    EXPECT_NE(verifyTable(check).find("agrees within 1e-09 (largest 3.00e-15)"), std::string::npos);

    check.status = SpiceStatus::SimulatorFailed;
    check.message = {"ngspice could not analyse the circuit: x", "SPICE照合: x"};
    EXPECT_EQ(verifyExitCode(check), 2);
    EXPECT_EQ(verifyTable(check), "ngspice could not analyse the circuit: x\n");
}

// ---------------------------------------------------------------------------
// Against ngspice itself.

double largestRelative(const CircuitCheck& check) {
    double largest = 0.0;
    for (const CurveCheck& c : check.curves)
        largest = std::isnan(c.relative.value) ? NAN : std::max(largest, c.relative.value);
    return largest;
}

TEST(SpiceCheck, DesignCircuitAgreesWithTheModel) {
    const SpiceCheck check = checkAgainstSpice(designCircuit());
    ASSERT_EQ(check.status, SpiceStatus::Agrees) << verifyTable(check);
    EXPECT_EQ(verifyExitCode(check), 0);
    EXPECT_EQ(check.version.rfind("ngspice-", 0), 0u) << check.version;
    // 31 points a decade over 8 decades, both ends included.
    ASSERT_EQ(check.model.frequencies.size(), 249u);
    EXPECT_NEAR(check.model.frequencies.front(), 0.1, 1e-15);
    EXPECT_NEAR(check.model.frequencies.back(), 1e7, 1e-6);
    EXPECT_EQ(check.full.frequencies, check.model.frequencies);
    ASSERT_EQ(check.model.curves.size(), 6u);
    for (const CurveCheck& c : check.model.curves) {
        SCOPED_TRACE(c.curve);
        EXPECT_EQ(c.simulated.size(), 249u);
        EXPECT_LT(c.relative.value, 1e-9);
        EXPECT_LT(c.decibels.value, 1e-8);
        EXPECT_LT(c.degrees.value, 1e-7);
        EXPECT_EQ(c.departsAtHz, 0.0);
    }
}

// Values far from the design's in every direction the window lets a user go.
// All of them must still agree: the netlist is the model, whatever the values.
TEST(SpiceCheck, ChangedCircuitsAgreeWithTheModel) {
    struct Case {
        const char* name;
        void (*change)(Circuit&);
    };
    const Case cases[] = {
        {"changed values, curves hidden", [](Circuit& c) { c = changedCircuit(); }},
        {"tiny capacitances", [](Circuit& c) {
             c.amplifier.couplingCapacitance = 1e-12;
             c.amplifier.drainSourceCapacitance = 1e-16;
             c.amplifier.gateSourceCapacitance = 1e-16;
             c.amplifier.gateDrainCapacitance = 1e-16;
         }},
        {"huge capacitances", [](Circuit& c) {
             c.amplifier.couplingCapacitance = 1.0;
             c.amplifier.drainSourceCapacitance = 1e-6;
             c.amplifier.gateSourceCapacitance = 1e-5;
             c.amplifier.gateDrainCapacitance = 1e-6;
         }},
        {"tiny gm", [](Circuit& c) { c.amplifier.transconductance = 1e-7; }},
        {"huge gm", [](Circuit& c) { c.amplifier.transconductance = 100.0; }},
        {"tiny resistances", [](Circuit& c) {
             c.amplifier.drainResistor = 1e-2;
             c.amplifier.drainResistance = 1e-1;
             c.amplifier.gateResistor = 1.0;
         }},
        {"huge resistances", [](Circuit& c) {
             c.amplifier.drainResistor = 1e9;
             c.amplifier.drainResistance = 1e12;
             c.amplifier.gateResistor = 1e15;
         }},
        {"strong negative feedback", [](Circuit& c) {
             c.curves = {{{1.0}, {3.0}, {10.0}, {30.0}, {100.0}, {1e4}}};
         }},
        // A_0 = -80: with beta < 0 the loop gain beta A_0 is positive; -0.01
        // gives 1 - beta A_0 = 0.2, -0.02 makes the loop gain 1.6.
        {"positive feedback", [](Circuit& c) {
             c.curves = {{{-0.001}, {-0.005}, {-0.01}, {-0.02}, {-0.1}, {-1.0}}};
         }},
        {"wide sweep, many points", [](Circuit& c) { c.sweep = {1e-4, 1e11, 3000}; }},
        {"narrow sweep, few points", [](Circuit& c) { c.sweep = {1000.0, 2000.0, 5}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Circuit circuit;
        c.change(circuit);
        const SpiceCheck check = checkAgainstSpice(circuit);
        ASSERT_NE(check.status, SpiceStatus::SimulatorFailed) << check.message.english;
        EXPECT_EQ(check.status, SpiceStatus::Agrees) << verifyTable(check);
        EXPECT_LT(largestRelative(check.model), 1e-9);
        EXPECT_EQ(check.model.curves.size(), shownCurves(circuit).size());
    }
}

// A coupling capacitor that is nearly a short at the top of the sweep: the
// simulator's nodal solution subtracts numbers 3e10 times the result, so it
// cannot agree to 1e-9; the check says so, and that the difference is the
// simulator's rounding, not the model's.
TEST(SpiceCheck, IllConditionedCircuitDiffersByTheSimulatorsRounding) {
    Circuit circuit;
    circuit.amplifier = {0.42, 5.2e3, 1.6e-6, 4.8e8, 4.3e8, 1.2e-11, 3e-14, 8.5e-15};
    const SpiceCheck check = checkAgainstSpice(circuit);
    ASSERT_EQ(check.status, SpiceStatus::Disagrees) << verifyTable(check);
    EXPECT_EQ(verifyExitCode(check), 1);
    const double largest = largestRelative(check.model);
    EXPECT_GT(largest, 1e-7);
    EXPECT_GT(check.simulatorRounding, largest / 10.0);
    EXPECT_LT(check.simulatorRounding, largest * 10.0);
    EXPECT_NE(verifyTable(check).find("so the difference is the simulator's"), std::string::npos) << verifyTable(check);
    EXPECT_NE(spiceVerdictJapanese(check).find("丸め誤差"), std::string::npos);
}

TEST(SpiceComparison, SimulatorRoundingFollowsTheCouplingAdmittance) {
    // Design values at 10 MHz: |j w C_c| = 0.6283 S against the drain's
    // 1.25e-4 + j3.77e-4 S plus the gate's 1e-6 + j1.652e-2 S.
    const double w = 2.0 * std::numbers::pi * 1e7;
    const double ratio = w * 1e-8 / std::abs(std::complex<double>(1.25e-4 + 1e-6, w * 6e-12 + w * 2.63e-10));
    EXPECT_NEAR(simulatorRounding(designCircuit(), {1.0, 1e7}), 2.220446049250313e-16 * ratio, 1e-18);
    // Where C_c is no short, the solver rounds like any arithmetic.
    EXPECT_EQ(simulatorRounding(designCircuit(), {0.1}), 2.220446049250313e-16);
}

// The full circuit solved by hand: three nodes (first drain d, next gate o,
// next drain e) with the gate at v_in + beta v_o and v_in = 1.
std::complex<double> fullCircuitByHand(const AmplifierConstants& k, double beta, double hz) {
    using C = std::complex<double>;
    const C s(0.0, 2.0 * std::numbers::pi * hz);
    const C yd = 1.0 / k.drainResistor + 1.0 / k.drainResistance +
                 s * (k.drainSourceCapacitance + k.gateDrainCapacitance);
    const C yc = s * k.couplingCapacitance, ygd = s * k.gateDrainCapacitance;
    const C yo = 1.0 / k.gateResistor + s * k.gateSourceCapacitance;
    const C ye = 1.0 / k.drainResistor + 1.0 / k.drainResistance + s * k.drainSourceCapacitance;
    // d: gm (1 + beta v_o) + yd v_d + yc (v_d - v_o) = 0
    // o: yc (v_o - v_d) + yo v_o + ygd (v_o - v_e) = 0
    // e: gm v_o + ye v_e + ygd (v_e - v_o) = 0
    const C vdPerVo = (yc - k.transconductance * beta) / (yd + yc);  // v_d = vdPerVo v_o + vd0
    const C vd0 = -k.transconductance / (yd + yc);
    const C vePerVo = (ygd - k.transconductance) / (ye + ygd);
    return yc * vd0 / (yc + yo + ygd - yc * vdPerVo - ygd * vePerVo);
}

TEST(SpiceCheck, FullCircuitDepartsFromTheModelWhereMillerWeakens) {
    const Circuit circuit = designCircuit();
    const SpiceCheck check = checkAgainstSpice(circuit);
    ASSERT_EQ(check.status, SpiceStatus::Agrees) << verifyTable(check);
    const std::vector<double>& hz = check.full.frequencies;
    for (const CurveCheck& c : check.full.curves) {
        SCOPED_TRACE("curve " + std::to_string(c.curve));
        double midband = 0.0, top = 0.0;
        for (std::size_t i = 0; i < hz.size(); ++i) {
            const std::complex<double> spice(c.simulated[i].re, c.simulated[i].im);
            // The netlist is the circuit described: ngspice matches the hand solution.
            const std::complex<double> exact = fullCircuitByHand(circuit.amplifier, c.ratio, hz[i]);
            ASSERT_LT(std::abs(spice - exact) / std::abs(exact), 1e-9) << hz[i] << " Hz";
            const Complex m = modelGainAtSimulatorFrequency(circuit, c.ratio, hz[i]);
            const double relative = std::abs(spice - std::complex<double>(m.re, m.im)) / std::hypot(m.re, m.im);
            if (hz[i] >= 10.0 && hz[i] <= 1e4) midband = std::max(midband, relative);
            if (hz[i] >= 5e6) top = std::max(top, relative);
        }
        // The Miller value assumes the next stage's mid-band gain. Its error
        // grows with omega R' (C_ds + C_gd), the next drain's time constant
        // (about 3e-4 at 10 kHz), weighted by C_in's share of the gate's
        // admittance: below 1e-3 up to 10 kHz, tens of per cent near 10 MHz,
        // where the next stage's gain has fallen.
        EXPECT_LT(midband, 1e-3);
        EXPECT_GT(top, 0.3);
        EXPECT_GT(c.relative.atHz, 1e6);
        EXPECT_GE(c.relative.value, top);
        EXPECT_GT(c.departsAtHz, 1e4);
    }
}

// The panel's lines on the full circuit: per curve where it first leaves the
// model by 1 % and its gain difference at 1 MHz and 10 MHz (the simulator has
// points there), against the hand solution and the independent model; "—"
// where the sweep stops short; nothing when the check did not run.
TEST(SpiceCheck, DeparturesForThePanelFollowTheFullCircuit) {
    const auto numberAfter = [](const std::string& line, const std::string& key) {
        const size_t at = line.find(key);
        EXPECT_NE(at, std::string::npos) << line;
        return at == std::string::npos ? NAN : std::strtod(line.c_str() + at + key.size(), nullptr);
    };
    const auto linesOf = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    };
    const Circuit circuit = designCircuit();
    const SpiceCheck check = checkAgainstSpice(circuit);
    ASSERT_EQ(check.status, SpiceStatus::Agrees) << verifyTable(check);
    const std::vector<std::string> lines = linesOf(fullCircuitDeparturesJapanese(circuit, check));
    ASSERT_EQ(lines.size(), 1u + kCurveCount);
    EXPECT_EQ(lines[0], "完全な回路（×）とモデルの差:");
    const char* percents[] = {"0", "1", "3", "10", "30", "100"};
    for (size_t i = 0; i < kCurveCount; ++i) {
        const std::string& line = lines[i + 1];
        const CurveCheck& c = check.full.curves[i];
        char departs[40];
        std::snprintf(departs, sizeof departs, "%.2e Hz から", c.departsAtHz);
        EXPECT_EQ(line.rfind(std::string("帰還率 ") + percents[i] + " %: 1 % を超えるのは " + departs, 0), 0u) << line;
        for (double hz : {1e6, 1e7}) {
            const double expected = 20.0 * std::log10(std::abs(fullCircuitByHand(circuit.amplifier, c.ratio, hz))) -
                                    20.0 * std::log10(std::abs(testing::referenceGain(circuit.amplifier, c.ratio, hz)));
            EXPECT_NEAR(numberAfter(line, hz == 1e6 ? "、1 MHz で " : "、10 MHz で "), expected, 0.0051) << line;
        }
    }

    Circuit narrow = circuit;
    narrow.sweep.freqMax = 2e6;
    const SpiceCheck narrowCheck = checkAgainstSpice(narrow);
    ASSERT_EQ(narrowCheck.status, SpiceStatus::Agrees) << verifyTable(narrowCheck);
    const std::vector<std::string> narrowLines = linesOf(fullCircuitDeparturesJapanese(narrow, narrowCheck));
    ASSERT_EQ(narrowLines.size(), 1u + kCurveCount);
    EXPECT_NE(narrowLines[1].find("、10 MHz で —"), std::string::npos) << narrowLines[1];
    EXPECT_EQ(narrowLines[1].find("、1 MHz で —"), std::string::npos) << narrowLines[1];

    Circuit bad = circuit;
    bad.amplifier.transconductance = 0.0;
    EXPECT_EQ(fullCircuitDeparturesJapanese(bad, checkAgainstSpice(bad)), "");
}

TEST(SpiceCheck, RepeatedChecksGiveIdenticalResults) {
    const SpiceCheck first = checkAgainstSpice(designCircuit());
    const SpiceCheck other = checkAgainstSpice(changedCircuit());  // something else in between
    ASSERT_EQ(other.status, SpiceStatus::Agrees);
    const SpiceCheck second = checkAgainstSpice(designCircuit());
    ASSERT_EQ(first.status, SpiceStatus::Agrees);
    EXPECT_EQ(second.model.frequencies, first.model.frequencies);
    for (std::size_t i = 0; i < first.model.curves.size(); ++i) {
        EXPECT_EQ(second.model.curves[i].simulated, first.model.curves[i].simulated);
        EXPECT_EQ(second.full.curves[i].simulated, first.full.curves[i].simulated);
    }
    EXPECT_EQ(verifyTable(second), verifyTable(first));
}

TEST(SpiceCheck, ChecksFromSeveralThreadsTakeTurns) {
    const SpiceCheck serial = checkAgainstSpice(designCircuit());
    std::vector<SpiceCheck> results(3);
    std::vector<std::thread> threads;
    for (SpiceCheck& r : results) threads.emplace_back([&r] { r = checkAgainstSpice(designCircuit()); });
    for (std::thread& t : threads) t.join();
    for (const SpiceCheck& r : results) EXPECT_EQ(verifyTable(r), verifyTable(serial));
}

TEST(SpiceCheck, RefusedNetlistGivesTheMessageAndTheNextCheckWorks) {
    const SpiceCheck before = checkAgainstSpice(designCircuit());
    const struct {
        const char* name;
        const char* netlist;
        const char* message;
    } cases[] = {
        {"unknown value", "refused\nVIN in 0 DC 0 AC 1\nR1 in out xyz\nC1 out 0 1e-6\n.end\n", "unknown parameter"},
        {"unknown subcircuit", "refused\nVIN in 0 DC 0 AC 1\nX1 in out nothere\nR1 out 0 1\n.end\n", "nothere"},
        // Solved in the end, but only by stepping gmin: warnings count as failure.
        {"floating node", "floating\nVIN in 0 DC 0 AC 1\nC1 in b 1e-6\nC2 b 0 1e-6\n.end\n",
         "could not analyse the circuit: Warning: singular matrix: check node b"},
        {"cannot be solved", "singular\nVIN in 0 DC 0 AC 1\nV2 in 0 DC 0 AC 2\nR1 in 0 1\n.end\n",
         "Error: Transient op failed"},
        {"missing output", "fine\nVIN in 0 DC 0 AC 1\nR1 in out 1e3\nC1 out 0 1e-6\n.end\n", "no full result for out7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AcResult r = runAcAnalysis(c.netlist, {10, 1.0, 1e4}, {"out", "out7"});
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.failure.english.find(c.message), std::string::npos) << r.failure.english;
        EXPECT_EQ(r.failure.english.find('\n'), std::string::npos);
        EXPECT_NE(r.failure.japanese.find("ngspice"), std::string::npos);
        EXPECT_TRUE(r.vectors.empty());
    }
    const SpiceCheck after = checkAgainstSpice(designCircuit());
    EXPECT_EQ(after.status, SpiceStatus::Agrees);
    EXPECT_EQ(verifyTable(after), verifyTable(before));
}

// The written netlist as a user runs it: `ngspice -b` prints the gain in dB
// and the phase in radians of every curve, with six digits. Skipped where the
// ngspice program is not installed (the library alone is enough for the check).
TEST(SpiceCheck, WrittenNetlistRunsInTheNgspiceProgram) {
    if (std::system("ngspice -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ngspice program";
    const Circuit circuit = changedCircuit();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "morvant-spice-test.cir";
    {
        std::ofstream out(file);
        out << modelNetlist(circuit);
    }
    const std::string command = "ngspice -b '" + file.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    pclose(pipe);
    std::filesystem::remove(file);
    EXPECT_EQ(text.find("Error"), std::string::npos) << text.substr(0, 2000);

    // Rows "index<TAB>f<TAB>vdb<TAB>vp" under a heading naming the column.
    const int curve = 3;  // beta = -0.004: positive feedback
    const std::string heading = "vdb(out" + std::to_string(curve) + ")";
    std::istringstream in(text);
    bool inTable = false;
    int rows = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Index", 0) == 0) inTable = line.find(heading) != std::string::npos;
        const std::vector<std::string> w = words(line);
        double index, hz, db, radians;
        if (!inTable || w.size() != 4 || !readPlainNumber(w[0], index) || !readPlainNumber(w[1], hz) ||
            !readPlainNumber(w[2], db) || !readPlainNumber(w[3], radians))
            continue;
        ++rows;
        const Complex m = modelGainAtSimulatorFrequency(circuit, circuit.curves[curve].ratio, hz);
        const std::complex<double> model(m.re, m.im);
        SCOPED_TRACE(line);
        EXPECT_NEAR(db, 20.0 * std::log10(std::abs(model)), 1e-4);
        EXPECT_NEAR(std::remainder(radians - std::arg(model), 2.0 * std::numbers::pi), 0.0, 1e-5);
    }
    EXPECT_EQ(rows, 141);  // 20 a decade over 7 decades, both ends
}

// Under AddressSanitizer, what ngspice still holds when it is unloaded would
// be reported as leaked at exit: its blocks, not ours.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeaksChecked = true;
#elif defined(__has_feature)
constexpr bool kLeaksChecked = __has_feature(address_sanitizer);
#else
constexpr bool kLeaksChecked = false;
#endif

// An analysis that never ends (ngspice 39 on a one-point logarithmic sweep,
// which the netlists never ask for) is halted at the time limit, said in one
// line, and the next check runs as before.
TEST(SpiceCheck, EndlessAnalysisIsHaltedAndTheNextCheckWorks) {
    const SpiceCheck before = checkAgainstSpice(designCircuit());
    const char* netlist = "endless\nVIN in 0 DC 0 AC 1\nR1 in out 1e3\nC1 out 0 1e-6\n.end\n";
    const AcSweep onePoint{3, 1.0, 2.0};
    ASSERT_FALSE(acSweepFinishes(onePoint));
    const struct {
        int milliseconds;
        const char* message;
    } cases[] = {{300, "ngspice did not finish in 0.3 s"}, {2000, "ngspice did not finish in 2 s"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        setNgspiceTimeLimit(std::chrono::milliseconds(c.milliseconds));
        const AcResult r = runAcAnalysis(netlist, onePoint, {"out"});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failure.english, c.message);
        EXPECT_NE(r.failure.japanese.find("ngspice"), std::string::npos);
        EXPECT_TRUE(r.frequencies.empty());
        // The same circuit over a sweep that ends still runs afterwards.
        const AcResult fine = runAcAnalysis(netlist, {10, 1.0, 1e4}, {"out"});
        EXPECT_TRUE(fine.ok) << fine.failure.english;
        EXPECT_EQ(fine.frequencies.size(), 41u);
    }
    setNgspiceTimeLimit(std::chrono::milliseconds(2000));
    const SpiceCheck after = checkAgainstSpice(designCircuit());
    EXPECT_EQ(after.status, SpiceStatus::Agrees);
    EXPECT_EQ(verifyTable(after), verifyTable(before));
}

TEST(SpiceCheck, LibraryThatAsksToQuitIsLoadedAgain) {
    if (kLeaksChecked) GTEST_SKIP() << "unloading ngspice leaves its blocks to the leak checker";
    const SpiceCheck before = checkAgainstSpice(designCircuit());
    const AcResult r = runAcAnalysis("quits\nVIN in 0 DC 0 AC 1\nR1 in out 1\nC1 out 0 1e-6\n.control\nquit\n.endc\n.end\n",
                                     {10, 1.0, 1e4}, {"out"});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.failure.english.find("ngspice stopped"), std::string::npos) << r.failure.english;
    const SpiceCheck after = checkAgainstSpice(designCircuit());
    EXPECT_EQ(after.status, SpiceStatus::Agrees);
    EXPECT_EQ(verifyTable(after), verifyTable(before));
}

TEST(SpiceCheck, MissingLibraryIsAMessageAndLoadingAgainWorks) {
    const SpiceCheck before = checkAgainstSpice(designCircuit());
    useNgspiceLibrary("libngspice-not-installed.so.0");
    const SpiceCheck missing = checkAgainstSpice(designCircuit());
    EXPECT_EQ(missing.status, SpiceStatus::SimulatorFailed);
    EXPECT_EQ(verifyExitCode(missing), 2);
    EXPECT_NE(missing.message.english.find("libngspice0"), std::string::npos) << missing.message.english;
    EXPECT_NE(missing.message.japanese.find("libngspice0"), std::string::npos);
    EXPECT_EQ(missing.version, "");
    useNgspiceLibrary("libngspice.so.0");
    const SpiceCheck again = checkAgainstSpice(designCircuit());
    EXPECT_EQ(again.status, SpiceStatus::Agrees);
    EXPECT_EQ(verifyTable(again), verifyTable(before));
}

// ngspice reads and writes numbers in the C locale only; the check must not
// depend on the user's. Needs a locale with a decimal comma: the system's
// de_DE, or one compiled into a temporary folder.
bool useDecimalCommaLocale() {
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) return true;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "morvant-spice-locale";
    const std::string command = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    // localedef reports warnings in its exit status; what counts is the folder.
    if (!std::filesystem::exists(dir / "de_DE.UTF-8") && std::system(command.c_str()) == -1) return false;
    setenv("LOCPATH", dir.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
}

TEST(SpiceCheck, UserLocaleChangesNothing) {
    const std::string netlist = modelNetlist(changedCircuit());
    const SpiceCheck inC = checkAgainstSpice(changedCircuit());
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!useDecimalCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
    EXPECT_STREQ(buffer, "1,5");  // the locale is really in force
    const std::string netlistThere = modelNetlist(changedCircuit());
    const SpiceCheck there = checkAgainstSpice(changedCircuit());
    std::setlocale(LC_ALL, previous.c_str());
    unsetenv("LOCPATH");
    EXPECT_EQ(netlistThere, netlist);
    EXPECT_EQ(there.status, SpiceStatus::Agrees);
    EXPECT_EQ(verifyTable(there), verifyTable(inC));
}

}  // namespace
}  // namespace morvant

// ---------------------------------------------------------------------------
// The transient check: the square wave through ngspice's .tran.

namespace morvant {
namespace {

// The text between ".subckt stage" and ".ends stage".
std::string stageText(const std::string& netlist) {
    const std::size_t from = netlist.find(".subckt stage");
    const std::size_t to = netlist.find(".ends stage");
    return from == std::string::npos || to == std::string::npos ? std::string() : netlist.substr(from, to - from);
}

TEST(SpiceTransient, NetlistIsTheModelsCircuitDrivenByTheSquareWave) {
    const Circuit circuit = designCircuit();
    const TransientRun run = transientRunFor(circuit, 100.0);
    const std::string netlist = transientNetlist(circuit, run);
    ASSERT_FALSE(stageText(netlist).empty());
    EXPECT_EQ(stageText(netlist), stageText(modelNetlist(circuit)));
    // Two sources in series: 0 -> 2 V for the first half of every 10 ms period
    // (edges included) and a lasting step 0 -> -1 V, so the sum is +-1 V from t = 0.
    const std::string e = spiceNumber(run.edge);
    EXPECT_NE(netlist.find("VIN mid 0 PULSE(0 " + spiceNumber(2.0) + " 0 " + e + ' ' + e + ' ' +
                           spiceNumber(0.005 - run.edge) + ' ' + spiceNumber(0.01) + ")\n"),
              std::string::npos)
        << netlist;
    EXPECT_NE(netlist.find("VSTEP in mid PULSE(0 " + spiceNumber(-1.0) + " 0 " + e + ' ' + e + ' '),
              std::string::npos);
    EXPECT_NE(netlist.find("\n.tran " + spiceNumber(run.step) + ' ' + spiceNumber(0.02) + " 0 " +
                           spiceNumber(run.maxStep) + "\n"),
              std::string::npos);
    EXPECT_EQ(tranCommand(run), "tran " + spiceNumber(run.step) + ' ' + spiceNumber(0.02) + " 0 " +
                                    spiceNumber(run.maxStep));
    EXPECT_NE(netlist.find("\n.print tran v(in) v(out0) v(out1) v(out2) v(out3) v(out4) v(out5)\n.end\n"),
              std::string::npos);
    // The settings: the output every 2000th of a period, steps at most a
    // 40000th, edges a hundredth of the fastest curve's 1 / (2 pi f_H), which
    // for the design (beta = 1) is about 26.6 ns, so edges of 0.27 ns.
    EXPECT_DOUBLE_EQ(run.step, 0.01 / 2000.0);
    EXPECT_DOUBLE_EQ(run.maxStep, 0.01 / 40000.0);
    EXPECT_NEAR(run.edge, 2.66e-10, 0.01e-10);
    EXPECT_EQ(run.relTol, 1e-10);
}

// The design's six curves, from rest over two periods, at two frequencies.
TEST(SpiceTransient, DesignSquareWaveAgreesWithTheModel) {
    // 10 Hz and 50 Hz: where ngspice once gave up at an edge late in the run.
    for (double hz : {10.0, 50.0, 100.0, 1000.0}) {
        SCOPED_TRACE(hz);
        const TransientCheck check = checkTransientAgainstSpice(designCircuit(), hz);
        ASSERT_EQ(check.status, SpiceStatus::Agrees) << transientVerifyTable(check);
        EXPECT_EQ(verifyExitCode(check), 0);
        EXPECT_EQ(check.version.rfind("ngspice-", 0), 0u);
        ASSERT_FALSE(check.times.empty());
        EXPECT_EQ(check.times.front(), 0.0);
        EXPECT_NEAR(check.times.back(), 2.0 / hz, 1e-12 / hz);
        ASSERT_EQ(check.curves.size(), 6u);
        for (const TransientCurveCheck& c : check.curves) {
            SCOPED_TRACE(c.curve);
            EXPECT_LE(c.difference.value, kTransientAgreement);
            // Full scale is of the order of the midband gain |A_0| / (1 + beta
            // |A_0|) (a step reaches most of it unless the period is short
            // beside the rise time) and below twice it (the second edge's
            // swing from the sagging level).
            const double midband = 107.0 / (1.0 + c.ratio * 107.0);
            EXPECT_GT(c.fullScale, 0.5 * midband);
            EXPECT_LT(c.fullScale, 2.0 * midband);
        }
        const std::string table = transientVerifyTable(check);
        EXPECT_NE(table.find("Verdict: the square-wave response agrees within 1e-06 of full scale"),
                  std::string::npos)
            << table;
    }
}

TEST(SpiceTransient, TableAndExitStatusFollowTheVerdict) {
    TransientCheck check;
    check.status = SpiceStatus::Disagrees;
    check.version = "ngspice-39";
    check.run = transientRunFor(designCircuit(), 100.0);
    check.times = {0.0, 0.01, 0.02};
    check.curves = {{0, 0.0, 107.0, {2e-7, 0.01}}, {5, 1.0, 0.99, {3e-6, 0.005}}};
    EXPECT_EQ(verifyExitCode(check), 1);
    const std::string table = transientVerifyTable(check);
    EXPECT_NE(table.find("Transient check against ngspice-39: square wave 100 Hz, 1 V, 2 periods from rest; 3 time "
                         "points (TSTEP 5.00e-06 s, TMAX 2.50e-07 s, RELTOL 1e-10"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("  5     1         9.90e-01        3.00e-06            5.00e-03\n"), std::string::npos)
        << table;
    EXPECT_NE(table.find("what is left is the simulator's time step"), std::string::npos) << table;
    EXPECT_NE(table.find("Verdict: the square-wave response differs: curve 5 by 3.00e-06 of full scale at "
                         "5.00e-03 s\n"),
              std::string::npos)
        << table;
    check.status = SpiceStatus::SimulatorFailed;
    check.message = {"ngspice did not finish in 10 s", "x"};
    EXPECT_EQ(verifyExitCode(check), 2);
    EXPECT_EQ(transientVerifyTable(check), "ngspice did not finish in 10 s\n");
}

TEST(SpiceTransient, CircuitThatCannotBeCheckedIsRefusedBeforeTheSimulator) {
    Circuit circuit = designCircuit();
    for (auto& c : circuit.curves) c.shown = false;
    const TransientCheck check = checkTransientAgainstSpice(circuit, 100.0);
    EXPECT_EQ(check.status, SpiceStatus::BadInput);
    EXPECT_EQ(verifyExitCode(check), 2);
    EXPECT_EQ(check.message.english, "SPICE check: no curve is shown");
    EXPECT_TRUE(check.version.empty());
}

}  // namespace
}  // namespace morvant
