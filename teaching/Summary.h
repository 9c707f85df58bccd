#pragma once
// The annotations as CSV for `morvant-render --format summary`: one row per
// shown curve, numbers with 17 significant digits in the C locale's form
// whatever the process locale, an empty field where a value does not exist.

#include <string>

#include "teaching/Annotations.h"
#include "text/CsvNumber.h"  // csvNumber: the tables' one number writer

namespace morvant {

// "beta,midband_gain_db,midband_hz,lower_3db_hz,upper_3db_hz,bandwidth_hz,
// gain_bandwidth_hz,feedback_factor_db,predicted_lower_3db_hz,predicted_upper_3db_hz"
// (one line, no line end).
std::string summaryCsvHeader();

// One row (no line end): beta, then the nine values in the header's order.
std::string summaryCsvRow(const CurveAnnotation& curve);

// The header and one row per curve of `annotations.curves`, each ended by "\n".
std::string summaryCsv(const CircuitAnnotations& annotations);

// The square-wave analysis's summary: the header above with
// ",rise_time_s,predicted_rise_time_s,sag_fraction,predicted_sag_fraction"
// after it, and each row with the edge figures (model/SquareWave.h) of its
// ratio at the square wave's frequency `squareHz` after it; empty fields for
// a stage that is not stable.
std::string squareWaveSummaryCsvHeader();
std::string squareWaveSummaryCsv(const Circuit& circuit, const CircuitAnnotations& annotations, double squareHz);

}  // namespace morvant
