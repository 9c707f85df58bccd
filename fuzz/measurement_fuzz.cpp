// The measurement file reader with any bytes, then the comparison, whole turns
// and the CSV on whatever it read. Properties: never more points than the cap,
// every point finite with a positive frequency, line numbers increasing, a
// refusal returns no point and says why, and the comparison has a row per point.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "measurement/Comparison.h"
#include "measurement/MeasurementFile.h"
#include "model/Circuit.h"

using namespace morvant;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const MeasurementFile f = readMeasurement(bytes, SweepRange{});

    if (!f.ok()) {
        FUZZ_CHECK(f.points.empty());
        FUZZ_CHECK(!f.message.japanese.empty());
        FUZZ_CHECK(!f.message.english.empty() && f.message.english.find('\n') == std::string::npos);
        return 0;
    }
    FUZZ_CHECK(f.message.japanese.empty() && f.message.english.empty());
    FUZZ_CHECK(!f.points.empty() && f.points.size() <= kMaxMeasurementPoints);
    int previousLine = 0;
    for (const MeasuredPoint& p : f.points) {
        FUZZ_CHECK(p.line > previousLine);
        previousLine = p.line;
        FUZZ_CHECK(std::isfinite(p.frequencyHz) && p.frequencyHz > 0.0);
        FUZZ_CHECK(std::isfinite(p.gainDb));
        FUZZ_CHECK(!p.phaseDeg || std::isfinite(*p.phaseDeg));
    }
    const MeasurementReport& r = f.report;
    FUZZ_CHECK(r.skipped.size() <= kReportedLines && r.skippedCount >= static_cast<int>(r.skipped.size()));
    FUZZ_CHECK(r.outsideSweep.size() <= kReportedLines &&
               r.outsideSweepCount >= static_cast<int>(r.outsideSweep.size()));
    FUZZ_CHECK(r.outsideSweepCount <= static_cast<int>(f.points.size()));
    FUZZ_CHECK((r.droppedCount == 0) == (r.firstDroppedLine == 0));
    FUZZ_CHECK(r.droppedCount == 0 || r.firstDroppedLine > f.points.back().line);
    for (std::size_t i = 1; i < r.skipped.size(); ++i) FUZZ_CHECK(r.skipped[i].line > r.skipped[i - 1].line);
    FUZZ_CHECK(measurementNoticeLine(r).find('\n') == std::string::npos);
    FUZZ_CHECK(measurementNotice(r).empty() == measurementNoticeLine(r).empty());

    const Comparison cmp = compareWithModel(designCircuit(), 0.01, f.points);
    // A point where the model has no finite value is left out and counted, never a row of nan.
    FUZZ_CHECK(cmp.rows.size() + static_cast<std::size_t>(cmp.modelUndefinedCount) == f.points.size());
    FUZZ_CHECK(cmp.modelUndefinedLines.size() <= kReportedLines);
    for (const ComparisonRow& row : cmp.rows)
        FUZZ_CHECK(std::isfinite(row.modelGainDb) && std::isfinite(row.gainDifferenceDb) &&
                   std::isfinite(row.modelPhaseDeg));
    const std::string csv = comparisonCsv(cmp);
    FUZZ_CHECK(static_cast<std::size_t>(std::count(csv.begin(), csv.end(), '\n')) == cmp.rows.size() + 1);
    FUZZ_CHECK(csv.find("nan") == std::string::npos && csv.find("inf") == std::string::npos);

    // One reference a point, in file order; none where the point was left out.
    std::vector<double> reference;
    std::size_t next = 0;
    for (const MeasuredPoint& p : f.points) {
        const bool compared = next < cmp.rows.size() && cmp.rows[next].line == p.line;
        reference.push_back(compared ? cmp.rows[next++].modelPhaseDeg - 720.0 : std::nan(""));
    }
    FUZZ_CHECK(next == cmp.rows.size());
    const ShiftedPhases shifted = shiftPhasesToReference(f.points, reference);
    FUZZ_CHECK(shifted.points.size() == f.points.size());
    for (std::size_t i = 0; i < f.points.size(); ++i) {
        const auto& given = f.points[i].phaseDeg;
        const ShiftedPhase& s = shifted.points[i];
        FUZZ_CHECK(given.has_value() == s.phaseDeg.has_value());
        if (given && std::fabs(*given) <= 180.0 && std::isfinite(reference[i]))
            FUZZ_CHECK(std::fabs(*s.phaseDeg - reference[i]) <= 180.0 + 1e-9);
    }
    return 0;
}
