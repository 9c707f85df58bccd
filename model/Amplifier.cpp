/*
 * Derives the amplifier's working values from its constants and evaluates the closed-loop gain at
 * a frequency in hertz, as decibels and degrees; closedLoopGain derives the values again on each
 * call, so changed constants take effect at once.
 */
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
    // With the defaults, R' = 40000·10000/50000 = 8000 ohm, A_0 = -0.01·8000 = -80 and C_in = 81·3
    // pF + 20 pF = 263 pF.
    d.inputCapacitance = (std::fabs(d.midbandGain) + 1.0) * k.gateDrainCapacitance + k.gateSourceCapacitance;
    return d;
}

Complex programFrequency(double hz) { return Complex(0.0, kTwoPi * hz); }

GainPhase convertResponse(const Complex& response) {
    double magnitude = std::hypot(real(response), imag(response));
    // atan2 puts the phase in (-180, 180] degrees.
    return {20.0 * std::log10(magnitude), std::atan2(imag(response), real(response)) * 180.0 / kPi};
}

Complex closedLoopGain(const Circuit& circuit, double beta, double hz) {
    return feedbackGainAt(circuit.amplifier, deriveAmplifier(circuit.amplifier), beta, programFrequency(hz));
}

}  // namespace morvant
