/*
 * Builds the gain's rational form from the amplifier values and beta, then works from its three
 * coefficients. gainPolynomial's result feeds polesAndZeros and bandPassFigures; factoredGainAt
 * needs both a GainPolynomial and the PoleZeroSet found from that same polynomial.
 */
#include "model/PoleZero.h"

#include <cmath>
#include <limits>

namespace morvant {

GainPolynomial gainPolynomial(const AmplifierConstants& k, const AmplifierDerived& d, double beta) {
    const double tau1 = d.loadResistance * d.outputCapacitance;
    const double tau2 = d.nextGateResistance * d.inputCapacitance;
    const double cc = k.couplingCapacitance;
    GainPolynomial g;
    g.numerator = -k.transconductance * d.loadResistance * d.nextGateResistance * cc;
    // Beta enters only here, as -beta N; with N negative for the inverting stage, a positive beta
    // raises c1.
    g.linear = tau1 + tau2 + cc * (d.loadResistance + d.nextGateResistance) - beta * g.numerator;
    g.quadratic = tau1 * tau2 + cc * (d.loadResistance * tau2 + d.nextGateResistance * tau1);
    return g;
}

PoleZeroSet polesAndZeros(const GainPolynomial& g) {
    PoleZeroSet pz;
    const double a = g.quadratic, b = g.linear;
    // The constant term of 1 + c1 s + c2 s^2 is 1, so the discriminant is b^2 - 4a.
    const double discriminant = b * b - 4.0 * a;
    if (discriminant >= 0.0) {
        // q is the root sum's larger-magnitude part; the roots are q / a and 1 / q.
        const double q = -0.5 * (b + std::copysign(std::sqrt(discriminant), b));
        // The roots multiply to 1 / a, so the smaller one is 1 / q, with no subtraction of nearly
        // equal terms.
        const double fast = q / a, slow = 1.0 / q;
        pz.poles = {Complex(slow, 0.0), Complex(fast, 0.0)};
    } else {
        // For a positive c2 the root with the positive imaginary part comes first.
        const double re = -b / (2.0 * a), im = std::sqrt(-discriminant) / (2.0 * a);
        pz.poles = {Complex(re, im), Complex(re, -im)};
        pz.complexPair = true;
    }
    // Strict comparisons: a pole on the imaginary axis, or a NaN part, makes the set unstable.
    pz.stable = pz.poles[0].re < 0.0 && pz.poles[1].re < 0.0;
    return pz;
}

Complex factoredGainAt(const GainPolynomial& g, const PoleZeroSet& pz, const Complex& s) {
    const Complex first(s.re - pz.poles[0].re, s.im - pz.poles[0].im);
    const Complex second(s.re - pz.poles[1].re, s.im - pz.poles[1].im);
    // The constant N / c2 times s over the two pole factors.
    return (g.numerator / g.quadratic) * (s / (first * second));
}

BandPassFigures bandPassFigures(const GainPolynomial& g) {
    BandPassFigures f;
    const double root = std::sqrt(g.quadratic);
    f.centreHz = 1.0 / (kTwoPi * root);
    // The negated test also catches a NaN c1.
    if (!(g.linear > 0.0)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        f.quality = f.peakGain = f.lowerHz = f.upperHz = f.bandwidthHz = f.gainBandwidthHz = nan;
        return f;
    }
    f.quality = root / g.linear;
    f.peakGain = std::fabs(g.numerator) / g.linear;
    // |Af| falls by sqrt 2 where c2 w^2 - 1 = +-c1 w: w = (sqrt(c1^2 + 4 c2) +- c1) / (2 c2).
    const double spread = std::sqrt(g.linear * g.linear + 4.0 * g.quadratic);
    // For example, with c1 = 0 the two corners meet at the centre 1 / (2 pi sqrt c2).
    f.upperHz = (spread + g.linear) / (2.0 * g.quadratic) / kTwoPi;
    // The lower corner from the product of the two (1 / c2) avoids cancellation.
    f.lowerHz = 2.0 / (spread + g.linear) / kTwoPi;
    f.bandwidthHz = g.linear / g.quadratic / kTwoPi;
    f.gainBandwidthHz = f.peakGain * f.bandwidthHz;
    return f;
}

double poleHz(const Complex& pole) { return std::hypot(pole.re, pole.im) / kTwoPi; }

}  // namespace morvant
