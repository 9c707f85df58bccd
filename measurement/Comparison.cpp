/*
 * Compares measured points with the closed-loop model and turns the result into CSV, table cells,
 * a summary line and a notice. compareWithModel evaluates the model at each point's own frequency
 * and moves the model phase by whole turns toward the measured phase with turnsToNearest. A row
 * with any non-finite value is not kept: it is counted in modelUndefinedCount, and its line is
 * kept among the first kReportedLines. Kept differences feed two Spread accumulators, whose count,
 * largest magnitude and RMS make the summary. Every text output only reads the finished
 * Comparison, and comparisonSummaryText ends with comparisonNotice.
 */
#include "measurement/Comparison.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "text/CLocale.h"
#include "text/CsvNumber.h"

namespace morvant {
namespace {

// Accumulates finite differences only. Besides the plain sum of squares it keeps a sum of squares
// scaled by the largest magnitude so far, which stays finite when the plain sum overflows.
struct Spread {
    int count = 0;
    double maxAbs = 0.0;
    double sumOfSquares = 0.0;
    double scaledSumOfSquares = 0.0;  // of difference / maxAbs: finite when the plain sum overflows
    void add(double difference) {
        if (!std::isfinite(difference)) return;
        ++count;
        const double a = std::fabs(difference);
        if (a > maxAbs) {
            // A new largest magnitude rescales the earlier sum: after 2 and 1 the scaled sum is 1
            // + 0.25 = 1.25; a new 4 multiplies it by (2/4)^2 to 0.3125, and the next step adds 1,
            // giving 1.3125 = (4 + 1 + 16) / 16.
            scaledSumOfSquares = maxAbs > 0.0 ? scaledSumOfSquares * (maxAbs / a) * (maxAbs / a) : 0.0;
            maxAbs = a;
        }
        // Skipped while every difference so far is zero, so the scaled sum never divides by zero;
        // zeros add nothing to either sum.
        if (maxAbs > 0.0) scaledSumOfSquares += (a / maxAbs) * (a / maxAbs);
        sumOfSquares += difference * difference;
    }
    // The plain sum while it is finite (its bits are the ones always written);
    // differences near 1e300 dB would square to inf.
    double rms() const {
        if (count == 0) return 0.0;
        if (std::isfinite(sumOfSquares)) return std::sqrt(sumOfSquares / count);
        // maxAbs times the root of the mean scaled square equals the RMS without ever forming the
        // overflowed sum.
        return maxAbs * std::sqrt(scaledSumOfSquares / count);
    }
};

// Also guards the measured gain: once the model gain is finite, a finite gain difference implies a
// finite measured gain. The phase difference is checked only when a phase was measured.
bool finiteRow(const ComparisonRow& r) {
    return std::isfinite(r.modelGainDb) && std::isfinite(r.gainDifferenceDb) && std::isfinite(r.modelPhaseDeg) &&
           (!r.phaseDifferenceDeg || std::isfinite(*r.phaseDifferenceDeg));
}

void appendNumber(std::string& out, double value) { appendCsvNumber(out, value); }

void appendOptional(std::string& out, const std::optional<double>& value) {
    if (value) appendNumber(out, *value);
}

}  // namespace

// Example: phase -170 against reference 190 gives distance 360, so turns = ceil(180 / 360) = 1 and
// the phase moves to 190. Phase 0 against 540 also gives 1 turn, landing at 360, which is exactly
// 180 away; that tie keeps the smaller |k|.
int turnsToNearest(double phaseDeg, double referenceDeg) {
    const double apart = referenceDeg - phaseDeg;
    if (!std::isfinite(apart)) return 0;
    const double distance = std::fabs(apart);
    if (distance <= 180.0) return 0;
    const double turns = std::ceil((distance - 180.0) / 360.0);
    // Compared as a double before the cast, so the conversion to int cannot overflow.
    if (turns > kMaxTurns) return 0;
    return static_cast<int>(apart < 0.0 ? -turns : turns);
}

ShiftedPhases shiftPhasesToReference(std::span<const MeasuredPoint> points, std::span<const double> referenceDeg) {
    ShiftedPhases out;
    out.points.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        ShiftedPhase s;
        s.phaseDeg = points[i].phaseDeg;
        // A point without a phase, without a reference, or already outside [-180, 180] keeps turns
        // 0 and its phase unchanged.
        if (s.phaseDeg && i < referenceDeg.size() && std::fabs(*s.phaseDeg) <= 180.0) {
            s.turns = turnsToNearest(*s.phaseDeg, referenceDeg[i]);
            *s.phaseDeg = *s.phaseDeg + 360.0 * s.turns;
        }
        out.anyShifted = out.anyShifted || s.turns != 0;
        out.points.push_back(s);
    }
    return out;
}

