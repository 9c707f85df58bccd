#pragma once
// The simulator's points of a check, per curve, as the picture marks them
// (pass/SpiceMarks.h draws them).

#include <vector>

#include "model/Complex.h"

namespace morvant {

// One curve's simulated points.
struct SpiceMarkSeries {
    int curve = 0;        // index into Circuit::curves: the colour, as the curve's
    double beta = 0.0;    // the drawn curve it belongs to (the sweep points' beta)
    std::vector<double> frequencies;  // [Hz]
    std::vector<Complex> values;      // the simulated gain at each frequency
    bool operator==(const SpiceMarkSeries&) const = default;
};

struct SpiceMarks {
    std::vector<SpiceMarkSeries> model;  // the model's own circuit: squares
    std::vector<SpiceMarkSeries> full;   // the circuit with a real next stage: crosses
    bool empty() const { return model.empty() && full.empty(); }
    bool operator==(const SpiceMarks&) const = default;
};

}  // namespace morvant
