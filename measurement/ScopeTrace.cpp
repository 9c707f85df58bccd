/*
 * Reads an oscilloscope's time and voltage trace into samples, using the frequency reader's
 * decoding, layout detection, field splitting and number parsing. readScopeTrace checks the size,
 * strips a byte-order mark and a trailing kDosEndOfFile, decodes to UTF-8, and refuses non-text or
 * blank input before reading lines. Its line loop keeps two pieces of state: whether any sample
 * has been read, and the time of the last one. The first decides whether a bad line is a settings
 * line or a reported fault; the second enforces increasing time. loadScopeTrace only fetches the
 * bytes and hands them on.
 */
#include "measurement/ScopeTrace.h"

#include <algorithm>
#include <optional>

#include "io/InputFile.h"
#include "measurement/Dialect.h"
#include "measurement/FieldNumber.h"
#include "measurement/Fields.h"
#include "measurement/TextLines.h"

// The text, the separator, the fields and the numbers are read as in a
// frequency file (TextLines, Dialect, Fields, FieldNumber); only what a line
// means differs.

namespace morvant {

using namespace measurement_reading;

namespace {

std::string number(long long n) { return std::to_string(n); }

constexpr const char* kTraceShape = "1 行に 時間 [s]、電圧 [V] をカンマ・セミコロン・タブ・空白のどれかで区切って書いてください。";

// Sets only refusal and message, leaving samples empty and the report default.
ScopeTrace refusedTrace(MeasurementRefusal why, std::string japanese, std::string english) {
    ScopeTrace t;
    t.refusal = why;
    t.message = {.english = std::move(english), .japanese = std::move(japanese)};
    return t;
}

// Serves both bytes passed in and a file too long to read whole, so it names the limit and not a
// size.
ScopeTrace tooLargeTrace() {
    return refusedTrace(MeasurementRefusal::TooLarge,
                        "オシロスコープのファイルが大きすぎます（上限 " + number(kMaxMeasurementFileBytes) + " バイト）。",
                        "oscilloscope file: too large (limit " + number(kMaxMeasurementFileBytes) + " bytes)");
}

// Fills s.timeS and then s.volts, returning the first fault; on a fault s may hold a time from
// this line, which the caller does not keep. Fields after the second are never looked at, so other
// channels are ignored.
std::optional<ScopeLineFault> readSample(const std::vector<std::string_view>& fields, bool decimalComma,
                                         ScopeSample& s) {
    // OutOfRange (such as "1e999") becomes NotFinite; any other failed status becomes the fault
    // given for that field.
    const auto faultOf = [](NumberStatus status, ScopeLineFault unreadable) -> std::optional<ScopeLineFault> {
        if (status == NumberStatus::Ok) return std::nullopt;
        return status == NumberStatus::OutOfRange ? ScopeLineFault::NotFinite : unreadable;
    };
    if (fields.empty()) return ScopeLineFault::TimeUnreadable;
    if (auto f = faultOf(parseField(fields[0], Quantity::Plain, decimalComma, 0, s.timeS),
                         ScopeLineFault::TimeUnreadable))
        return f;
    // An empty second field counts as a missing voltage rather than an unreadable one.
    if (fields.size() < 2 || fields[1].empty()) return ScopeLineFault::VoltageMissing;
    return faultOf(parseField(fields[1], Quantity::Plain, decimalComma, 0, s.volts),
                   ScopeLineFault::VoltageUnreadable);
}

}  // namespace

ScopeTrace readScopeTrace(std::string_view bytes) {
    if (bytes.size() > kMaxMeasurementFileBytes) return tooLargeTrace();
    std::string_view raw = bytes;
    // A byte-order mark is removed and also tells asUtf8 not to fall back to Shift-JIS, so marked
    // text that is not valid UTF-8 is refused.
    const bool markedUtf8 = raw.starts_with(kByteOrderMark);
    if (markedUtf8) raw.remove_prefix(kByteOrderMark.size());
    if (raw.ends_with(kDosEndOfFile)) raw.remove_suffix(1);
    bool fromShiftJis = false;
    std::optional<std::string> utf8;
    // A NUL byte leaves utf8 empty, so such input is refused as not text without being decoded.
    if (raw.find('\0') == std::string_view::npos) utf8 = asUtf8(raw, markedUtf8, fromShiftJis);
    if (!utf8 || !looksLikeText(*utf8))
        return refusedTrace(MeasurementRefusal::NotText,
                            "オシロスコープのファイルがテキストではありません。UTF-8 か Shift-JIS の CSV "
                            "ファイルにしてください。",
                            "oscilloscope file: not UTF-8 or Shift-JIS text");
    const std::string_view text = *utf8;
    // Also true for zero bytes, so an empty input and one of only blanks and line ends are both
    // refused as Empty. Comment-only text passes here and is refused later for having fewer than
    // two samples.
    if (std::all_of(text.begin(), text.end(), [](char c) { return isBlank(c) || c == '\r' || c == '\n'; }))
        return refusedTrace(MeasurementRefusal::Empty, std::string("オシロスコープのファイルが空です。") + kTraceShape,
                            "oscilloscope file: empty");

    ScopeTrace trace;
    ScopeReport& report = trace.report;
    const Layout layout = detectLayout(text);
    report.separator = layout.separator;
    report.decimalComma = layout.decimalComma;
    report.fromShiftJis = fromShiftJis;

    std::vector<std::string_view> fields;
    LineReader reader(text);
    std::string_view line;
    ScopeSample sample;
    bool anySample = false;
    double lastTime = 0.0;
    while (reader.next(line)) {
        const std::string_view content = contentOf(line);
        // reader.number() is the 1-based number of the line just read; the "sep=" line found by
        // detectLayout is skipped like a blank line and counted nowhere.
        if (content.empty() || reader.number() == layout.declarationLine) continue;
        splitFields(content, layout.separator, fields);
        std::optional<ScopeLineFault> fault = readSample(fields, layout.decimalComma, sample);
        // Equal times fail too: 0.001 after 0.001 is TimeNotIncreasing. The check needs a previous
        // sample, so the first sample's time is free.
        if (!fault && anySample && !(sample.timeS > lastTime)) fault = ScopeLineFault::TimeNotIncreasing;
        if (fault) {
            // Before the first sample any failing line is a settings line, counted but not
            // reported, so a bad first data line is taken for settings.
            if (!anySample) {
                ++report.settingsLines;
                continue;
            }
            if (report.skipped.size() < kReportedLines) report.skipped.push_back({reader.number(), *fault});
            ++report.skippedCount;
            continue;
        }
        anySample = true;
        // lastTime moves on even for samples dropped past the cap, so the increasing-time check
        // still covers them.
        lastTime = sample.timeS;
        if (trace.samples.size() >= kMaxScopeSamples) {
            ++report.droppedCount;
            continue;
        }
        sample.line = reader.number();
        trace.samples.push_back(sample);
    }
    // Two samples are the least that give a time span. The first reported fault is appended when
    // there is one; lines taken as settings never appear there.
    if (trace.samples.size() < 2) {
        std::string japanese = std::string("オシロスコープのファイルに読める点が 2 点以上ありません。") + kTraceShape;
        std::string english =
            "oscilloscope file: fewer than two samples (one sample a line: time in s, voltage in V)";
        if (!report.skipped.empty()) {
            const ScopeSkippedLine& first = report.skipped.front();
            japanese += "（" + number(first.line) + " 行目: " + std::string(scopeLineFaultText(first.fault)) + "）";
            english += "; line " + number(first.line) + ": " + std::string(scopeLineFaultTextEnglish(first.fault));
        }
        return refusedTrace(MeasurementRefusal::NoUsablePoint, std::move(japanese), std::move(english));
    }
    return trace;
}

ScopeTrace loadScopeTrace(const std::string& nativePath) {
    // Asking for one byte past the limit is enough to tell a larger file apart: it arrives with
    // more than kMaxMeasurementFileBytes bytes and is refused below.
    const InputBytes input = readRegularFile(nativePath, kMaxMeasurementFileBytes + 1);
    if (!input.ok())
        return refusedTrace(MeasurementRefusal::CannotOpen,
                            "オシロスコープのファイルを開けません（" + input.why.japanese + "）。",
                            "oscilloscope file: cannot open it (" + input.why.english + ")");
    if (input.bytes.size() > kMaxMeasurementFileBytes) return tooLargeTrace();
    return readScopeTrace(input.bytes);
}

std::string_view scopeLineFaultText(ScopeLineFault fault) {
    switch (fault) {
        case ScopeLineFault::TimeUnreadable: return "時間が数値ではありません";
        case ScopeLineFault::VoltageMissing: return "電圧がありません";
        case ScopeLineFault::VoltageUnreadable: return "電圧が数値ではありません";
        case ScopeLineFault::NotFinite: return "値が大きすぎるか小さすぎます";
        case ScopeLineFault::TimeNotIncreasing: return "時間が前の点より後ではありません";
    }
    return "";
}

std::string_view scopeLineFaultTextEnglish(ScopeLineFault fault) {
    switch (fault) {
        case ScopeLineFault::TimeUnreadable: return "time is not a number";
        case ScopeLineFault::VoltageMissing: return "no voltage";
        case ScopeLineFault::VoltageUnreadable: return "voltage is not a number";
        case ScopeLineFault::NotFinite: return "value out of range";
        case ScopeLineFault::TimeNotIncreasing: return "time does not increase";
    }
    return "";
}

// Unlike the frequency notices, there is no outside-sweep part, and the dropped part names no
// line, since ScopeReport holds no first dropped line.
std::string scopeNoticeLine(const ScopeReport& report) {
    std::string out;
    const auto part = [&out](const std::string& text) { out += (out.empty() ? "oscilloscope file: " : "; ") + text; };
    if (report.skippedCount > 0) {
        std::string lines;
        for (const ScopeSkippedLine& s : report.skipped)
            lines += (lines.empty() ? "" : ", ") + ("line " + number(s.line) + ": ") +
                     std::string(scopeLineFaultTextEnglish(s.fault));
        part(number(report.skippedCount) + " line(s) not read (" + lines +
             (report.skippedCount > static_cast<int>(report.skipped.size()) ? ", ..." : "") + ")");
    }
    if (report.droppedCount > 0)
        part(number(report.droppedCount) + " sample(s) past the " + number(kMaxScopeSamples) + "-sample limit dropped");
    return out;
}

std::string scopeNotice(const ScopeReport& report) {
    std::string out;
    if (report.skippedCount > 0) {
        std::string lines;
        for (const ScopeSkippedLine& s : report.skipped)
            lines += (lines.empty() ? "" : "、") + (number(s.line) + " 行目: ") + std::string(scopeLineFaultText(s.fault));
        out += "読めない行が " + number(report.skippedCount) + " 行あり、使いませんでした（" + lines +
               (report.skippedCount > static_cast<int>(report.skipped.size()) ? " ほか" : "") + "）。";
    }
    if (report.droppedCount > 0)
        out += number(kMaxScopeSamples) + " 点を超えた " + number(report.droppedCount) + " 点は使いませんでした。";
    return out;
}

}  // namespace morvant
