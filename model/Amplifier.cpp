#include "model/Amplifier.h"

#include <cmath>

namespace morvant {

Complex complexFrequency;
Complex lastResponse;

const AmplifierConstants amplifierConstants;
AmplifierDerived amplifierDerived;
double feedbackRatio = 0.0;

void deriveAmplifierValues() {
    const AmplifierConstants& k = amplifierConstants;
    AmplifierDerived& d = amplifierDerived;
    d.loadResistance = (k.drainResistance * k.drainResistor) / (k.drainResistance + k.drainResistor);
    d.outputCapacitance = k.drainSourceCapacitance + k.gateDrainCapacitance;
    d.nextGateResistance = k.gateResistor;
    d.midbandGain = (-k.transconductance) * d.loadResistance;
    d.inputCapacitance = (std::fabs(d.midbandGain) + 1.0) * k.gateDrainCapacitance + k.gateSourceCapacitance;
}

Complex amplifierGain() {
    const AmplifierConstants& k = amplifierConstants;
    const AmplifierDerived& d = amplifierDerived;
    const Complex& s = complexFrequency;
    // The drain node: R' in parallel with C_o.
    Complex z1 = d.loadResistance / (1.0 + (d.loadResistance * d.outputCapacitance) * s);
    Complex g = (-k.transconductance) * z1;
    Complex zc = 1.0 / (k.couplingCapacitance * s);
    // The following gate: R_in in parallel with the Miller-multiplied C_in.
    Complex z2 = d.nextGateResistance / (1.0 + (d.nextGateResistance * d.inputCapacitance) * s);
    return (z2 / ((z1 + zc) + z2)) * g;
}

Complex feedbackAmplifierGain() {
    Complex a = amplifierGain();
    Complex d = 1.0 - (feedbackRatio * a);
    return a / d;
}

}  // namespace morvant
