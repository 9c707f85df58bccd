#include "model/Amplifier.h"

#include <cmath>

#include "model/Circuit.h"

namespace morvant {

AmplifierDerived deriveAmplifier(const AmplifierConstants& k) {
    AmplifierDerived d;
    d.loadResistance = (k.drainResistance * k.drainResistor) / (k.drainResistance + k.drainResistor);
    d.outputCapacitance = k.drainSourceCapacitance + k.gateDrainCapacitance;
    d.nextGateResistance = k.gateResistor;
    d.midbandGain = (-k.transconductance) * d.loadResistance;
    d.inputCapacitance = (std::fabs(d.midbandGain) + 1.0) * k.gateDrainCapacitance + k.gateSourceCapacitance;
    return d;
}

Complex amplifierGainAt(const AmplifierConstants& k, const AmplifierDerived& d, const Complex& s) {
    // The drain node: R' in parallel with C_o.
    Complex z1 = d.loadResistance / (1.0 + (d.loadResistance * d.outputCapacitance) * s);
    Complex g = (-k.transconductance) * z1;
    Complex zc = 1.0 / (k.couplingCapacitance * s);
    // The following gate: R_in in parallel with the Miller-multiplied C_in.
    Complex z2 = d.nextGateResistance / (1.0 + (d.nextGateResistance * d.inputCapacitance) * s);
    return (z2 / ((z1 + zc) + z2)) * g;
}

Complex feedbackGainAt(const AmplifierConstants& k, const AmplifierDerived& d, double beta, const Complex& s) {
    Complex a = amplifierGainAt(k, d, s);
    Complex denominator = 1.0 - (beta * a);
    return a / denominator;
}

Complex programFrequency(double hz) { return Complex(0.0, 6.2831854 * hz); }

Complex closedLoopGain(const Circuit& circuit, double beta, double hz) {
    return feedbackGainAt(circuit.amplifier, deriveAmplifier(circuit.amplifier), beta, programFrequency(hz));
}

}  // namespace morvant