Comparison compareWithModel(const Circuit& circuit, double beta, std::span<const MeasuredPoint> points) {
    Comparison out;
    out.feedbackRatio = beta;
    out.rows.reserve(points.size());
    Spread gain, phase;
    for (const MeasuredPoint& p : points) {
        const GainPhase model = convertResponse(closedLoopGain(circuit, beta, p.frequencyHz));
        ComparisonRow row;
        row.line = p.line;
        row.frequencyHz = p.frequencyHz;
        row.measuredGainDb = p.gainDb;
        row.modelGainDb = model.gainDb;
        row.gainDifferenceDb = p.gainDb - model.gainDb;
        row.modelPhaseDeg = model.phaseDeg;
        if (p.phaseDeg) {
            row.measuredPhaseDeg = p.phaseDeg;
            // Shifts the model toward the measurement, so the difference reads within +-180
            // whatever turn the file writes its phases in.
            row.modelPhaseTurns = turnsToNearest(model.phaseDeg, *p.phaseDeg);
            if (row.modelPhaseTurns != 0) row.modelPhaseDeg = model.phaseDeg + 360.0 * row.modelPhaseTurns;
            row.phaseDifferenceDeg = *p.phaseDeg - row.modelPhaseDeg;
        }
        // A dropped row is never summed. It is always counted, but its line is stored only while
        // fewer than kReportedLines are held.
        if (!finiteRow(row)) {
            if (out.modelUndefinedLines.size() < kReportedLines) out.modelUndefinedLines.push_back(p.line);
            ++out.modelUndefinedCount;
            continue;
        }
        gain.add(row.gainDifferenceDb);
        if (row.phaseDifferenceDeg) phase.add(*row.phaseDifferenceDeg);
        out.rows.push_back(row);
    }
    // gain.count equals rows.size(): every kept row has a finite gain difference, so each add
    // counts it.
    out.summary = {gain.count, gain.maxAbs, gain.rms(), phase.count, phase.maxAbs, phase.rms()};
    return out;
}

std::string comparisonCsv(const Comparison& comparison) {
    std::string out =
        "frequency_hz,measured_gain_db,model_gain_db,gain_difference_db,measured_phase_deg,model_phase_deg,phase_"
        "difference_deg\n";
    // Only an allocation hint: seven fields of roughly 24 bytes per row.
    out.reserve(out.size() + comparison.rows.size() * 7 * 24);
    for (const ComparisonRow& r : comparison.rows) {
        appendNumber(out, r.frequencyHz);
        out += ',';
        appendNumber(out, r.measuredGainDb);
        out += ',';
        appendNumber(out, r.modelGainDb);
        out += ',';
        appendNumber(out, r.gainDifferenceDb);
        out += ',';
        // An empty optional writes nothing, leaving two adjacent commas in the row.
        appendOptional(out, r.measuredPhaseDeg);
        out += ',';
        appendNumber(out, r.modelPhaseDeg);
        out += ',';
        appendOptional(out, r.phaseDifferenceDeg);
        out += '\n';
    }
    return out;
}

namespace {

std::string lineList(const Comparison& c, std::string_view separator) {
    std::string out;
    // Puts the separator only between numbers, never before the first.
    for (int line : c.modelUndefinedLines) out += (out.empty() ? "" : std::string(separator)) + std::to_string(line);
    return out;
}

}  // namespace

