#pragma once
// Measured points against the model: the model's gain and phase at exactly each
// measured frequency, the differences and their largest and RMS values; measured
// phases moved by whole turns next to a plotted curve; the comparison as CSV.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "measurement/MeasurementFile.h"
#include "model/Circuit.h"
#include "model/Complex.h"
#include "text/Language.h"

namespace morvant {

inline constexpr int kMaxTurns = 1000000;

// The whole number of turns k for which phase + 360 k lies nearest `reference`
// [degrees]. Exactly half a turn away counts as near (k = 0), and in general the
// smaller |k| wins a tie. Non-finite input, or more than kMaxTurns turns apart
// (no real phase is), gives 0.
int turnsToNearest(double phaseDeg, double referenceDeg);

struct ShiftedPhase {
    std::optional<double> phaseDeg;  // the measured phase + 360 turns; empty when the point has none
    int turns = 0;                   // whole turns added (negative: subtracted)
    bool operator==(const ShiftedPhase&) const = default;
};

struct ShiftedPhases {
    std::vector<ShiftedPhase> points;  // one per measured point, in order
    bool anyShifted = false;           // some point moved by at least one turn
};

// The measured phases to draw over curves that are unwrapped beyond +-180: a
// phase given within [-180, 180] moves by whole turns next to the reference
// phase of its point (the compared curve as plotted at that frequency, given by
// the caller, one per point); a phase outside that range was unwrapped by
// whoever wrote the file and stays. Missing references (a shorter span) leave
// the remaining phases as they are.
ShiftedPhases shiftPhasesToReference(std::span<const MeasuredPoint> points, std::span<const double> referenceDeg);

struct ComparisonRow {
    int line = 0;  // the point's line in the file
    double frequencyHz = 0.0;
    double measuredGainDb = 0.0;
    double modelGainDb = 0.0;
    double gainDifferenceDb = 0.0;           // measured - model
    std::optional<double> measuredPhaseDeg;  // as in the file
    // The model's phase (convertResponse), moved by whole turns next to the
    // measured phase when there is one, so the difference reads within +-180
    // whatever turn the file writes its phases in.
    double modelPhaseDeg = 0.0;
    int modelPhaseTurns = 0;                   // turns added to the model's phase
    std::optional<double> phaseDifferenceDeg;  // measured - model, when a phase was measured
};

struct ComparisonSummary {
    int pointCount = 0;  // the rows
    double maxAbsGainDifferenceDb = 0.0;
    double rmsGainDifferenceDb = 0.0;
    int phasePointCount = 0;                // rows with a measured phase and a finite difference
    double maxAbsPhaseDifferenceDeg = 0.0;  // 0 when no phase was measured
    double rmsPhaseDifferenceDeg = 0.0;
};

struct Comparison {
    double feedbackRatio = 0.0;  // beta of the compared curve (0.01 is 1 %)
    std::vector<ComparisonRow> rows;
    ComparisonSummary summary;
    // Points where the model has no finite value (far beyond every sweep, as
    // 1e300 Hz, its gain overflows): not compared, so no row holds nan or inf.
    std::vector<int> modelUndefinedLines;  // the first kReportedLines of their file lines
    int modelUndefinedCount = 0;
};

// Each point against closedLoopGain(circuit, beta, point.frequencyHz): pure,
// no program state read or written. Every number of a row and of the summary
// is finite.
Comparison compareWithModel(const Circuit& circuit, double beta, std::span<const MeasuredPoint> points);

// What the comparison has to say about the points it left out, in UTF-8 for
// the panel (Japanese or English) and in one English line for the renderer;
// empty when every point was compared.
std::string comparisonNotice(const Comparison& comparison, Language language = Language::Japanese);
std::string comparisonNoticeLine(const Comparison& comparison);

// The comparison as the explore panel shows it, in the window and on the
// page: one row a point, columns frequency, measured gain, model gain, gain
// difference, measured phase, model phase, phase difference (UTF-8, fixed
// decimals; "—" where no phase was measured), and a summary line with the
// largest and RMS differences and the notice of points left out.
std::vector<std::vector<std::string>> comparisonTableRows(const Comparison& comparison);
std::string comparisonSummaryText(const Comparison& comparison, Language language = Language::Japanese);

// The point nearest `hz` on a logarithmic frequency axis (the readout's
// neighbour); the first of equally near ones. Null without points or for a
// frequency that is not positive and finite.
const MeasuredPoint* nearestMeasuredPoint(std::span<const MeasuredPoint> points, double hz);

// The renderer's "comparison" output: the header line
// frequency_hz,measured_gain_db,model_gain_db,gain_difference_db,measured_phase_deg,model_phase_deg,phase_difference_deg
// then one row per point, numbers with 17 significant digits as printf's %.17g
// in the C locale writes them, the two phase fields empty when the point has no
// phase (the model's phase is still written). LF line ends, one after every row.
std::string comparisonCsv(const Comparison& comparison);

}  // namespace morvant
