/*
 * Implements the test helpers: the Shift-JIS converter, the build-date guard, an independent
 * complex gain, and the drawing fixture's window link, painting and printing.
 */
#include "TestSupport.h"

#include "graph/GraphFrame.h"
#include "text/ShiftJis.h"

namespace morvant::testing {

std::string sjis(const char* utf8) { return toSjis(utf8); }

// The old pointer is put back on destruction, so nested guards unwind in reverse order.
GoldenDate::GoldenDate() : saved_(buildDateText) { buildDateText = "Oct 30 1999"; }
GoldenDate::~GoldenDate() { buildDateText = saved_; }

std::complex<double> referenceGain(const AmplifierConstants& k, double beta, double hz) {
    using C = std::complex<double>;
    const C s(0.0, 6.2831854 * hz);
    const double rLoad = 1.0 / (1.0 / k.drainResistor + 1.0 / k.drainResistance);
    const double cIn = (1.0 + k.transconductance * rLoad) * k.gateDrainCapacitance + k.gateSourceCapacitance;
    const C zDrain = 1.0 / (1.0 / rLoad + s * (k.drainSourceCapacitance + k.gateDrainCapacitance));
    const C zGate = 1.0 / (1.0 / k.gateResistor + s * cIn);
    // The current g_m drives zDrain in parallel with the chain of 1/(s C_c) and zGate. zGate's
    // share of that chain is the gate voltage, and the Miller-multiplied cIn sits in zGate.
    const C open = -k.transconductance * zDrain * zGate / (zDrain + 1.0 / (s * k.couplingCapacitance) + zGate);
    return open / (1.0 - beta * open);
}

}  // namespace morvant::testing

namespace morvant::testing {

void DrawingTest::SetUp() {
    ProgramStateTest::SetUp();
    face().window = &window;
}

void DrawingTest::paint() { paintWindow(face(), surface); }

void DrawingTest::print(double scaleX, double scaleY) {
    // The pass owner is built from the test's own model and window, so printing draws what paint
    // would draw.
    PassOwner owner{model().choices(), model().passState(), face().window, {}, &model().extras()};
    printAnalysis(surface, scaleX, scaleY, owner, model().circuit());
}

}  // namespace morvant::testing