std::string comparisonNotice(const Comparison& c, Language language) {
    if (c.modelUndefinedCount == 0) return {};
    // The stored lines are capped, so a larger count means some lines go unnamed and the text says
    // so.
    const bool more = c.modelUndefinedCount > static_cast<int>(c.modelUndefinedLines.size());
    if (language == Language::English)
        return std::to_string(c.modelUndefinedCount) +
               " point(s) at frequencies where the model has no value were not compared (line " + lineList(c, ", ") +
               (more ? " and more" : "") + ").";
    return "モデルの値が求まらない周波数の点が " + std::to_string(c.modelUndefinedCount) + " 点あり、比べませんでした（" +
           lineList(c, "、") + " 行目" + (more ? " ほか" : "") + "）。";
}

std::string comparisonNoticeLine(const Comparison& c) {
    if (c.modelUndefinedCount == 0) return {};
    const bool more = c.modelUndefinedCount > static_cast<int>(c.modelUndefinedLines.size());
    return "comparison: " + std::to_string(c.modelUndefinedCount) +
           " point(s) not compared, the model has no finite value there (line " + lineList(c, ", ") +
           (more ? ", ..." : "") + ")";
}

const MeasuredPoint* nearestMeasuredPoint(std::span<const MeasuredPoint> points, double hz) {
    if (points.empty() || !(hz > 0.0) || !std::isfinite(hz)) return nullptr;
    // Distance on a log axis: with hz = 1000, points at 100 and 10000 are both ln 10 away, and
    // min_element keeps the first.
    const auto distance = [hz](const MeasuredPoint& p) { return std::fabs(std::log(p.frequencyHz / hz)); };
    return &*std::min_element(points.begin(), points.end(),
                              [&](const MeasuredPoint& a, const MeasuredPoint& b) { return distance(a) < distance(b); });
}

namespace {

// printf-style fixed decimals through formatInCLocale into a local buffer.
std::string fixed(double value, int decimals) {
    char text[64];
    formatInCLocale(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

std::vector<std::vector<std::string>> comparisonTableRows(const Comparison& comparison) {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(comparison.rows.size());
    const std::string none = "—";
    for (const ComparisonRow& r : comparison.rows) {
        char hz[64];
        // Four significant digits, so 12345 Hz shows as 1.234e+04.
        formatInCLocale(hz, sizeof hz, "%.4g", r.frequencyHz);
        rows.push_back({hz, fixed(r.measuredGainDb, 2), fixed(r.modelGainDb, 2), fixed(r.gainDifferenceDb, 2),
                        r.measuredPhaseDeg ? fixed(*r.measuredPhaseDeg, 1) : none, fixed(r.modelPhaseDeg, 1),
                        r.phaseDifferenceDeg ? fixed(*r.phaseDifferenceDeg, 1) : none});
    }
    return rows;
}

std::string comparisonSummaryText(const Comparison& comparison, Language language) {
    const ComparisonSummary& s = comparison.summary;
    const bool english = language == Language::English;
    // beta is shown as a percentage: 0.01 prints as "1.00 %".
    std::string text = (english ? "Feedback " : "帰還率 ") + fixed(comparison.feedbackRatio * 100.0, 2) +
                       (english ? " %, " : " %、") + std::to_string(s.pointCount) +
                       (english ? " points: gain difference max " : " 点: 利得の差 最大 ") +
                       fixed(s.maxAbsGainDifferenceDb, 2) + (english ? " dB, RMS " : " dB、RMS ") +
                       fixed(s.rmsGainDifferenceDb, 2) + " dB";
    // The phase part appears only when at least one row had a measured phase.
    if (s.phasePointCount > 0)
        text += (english ? "; phase difference max " : "; 位相の差 最大 ") + fixed(s.maxAbsPhaseDifferenceDeg, 1) +
                (english ? " deg, RMS " : " 度、RMS ") + fixed(s.rmsPhaseDifferenceDeg, 1) + (english ? " deg" : " 度");
    const std::string left = comparisonNotice(comparison, language);
    if (!left.empty()) text += "\n" + left;
    return text;
}

}  // namespace morvant
