#pragma once
// Every field of a Circuit that outside text can set: its name, what it means,
// its unit and the values the drawing accepts; and one check of a whole circuit
// that says, field by field, what is wrong and what is allowed.
//
// Why the bounds: every value of the amplifier and both sweep ends stay within
// the prefix letters' range, 1f to 1P. There the gain computation cannot
// overflow at any frequency of the sweep (its largest intermediate, a squared
// denominator of the Miller-loaded gate, stays below about 1e152), the frequency
// axis spans at most 30 decades, and every value shows back with a letter.
// Feedback goes to 1000 % either way: beyond a beta of 10 the closed-loop gain is
// below -20 dB everywhere and nothing new is seen. The axes keep within 1e6
// units (the degree axis's own limit) with a span of at least 1e-6, so a grid
// step (at least a tenth of the span) always moves a value of that size; the
// phase axis, which always reaches 0, spans at most 1800 degrees with 0.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/Message.h"
#include "model/Circuit.h"
#include "text/SiNumber.h"

namespace morvant {

inline constexpr double kMinComponentValue = 1e-15;  // in the field's unit
inline constexpr double kMaxComponentValue = 1e15;
inline constexpr double kMaxFeedbackPercent = 1000.0;  // either sign
inline constexpr double kMinSweepHz = 1e-15;
inline constexpr double kMaxSweepHz = 1e15;
// A pass draws six curves of this many points each within the 16 ms of a typed
// change (see the Pass/changed benchmark); the classic sweep has 250.
inline constexpr int kMaxSweepPoints = 2000;
inline constexpr double kMaxAxisMagnitude = 1e6;  // either end of every axis
// The square wave: 1 mHz (three periods shown take an hour) to 1 GHz (far
// above any corner a FET stage of this kind has), and 1 µV to 1 kV of
// amplitude. The model is linear, so the amplitude only scales the picture;
// within these bounds every value shows back with a prefix letter and the
// output (the gain, at most a few thousand, times the amplitude) stays far
// inside the range the axes can label.
inline constexpr double kMinSquareWaveHz = 1.0e-3;
inline constexpr double kMaxSquareWaveHz = 1.0e9;
inline constexpr double kMinSquareWaveVolts = 1.0e-6;
inline constexpr double kMaxSquareWaveVolts = 1.0e3;
inline constexpr double kMinAxisSpan = 1e-6;
// The phase axis frame refuses more than this many degrees (a scale fault); as
// the axis always reaches 0, this bounds the range together with 0.
inline constexpr double kMaxPhaseSpan = 1800.0;

// One of the eight amplifier constants.
struct AmplifierField {
    std::string_view name;       // the design's name, also the scenario key: "couplingCapacitance"
    std::string_view symbol;     // alias: "Cc"
    std::string_view meaningJa;  // UTF-8: "結合コンデンサ"
    std::string_view unit;       // UTF-8 symbol: "F", "Ω" or "S"
    std::string_view unitEn;     // ASCII for one-line messages: "F", "ohm", "S"
    double AmplifierConstants::*member;
};

// The unit whose symbol an entry of the field may carry ("10nF").
EntryUnit entryUnit(const AmplifierField& field);

// The eight, in the order AmplifierConstants declares them.
std::span<const AmplifierField> amplifierFields();

// The field named `nameOrSymbol` exactly (case-sensitive: "rd" is r_d, "RD" is
// R_D), or nullptr.
const AmplifierField* findAmplifierField(std::string_view nameOrSymbol);

// One axis end of AxisRanges.
struct AxisField {
    std::string_view name;     // the member's name, also the scenario key: "gainMin"
    std::string_view labelJa;  // "利得軸の最小"
    std::string_view unit;     // "dB", "度" or "" (the locus plane has no unit)
    double AxisRanges::*member;
};

// The eight ends, min before max of each axis: gain, phase, locus real, locus imaginary.
std::span<const AxisField> axisFields();
const AxisField* findAxisField(std::string_view name);

// What is wrong with one field. `field` is the key of the value in the scenario
// file, with its section: "couplingCapacitance", "feedback[2]", "sweep.freqMin",
// "sweep.pointCount", "axes.gainMax", "squareWave.frequency", "squareWave.amplitude". A fault of a pair (min not below max, a
// sweep that cannot advance) is reported once, on the pair's later field, with
// the earlier one in `otherField`.
struct FieldProblem {
    std::string field;
    std::string otherField;  // empty unless the fault is a pair's
    // Why, and what is allowed: in Japanese for beside the field, and as one
    // English line naming the field.
    Message message;
};

// Every problem of `c`, in field order; empty when the circuit can be drawn.
// The design's circuit has none.
std::vector<FieldProblem> checkCircuit(const Circuit& c);

// The number of frequencies a pass visits for this sweep, computed as the pass
// steps (ratio pow(10, log10(max / min) / n), from min while <= max), but never
// more than `limit` + 1; 0 when the ratio does not exceed 1 or an end is not
// positive and finite.
int sweepPointsVisited(const SweepRange& sweep, int limit);

// Percent as entered (3 for 3 %) to the ratio beta (0.03): percent / 100, rounded
// once. ratioToPercent returns a percent p with percentToRatio(p) == ratio,
// the shortest such near ratio * 100 when there is one (7 for 0.07, not
// 7.000000000000001), else ratio * 100.
double percentToRatio(double percent);
double ratioToPercent(double ratio);

}  // namespace morvant
