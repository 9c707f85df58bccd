#include "measurement/Comparison.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace morvant {
namespace {

struct Spread {
    int count = 0;
    double maxAbs = 0.0;
    double sumOfSquares = 0.0;
    void add(double difference) {
        if (!std::isfinite(difference)) return;
        ++count;
        maxAbs = std::max(maxAbs, std::fabs(difference));
        sumOfSquares += difference * difference;
    }
    double rms() const { return count > 0 ? std::sqrt(sumOfSquares / count) : 0.0; }
};

void appendNumber(std::string& out, double value) {
    std::array<char, 32> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, 17);
    out.append(buffer.data(), result.ptr);
}

void appendOptional(std::string& out, const std::optional<double>& value) {
    if (value) appendNumber(out, *value);
}

}  // namespace

int turnsToNearest(double phaseDeg, double referenceDeg) {
    const double apart = referenceDeg - phaseDeg;
    if (!std::isfinite(apart)) return 0;
    const double distance = std::fabs(apart);
    if (distance <= 180.0) return 0;
    const double turns = std::ceil((distance - 180.0) / 360.0);
    if (turns > kMaxTurns) return 0;
    return static_cast<int>(apart < 0.0 ? -turns : turns);
}

ShiftedPhases shiftPhasesToReference(std::span<const MeasuredPoint> points, std::span<const double> referenceDeg) {
    ShiftedPhases out;
    out.points.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        ShiftedPhase s;
        s.phaseDeg = points[i].phaseDeg;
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
        gain.add(row.gainDifferenceDb);
        row.modelPhaseDeg = model.phaseDeg;
        if (p.phaseDeg) {
            row.measuredPhaseDeg = p.phaseDeg;
            row.modelPhaseTurns = turnsToNearest(model.phaseDeg, *p.phaseDeg);
            if (row.modelPhaseTurns != 0) row.modelPhaseDeg = model.phaseDeg + 360.0 * row.modelPhaseTurns;
            row.phaseDifferenceDeg = *p.phaseDeg - row.modelPhaseDeg;
            phase.add(*row.phaseDifferenceDeg);
        }
        out.rows.push_back(row);
    }
    out.summary = {gain.count, gain.maxAbs, gain.rms(), phase.count, phase.maxAbs, phase.rms()};
    return out;
}

std::string comparisonCsv(const Comparison& comparison) {
    std::string out =
        "frequency_hz,measured_gain_db,model_gain_db,gain_difference_db,measured_phase_deg,model_phase_deg,phase_"
        "difference_deg\n";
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
        appendOptional(out, r.measuredPhaseDeg);
        out += ',';
        appendNumber(out, r.modelPhaseDeg);
        out += ',';
        appendOptional(out, r.phaseDifferenceDeg);
        out += '\n';
    }
    return out;
}

const MeasuredPoint* nearestMeasuredPoint(std::span<const MeasuredPoint> points, double hz) {
    if (points.empty() || !(hz > 0.0) || !std::isfinite(hz)) return nullptr;
    const auto distance = [hz](const MeasuredPoint& p) { return std::fabs(std::log(p.frequencyHz / hz)); };
    return &*std::min_element(points.begin(), points.end(),
                              [&](const MeasuredPoint& a, const MeasuredPoint& b) { return distance(a) < distance(b); });
}

}  // namespace morvant
