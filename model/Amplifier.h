#pragma once
// The FET common-source amplifier with series negative feedback: its voltage
// gain without feedback A(jw) and with feedback Af = A / (1 - beta A).

#include "model/Complex.h"

namespace morvant {

struct AmplifierConstants {
    double couplingCapacitance = 1e-8;      // C_c [F], drain to the next gate
    double drainResistor = 10000.0;         // R_D [ohm]
    double transconductance = 0.01;         // gm [S]
    double drainResistance = 40000.0;       // r_d [ohm]
    double gateResistor = 1e6;              // R_G [ohm] of the following stage
    double drainSourceCapacitance = 3e-12;  // C_ds [F]
    double gateSourceCapacitance = 2e-11;   // C_gs [F]
    double gateDrainCapacitance = 3e-12;    // C_gd [F]
    bool operator==(const AmplifierConstants&) const = default;
};

// Working values derived from the constants (deriveAmplifier in model/Circuit.h).
struct AmplifierDerived {
    double loadResistance = 0.0;      // R' = r_d || R_D [ohm]
    double outputCapacitance = 0.0;   // C_o = C_ds + C_gd [F]
    double nextGateResistance = 0.0;  // R_in = R_G [ohm]
    double midbandGain = 0.0;         // A_0 = -gm R'
    double inputCapacitance = 0.0;    // C_in = (|A_0| + 1) C_gd + C_gs [F], Miller
    bool operator==(const AmplifierDerived&) const = default;
};

}  // namespace morvant
