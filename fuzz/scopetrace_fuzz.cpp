// The oscilloscope trace reader with any bytes. Properties: never more samples
// than the cap, every value finite, times and line numbers increasing, a
// refusal returns no sample and says why in both languages on one English line.
// A trace it takes is then compared with the design's square wave, as the
// window does: a comparison it calls valid has its edge within the period and
// a finite positive amplitude and RMS difference.

#include <cmath>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "measurement/ScopeTrace.h"
#include "measurement/TraceComparison.h"
#include "model/Circuit.h"
#include "model/PoleZero.h"

using namespace morvant;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ScopeTrace t = readScopeTrace(bytes);
    if (!t.ok()) {
        FUZZ_CHECK(t.samples.empty());
        FUZZ_CHECK(!t.message.japanese.empty());
        FUZZ_CHECK(!t.message.english.empty() && t.message.english.find('\n') == std::string::npos);
        return 0;
    }
    FUZZ_CHECK(t.message.japanese.empty() && t.message.english.empty());
    FUZZ_CHECK(t.samples.size() >= 2 && t.samples.size() <= kMaxScopeSamples);
    for (std::size_t i = 0; i < t.samples.size(); ++i) {
        const ScopeSample& s = t.samples[i];
        FUZZ_CHECK(std::isfinite(s.timeS) && std::isfinite(s.volts));
        if (i > 0) FUZZ_CHECK(s.timeS > t.samples[i - 1].timeS && s.line > t.samples[i - 1].line);
    }
    const ScopeReport& r = t.report;
    FUZZ_CHECK(r.skipped.size() <= kReportedLines && r.skippedCount >= static_cast<int>(r.skipped.size()));
    for (const ScopeSkippedLine& s : r.skipped) FUZZ_CHECK(s.line > t.samples.front().line);
    FUZZ_CHECK(scopeNoticeLine(r).find('\n') == std::string::npos);
    FUZZ_CHECK(scopeNotice(r).empty() == scopeNoticeLine(r).empty());
    static const SquareWaveResponse unit = [] {
        const Circuit c = designCircuit();
        return SquareWaveResponse(gainPolynomial(c.amplifier, deriveAmplifier(c.amplifier), 0.01), 100.0, 1.0);
    }();
    const TraceComparison cmp = compareTraceWithSquareWave(unit, t.samples);
    if (cmp.valid) {
        FUZZ_CHECK(cmp.delayS >= 0.0 && cmp.delayS < unit.period());
        FUZZ_CHECK(std::isfinite(cmp.amplitudeV) && cmp.amplitudeV > 0.0);
        FUZZ_CHECK(std::isfinite(cmp.rmsDifferenceV) && cmp.rmsDifferenceV >= 0.0);
    }
    return 0;
}
