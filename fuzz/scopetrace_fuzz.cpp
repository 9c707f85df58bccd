// The oscilloscope trace reader with any bytes. Properties: never more samples
// than the cap, every value finite, times and line numbers increasing, a
// refusal returns no sample and says why in both languages on one English line.

#include <cmath>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "measurement/ScopeTrace.h"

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
    return 0;
}
