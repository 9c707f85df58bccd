#pragma once
// The one value type of the program: a complex number of two doubles with exactly
// the arithmetic the amplifier model and the sweep need. Each part is computed in
// the order written, products first; there is no scaling in the division.

namespace morvant {

struct Complex {
    double re = 0.0;
    double im = 0.0;
    Complex() = default;
    Complex(double r, double i) : re(r), im(i) {}
    bool operator==(const Complex&) const = default;
};

inline Complex operator+(const Complex& a, const Complex& b) { return {a.re + b.re, a.im + b.im}; }
inline Complex operator+(double d, const Complex& c) { return {d + c.re, c.im}; }
inline Complex operator-(double d, const Complex& c) { return {d - c.re, -c.im}; }

inline Complex operator*(const Complex& a, const Complex& b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline Complex operator*(double d, const Complex& c) { return {d * c.re, d * c.im}; }

// A zero divisor gives non-finite parts; nothing reports it.
inline Complex operator/(const Complex& a, const Complex& b) {
    return {(a.re * b.re + a.im * b.im) / (b.re * b.re + b.im * b.im),
            (a.im * b.re - a.re * b.im) / (b.re * b.re + b.im * b.im)};
}
inline Complex operator/(double d, const Complex& c) {
    return {d * c.re / (c.re * c.re + c.im * c.im), -d * c.im / (c.re * c.re + c.im * c.im)};
}

inline double real(const Complex& c) { return c.re; }
inline double imag(const Complex& c) { return c.im; }

}  // namespace morvant
