#pragma once
// The gain as a rational function of s, its poles and zeros, and the band-pass
// figures they give. With feedback ratio beta the stage's gain is exactly
//
//   Af(s) = N s / (1 + c1 s + c2 s^2),   N = -gm R' R_in C_c,
//   c1 = tau1 + tau2 + C_c (R' + R_in) - beta N,
//   c2 = tau1 tau2 + C_c (R' tau2 + R_in tau1),
//
// (tau1 = R' C_o, tau2 = R_in C_in): a zero at the origin, a zero at infinity
// and two poles. Feedback changes c1 only, so the centre 1 / sqrt(c2) stays put
// and the peak gain times the bandwidth between the -3 dB corners, N / c2, is
// the same for every ratio.

#include <array>

#include "model/Circuit.h"

namespace morvant {

// Af(s) = numerator s / (1 + linear s + quadratic s^2).
struct GainPolynomial {
    double numerator = 0.0;  // N [s], negative for the inverting stage
    double linear = 0.0;     // c1 [s]
    double quadratic = 0.0;  // c2 [s^2]
    bool operator==(const GainPolynomial&) const = default;
};

// The poles of Af in rad/s; zeros are always one at s = 0 and one at infinity.
// A real pair is ordered slow first (smaller magnitude); a complex pair has the
// positive imaginary part first.
struct PoleZeroSet {
    std::array<Complex, 2> poles;
    bool complexPair = false;
    bool stable = false;  // both poles strictly in the left half-plane
};

// What the two poles say about the band: the centre, the -3 dB corners and the
// peak gain of the exact second-order band-pass, and their products.
struct BandPassFigures {
    double centreHz = 0.0;         // 1 / (2 pi sqrt(c2)), where the phase is that of N
    double quality = 0.0;          // Q = sqrt(c2) / c1
    double peakGain = 0.0;         // |N| / c1, the gain at the centre (linear)
    double lowerHz = 0.0;          // the -3 dB corners of the band-pass
    double upperHz = 0.0;
    double bandwidthHz = 0.0;      // upperHz - lowerHz = c1 / (2 pi c2)
    double gainBandwidthHz = 0.0;  // peakGain * bandwidthHz = |N| / (2 pi c2), beta-free
};

// N, c1 and c2 of the stage with feedback ratio beta.
GainPolynomial gainPolynomial(const AmplifierConstants& k, const AmplifierDerived& d, double beta);

// The roots of 1 + c1 s + c2 s^2, computed without cancellation: a real pair's
// smaller root comes from the product of the roots. Non-finite when c2 is zero
// or the coefficients are.
PoleZeroSet polesAndZeros(const GainPolynomial& g);

// N s / (c2 (s - p1)(s - p2)): the gain rebuilt from its factors.
Complex factoredGainAt(const GainPolynomial& g, const PoleZeroSet& pz, const Complex& s);

// The band-pass figures with the program's 2 pi. For an unstable stage
// (c1 <= 0) every figure but the centre is NaN.
BandPassFigures bandPassFigures(const GainPolynomial& g);

// Hz of a pole's magnitude |p| / 2 pi, the corner a single real pole gives.
double poleHz(const Complex& pole);

}  // namespace morvant
