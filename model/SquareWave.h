#pragma once
// The stage's answer to a square wave, in closed form from the gain's poles.
//
// The input is a square wave of amplitude A about zero and frequency f: zero
// before t = 0, +A on [0, T/2), -A on [T/2, T), and so on (T = 1 / f; each
// sample at an edge takes the value after it). With
//
//   Af(s) = N s / (c2 (s - p1)(s - p2))
//
// the output obeys c2 y'' + c1 y' + y = N u': between two edges it is a free
// response, and an edge of height e leaves y as it is and raises y' by e N / c2.
// Every free response is y(0) C(t) + y'(0) S(t) over the pair
//
//   S(t) = (e^{p1 t} - e^{p2 t}) / (p1 - p2)      (S(0) = 0, S'(0) = 1),
//   C(t) = e^{p1 t} - p1 S(t)                      (C(0) = 1, C'(0) = 0),
//
// written without cancellation: S = t e^{p1 t} expm1(x) / x with x = (p2 - p1) t,
// which is t e^{p t} for coincident poles, and e^{sigma t} sin(w t) / w for a
// complex pair sigma +- jw (real arithmetic throughout). The unit step's answer
// L^-1{Af(s) / s} is (N / c2) S(t).
//
// The steady state repeats with period T and changes sign every half period.
// Its state (y, y') just after a rising edge, (Y0, V0), is what the geometric
// series of all earlier edges' contributions sums to: the one state that one
// half period of free response followed by a falling edge takes to (-Y0, -V0),
// a 2 x 2 system whose determinant is (1 + e^{p1 T/2})(1 + e^{p2 T/2}).
// The switched-on answer is the steady state plus the free response that takes
// it from (Y0, V0) to the rest state's (0, A N / c2) at t = 0: it differs from
// the steady state by a free response that dies away with the slower pole.
//
// Every figure is to a few units of the last place of the output's largest
// value (the tests hold it to 1e-9 of it). For a stage that is not stable
// (a pole on or right of the imaginary axis) there is no steady state: every
// sample and figure is NaN.

#include <vector>

#include "model/PoleZero.h"

namespace morvant {

inline constexpr int kSquareWaveSamples = 2000;
inline constexpr double kDefaultSquareWaveHz = 100.0;

// The free-response pair S(t), C(t) of the poles and the step's answer.
class FreeResponse {
public:
    struct Pair {
        double s = 0.0, c = 0.0;
    };
    explicit FreeResponse(const GainPolynomial& g);
    bool stable() const { return stable_; }
    Pair at(double t) const;            // S(t) and C(t) at once
    double s(double t) const { return at(t).s; }
    double c(double t) const { return at(t).c; }
    double sDerivative(double t) const; // S'(t) = C(t) + (p1 + p2) S(t)
    double cDerivative(double t) const; // C'(t) = -p1 p2 S(t)
    // The unit step's answer (N / c2) S(t), zero before t = 0.
    double step(double t) const;
    // N / c2: how much an input edge of height 1 raises y'.
    double edgeSlope() const { return slope_; }
    double sum() const { return sum_; }          // p1 + p2 = -c1 / c2
    double product() const { return product_; }  // p1 p2 = 1 / c2

private:
    double slow_ = 0.0, fast_ = 0.0;  // a real pair, slow first
    double sigma_ = 0.0, omega_ = 0.0; // a complex pair sigma +- j omega
    double sum_ = 0.0, product_ = 0.0; // p1 + p2 and p1 p2
    double slope_ = 0.0;
    bool complexPair_ = false, stable_ = false;
};

// The steady state and the switched-on answer to a square wave.
class SquareWaveResponse {
public:
    SquareWaveResponse(const GainPolynomial& g, double frequencyHz, double amplitude = 1.0);
    bool stable() const { return free_.stable(); }
    double frequencyHz() const { return hz_; }
    double amplitude() const { return amplitude_; }
    double period() const { return 2.0 * half_; }
    double input(double t) const;        // 0 before t = 0, then +-A
    double steady(double t) const;       // any t, periodic
    double switchedOn(double t) const;   // 0 before t = 0
    // The steady state on its first half period [0, T/2), tau clamped into it.
    double steadyHalf(double tau) const;
    double steadyHalfSlope(double tau) const;
    // The steady state's state just after a rising edge.
    double edgeLevel() const { return y0_; }
    double edgeSlopeAfter() const { return v0_; }

private:
    FreeResponse free_;
    double hz_, amplitude_, half_;
    double y0_ = 0.0, v0_ = 0.0;  // (Y0, V0)
};

// The two answers on pointCount times spread evenly over [0, periods T]
// (the first at 0, the last at periods T).
struct SquareWaveTrace {
    std::vector<double> time;        // [s]
    std::vector<double> input;       // the square wave
    std::vector<double> switchedOn;  // from rest at t = 0
    std::vector<double> steady;      // after every transient has died away
};
SquareWaveTrace sampleSquareWave(const SquareWaveResponse& r, double periods, int pointCount = kSquareWaveSamples);

// What an oscilloscope shows of the steady state's rising input edge (at
// t = 0) and the half period after it, beside what the -3 dB corners predict.
// The output swings from its level before the edge, edgeLevel, to the first
// extremum after it, the peak (the end of the half period when the output has
// none before); the 10-90 % rise time is between the crossings of 10 % and
// 90 % of that swing. The sag is the textbook's tilt: how far the output falls
// back from the peak by the end of the half period, as a fraction of half the
// swing (the output's amplitude; the swing is twice it, from -A' to +A'). The
// predictions are 0.35 / f_H and pi f_L / f, from bandPassFigures' corners.
// The figures are signed as the output swings: for the inverting stage the
// edge, peak and end levels are negative for a rising input edge, and the rise
// time and sag are positive either way. NaN for a stage that is not stable.
struct EdgeFigures {
    double riseTimeS = 0.0;
    double predictedRiseTimeS = 0.0;
    double sagFraction = 0.0;
    double predictedSagFraction = 0.0;
    double edgeLevel = 0.0;  // the output at the edge
    double peakTimeS = 0.0;  // after the edge
    double peakLevel = 0.0;
    double endLevel = 0.0;   // just before the next (falling) edge, at T/2
    double tenPercentTimeS = 0.0;
    double ninetyPercentTimeS = 0.0;
};
EdgeFigures edgeFigures(const GainPolynomial& g, double frequencyHz, double amplitude = 1.0);

}  // namespace morvant
