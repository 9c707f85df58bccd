/*
 * Reads measurement bytes into points and a report. Oversized input is refused; a byte order mark
 * and a trailing DOS end-of-file mark are stripped; the bytes become UTF-8 unless they hold a NUL;
 * non-text and blank input are refused. detectLayout then fixes the separator and decimal commas
 * for the whole file. Each content line is tried as a point with the current columns; a failing
 * line is tried as a header only before any point and before any header, and accepted columns
 * govern the lines after it. Faulty lines, points past the cap and points outside the sweep are
 * counted, their first kReportedLines lines kept.
 */
#include "measurement/MeasurementFile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "io/InputFile.h"
#include "measurement/Dialect.h"
#include "measurement/FieldNumber.h"
#include "measurement/Fields.h"
#include "measurement/Header.h"
#include "measurement/Messages.h"
#include "measurement/TextLines.h"

// The read loop: each line a point, a header or a line not read. The parts
// are in their own files: the bytes as text and lines (TextLines), the
// separator and decimal commas (Dialect), the fields of a line (Fields), one
// number (FieldNumber), the header (Header) and what is said (Messages).

namespace morvant {

using namespace measurement_reading;

namespace {

std::optional<LineFault> faultOf(NumberStatus status, LineFault unreadable) {
    if (status == NumberStatus::Ok) return std::nullopt;
    // Out of range in any field is reported as not finite; other failures get the field's own
    // fault.
    return status == NumberStatus::OutOfRange ? LineFault::NotFinite : unreadable;
}

std::optional<LineFault> readPoint(const std::vector<std::string_view>& fields, const Columns& c, bool decimalComma,
                                   MeasuredPoint& p) {
    const auto field = [&](int i) {
        return i >= 0 && static_cast<std::size_t>(i) < fields.size() ? fields[static_cast<std::size_t>(i)]
                                                                     : std::string_view();
    };
    // Without a header the columns are 0, 1 and 2, so a fourth field cannot belong to anything.
    if (!c.fromHeader && fields.size() > 3) return LineFault::TooManyFields;
    if (c.fromHeader && fields.size() > static_cast<std::size_t>(c.count)) return LineFault::MoreFieldsThanHeader;
    if (auto f = faultOf(
            parseField(field(c.frequency), Quantity::Frequency, decimalComma, c.frequencyExponent, p.frequencyHz),
            LineFault::FrequencyUnreadable))
        return f;
    // Written as a negation so NaN is refused too.
    if (!(p.frequencyHz > 0.0)) return LineFault::FrequencyNotPositive;
    if (field(c.gain).empty())
        return static_cast<std::size_t>(c.gain) < fields.size() ? LineFault::GainUnreadable : LineFault::GainMissing;
    if (auto f =
            faultOf(parseField(field(c.gain), Quantity::Gain, decimalComma, 0, p.gainDb), LineFault::GainUnreadable))
        return f;
    // The point is reused from line to line, so the phase must be cleared or the previous line's
    // phase would persist.
    p.phaseDeg.reset();
    if (!field(c.phase).empty()) {
        double phase = 0.0;
        if (auto f = faultOf(parseField(field(c.phase), Quantity::Phase, decimalComma, 0, phase),
                             LineFault::PhaseUnreadable))
            return f;
        if (c.phaseInRadians) phase = phase * 180.0 / std::numbers::pi;
        // Checked after the radian conversion, whose product can overflow a huge finite value to
        // inf.
        if (!std::isfinite(phase)) return LineFault::NotFinite;
        p.phaseDeg = phase;
    }
    return std::nullopt;
}

}  // namespace

MeasurementFile readMeasurement(std::string_view bytes, const SweepRange& sweep) {
    if (bytes.size() > kMaxMeasurementFileBytes) return tooLarge(bytes.size());
    std::string_view raw = bytes;
    const bool markedUtf8 = raw.starts_with(kByteOrderMark);
    if (markedUtf8) raw.remove_prefix(kByteOrderMark.size());
    if (raw.ends_with(kDosEndOfFile)) raw.remove_suffix(1);
    bool fromShiftJis = false;
    std::optional<std::string> utf8;
    // With a NUL, utf8 stays empty, so the input is refused as not text.
    if (raw.find('\0') == std::string_view::npos) utf8 = asUtf8(raw, markedUtf8, fromShiftJis);
    if (!utf8 || !looksLikeText(*utf8)) return notText();
    const std::string_view text = *utf8;
    if (std::all_of(text.begin(), text.end(), [](char c) { return isBlank(c) || c == '\r' || c == '\n'; }))
        return emptyFile();

    MeasurementFile file;
    MeasurementReport& report = file.report;
    const Layout layout = detectLayout(text);
    report.separator = layout.separator;
    report.decimalComma = layout.decimalComma;
    report.fromShiftJis = fromShiftJis;

    Columns columns;
    std::vector<std::string_view> fields;
    LineReader reader(text);
    std::string_view line;
    MeasuredPoint point;
    bool anyPoint = false;
    while (reader.next(line)) {
        const std::string_view content = contentOf(line);
        // The "sep=" line is skipped by its number, not re-examined.
        if (content.empty() || reader.number() == layout.declarationLine) continue;
        const bool splitAtBlanks = splitFields(content, layout.separator, fields);
        std::optional<LineFault> fault = readPoint(fields, columns, layout.decimalComma, point);
        // Once a point or a header exists, a line that fails is only counted as skipped.
        if (fault && !anyPoint && report.headerLine == 0) {
            if (auto header = recogniseHeader(fields, splitAtBlanks)) {
                columns = *header;
                report.headerLine = reader.number();
                continue;
            }
            // A first line that is neither a point nor a header is reported as such rather than as
            // a bad frequency.
            if (*fault == LineFault::FrequencyUnreadable) fault = LineFault::NotDataOrHeader;
        }
        if (fault) {
            if (report.skipped.size() < kReportedLines) report.skipped.push_back({reader.number(), *fault});
            ++report.skippedCount;
            continue;
        }
        anyPoint = true;
        if (file.points.size() >= kMaxMeasurementPoints) {
            // Points past the cap still set anyPoint; only the first dropped line is kept, but
            // every drop is counted.
            if (report.droppedCount++ == 0) report.firstDroppedLine = reader.number();
            continue;
        }
        point.line = reader.number();
        // A point outside the sweep is reported but still kept.
        if (point.frequencyHz < sweep.freqMin || point.frequencyHz > sweep.freqMax) {
            if (report.outsideSweep.size() < kReportedLines) report.outsideSweep.push_back(point.line);
            ++report.outsideSweepCount;
        }
        file.points.push_back(point);
    }
    if (file.points.empty()) return noUsablePoint(report);
    return file;
}

MeasurementFile loadMeasurementFile(const std::string& nativePath, const SweepRange& sweep) {
    // The messages leave the name to the caller, who knows how to show it
    // (a name is untrusted bytes: it must be escaped for a terminal or a box).
    // Only a regular file: a pipe would hold the renderer or freeze the window.
    const InputBytes input = readRegularFile(nativePath, kMaxMeasurementFileBytes + 1);
    if (!input.ok()) return cannotOpen(input.why);
    if (input.bytes.size() > kMaxMeasurementFileBytes) return tooLargeToRead();
    return readMeasurement(input.bytes, sweep);
}

}  // namespace morvant
