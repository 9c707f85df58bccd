#pragma once
// An oscilloscope's time-domain trace saved as CSV: time [s] and voltage [V],
// one sample a line, after the block of settings lines scopes write first
// ("Model,...", "Sample Interval,2e-06", "Time,CH1").
//
// What is read (the same text rules as the measurement reader, MeasurementFile.h):
// - Encoding, line ends, '#' comments, blank lines, the separator (Excel's
//   "sep=" line, else the one on at least half of the lines) and decimal commas
//   (always in semicolon files; in tab files only when no number uses a point)
//   are decided per file exactly as for a frequency file.
// - A sample is a line whose first field is the time and second the voltage,
//   both numbers as the number entry reads them (a prefix letter is allowed,
//   "20m" is 0.02); further fields (other channels) are ignored.
// - Every line before the first sample is a settings line and is not read
//   (counted in settingsLines). After the first sample, a line that is not a
//   sample, or whose time does not increase, is not read and is reported.
// - Limits: the input at most kMaxMeasurementFileBytes; kMaxScopeSamples
//   samples are kept and later ones counted as dropped.
// - Refused whole: more bytes than the limit, an empty file, one that is not
//   text, and one with fewer than two samples (no time span to compare).
// Scopes that write a sample number instead of the time (with the start and
// increment in the settings) are not read: save the time column.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "io/Message.h"
#include "measurement/MeasurementFile.h"

namespace morvant {

inline constexpr std::size_t kMaxScopeSamples = 200000;

struct ScopeSample {
    int line = 0;        // 1-based line of the file
    double timeS = 0.0;  // finite, increasing through the trace
    double volts = 0.0;  // finite
    bool operator==(const ScopeSample&) const = default;
};

enum class ScopeLineFault {
    TimeUnreadable,      // the first field is not a number
    VoltageMissing,      // only one field
    VoltageUnreadable,
    NotFinite,           // beyond the range of a double
    TimeNotIncreasing,   // not later than the sample before it
};

struct ScopeSkippedLine {
    int line = 0;
    ScopeLineFault fault = ScopeLineFault::TimeUnreadable;
    bool operator==(const ScopeSkippedLine&) const = default;
};

struct ScopeReport {
    Separator separator = Separator::Blanks;
    bool decimalComma = false;
    bool fromShiftJis = false;
    int settingsLines = 0;                  // lines before the first sample (blank and comment lines not counted)
    std::vector<ScopeSkippedLine> skipped;  // the first kReportedLines lines not read after the first sample
    int skippedCount = 0;
    int droppedCount = 0;  // samples past kMaxScopeSamples (not kept)
    bool operator==(const ScopeReport&) const = default;
};

struct ScopeTrace {
    MeasurementRefusal refusal = MeasurementRefusal::None;
    Message message;                   // why it was refused; empty when read
    std::vector<ScopeSample> samples;  // in file order; empty when refused
    ScopeReport report;
    bool ok() const { return refusal == MeasurementRefusal::None; }
};

// Reads the bytes of an oscilloscope CSV file. Never throws; memory is bounded
// by the input and the sample cap.
ScopeTrace readScopeTrace(std::string_view bytes);

// Reads the file named by `nativePath` (at most kMaxMeasurementFileBytes + 1
// bytes are read); a file that cannot be read is refused as CannotOpen.
ScopeTrace loadScopeTrace(const std::string& nativePath);

// What a read trace's report has to say in one English line, and in Japanese;
// empty when there is nothing to say.
std::string scopeNoticeLine(const ScopeReport& report);
std::string scopeNotice(const ScopeReport& report);

std::string_view scopeLineFaultText(ScopeLineFault fault);
std::string_view scopeLineFaultTextEnglish(ScopeLineFault fault);

}  // namespace morvant
