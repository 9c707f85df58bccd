#pragma once
// A student's measurement file: one point a line, frequency [Hz], gain [dB] and
// optionally phase [degrees], as spreadsheets, oscilloscopes and hands write them.
//
// What is read (decided per file, never from the locale):
// - Separator: tab, semicolon or comma when one of them appears on at least half
//   of the lines that are not blank or comments (tab before semicolon before comma
//   on a tie, so decimal commas do not outvote their separator); otherwise runs of
//   blanks and tabs. Fields are trimmed; surrounding double quotes are removed;
//   empty fields at the end of a line are ignored; quotes do not protect a
//   separator inside them. Excel's first line "sep=;" (or "sep=,", "sep=<tab>")
//   decides the separator instead and is not a point.
// - Decimal commas: always in semicolon-separated files; in tab-separated files
//   only when no number anywhere in the file uses a decimal point (a file that has
//   both is ambiguous: "1,000" could be a thousand, so commas are not read there).
//   Never in comma- or blank-separated files. A field with a comma and a point, or
//   two commas, is not a number.
// - Header: the first line that is neither a point nor a comment may name the
//   columns (frequency: 周波数 frequency freq f; gain: 利得 ゲイン gain dB; phase:
//   位相 phase φ θ; any case, "Frequency [Hz]", "利得 (dB)", "f / kHz" units in
//   brackets or after a slash). A frequency unit with a prefix ("[kHz]") scales
//   that column; a phase column in "[rad]" is converted to degrees; a gain column
//   with a unit other than dB is not taken as gain. Without a recognised header
//   the columns are frequency, gain, phase, and a line of more than three fields
//   is not read (its columns would be guesses); after one, a line with more
//   fields than the header names is not read either.
// - Numbers: as the number entry reads them (text/SiNumber.h: "1.5e3", leading
//   '+'), and the minus may also be U+2212 or the full-width U+FF0D;
//   locale-independent. A frequency may carry one of the prefix letters
//   f p n u m k M G T P (also K, µ, meg) ("1k", "2.2M", "1e-3" but not "1e3k"),
//   optionally "Hz" after it, with or without a blank
//   inside a field ("1 kHz" in a comma file; in a blank-separated file the blank
//   splits the field, so that line is not read). Gain may end in "dB", phase in
//   "deg" or "°". Frequencies must be positive, every value finite.
// - Encoding: UTF-8 when the bytes are valid UTF-8, else Shift-JIS (code page
//   932, as Japanese spreadsheets save CSV) when they are valid Shift-JIS.
// - Lines end at LF, CRLF or a lone CR; a UTF-8 byte-order mark is skipped; '#'
//   starts a comment anywhere in a line; blank lines are skipped.
// - Limits: the input at most kMaxMeasurementFileBytes (more is refused whole);
//   kMaxMeasurementPoints points are kept, later readable lines are counted as
//   dropped and reported (the first of them by line number).
// - Refused whole, with nothing returned: more bytes than the limit, an empty
//   file, one that is not text (a NUL byte, bytes that are neither UTF-8 nor
//   Shift-JIS, invalid UTF-8 after the byte-order mark, or more than 5 % control characters other than tab, CR, LF and form
//   feed), and one without a single usable point.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "io/Message.h"
#include "model/Circuit.h"

namespace morvant {

inline constexpr std::size_t kMaxMeasurementPoints = 10000;
inline constexpr std::size_t kMaxMeasurementFileBytes = 4 * 1024 * 1024;  // 4 MiB
inline constexpr std::size_t kReportedLines = 5;                          // line numbers listed per kind of problem

struct MeasuredPoint {
    int line = 0;                    // 1-based line of the file it came from
    double frequencyHz = 0.0;        // > 0, finite
    double gainDb = 0.0;             // finite
    std::optional<double> phaseDeg;  // finite when given; as in the file (radians converted)
    bool operator==(const MeasuredPoint&) const = default;
};

// Why a line was not read.
enum class LineFault {
    NotDataOrHeader,      // a line before the first point: neither a point nor a header naming frequency and gain
    FrequencyUnreadable,  // the frequency field is not a number (or is empty)
    GainMissing,          // only one field
    GainUnreadable,
    PhaseUnreadable,
    TooManyFields,  // more than three fields and no header saying which is which
    FrequencyNotPositive,
    NotFinite,  // beyond the range of a double ("1e999"); "inf" and "nan" are no numbers at all
    MoreFieldsThanHeader,  // after a header, more fields than it names (which column would they be?)
};

struct SkippedLine {
    int line = 0;
    LineFault fault = LineFault::NotDataOrHeader;
    bool operator==(const SkippedLine&) const = default;
};

enum class Separator { Comma, Semicolon, Tab, Blanks };

struct MeasurementReport {
    Separator separator = Separator::Blanks;
    bool decimalComma = false;         // commas are read as decimal points (see above)
    bool fromShiftJis = false;         // the bytes were not UTF-8 and were read as Shift-JIS
    int headerLine = 0;                // the recognised header's line, 0 when none
    std::vector<SkippedLine> skipped;  // the first kReportedLines lines not read
    int skippedCount = 0;              // all lines not read (blank and comment lines are not counted)
    std::vector<int> outsideSweep;     // lines of the first kReportedLines points outside the sweep (kept)
    int outsideSweepCount = 0;
    int droppedCount = 0;      // readable points past kMaxMeasurementPoints (not kept)
    int firstDroppedLine = 0;  // 0 when none dropped
    bool operator==(const MeasurementReport&) const = default;
};

enum class MeasurementRefusal { None, CannotOpen, TooLarge, Empty, NotText, NoUsablePoint };

struct MeasurementFile {
    MeasurementRefusal refusal = MeasurementRefusal::None;
    Message message;                    // Japanese for the window, one English line for the renderer; empty when read
    std::vector<MeasuredPoint> points;  // in file order; empty when refused
    MeasurementReport report;           // meaningful only when read
    bool ok() const { return refusal == MeasurementRefusal::None; }
    // Read, with a point within the sweep (one the frequency pictures can draw).
    // An oscilloscope's CSV of time and voltage reads as points far below it.
    bool hasPointOnSweep() const {
        return ok() && points.size() > static_cast<std::size_t>(report.outsideSweepCount);
    }
};

// Reads the bytes of a measurement file. Points whose frequency lies outside
// [sweep.freqMin, sweep.freqMax] are kept and reported. Never throws; memory is
// bounded by the input (at most kMaxMeasurementFileBytes) and the point cap.
MeasurementFile readMeasurement(std::string_view bytes, const SweepRange& sweep);

// Reads the file named by the bytes `nativePath` (at most
// kMaxMeasurementFileBytes + 1 bytes are read, so a larger file is refused
// without loading it). A file that cannot be opened or read is refused as
// CannotOpen.
MeasurementFile loadMeasurementFile(const std::string& nativePath, const SweepRange& sweep);

// What a read file's report has to say, in UTF-8 Japanese for the window (lines
// not read with their line numbers and reasons, points outside the sweep, points
// dropped past the cap); empty when there is nothing to say.
std::string measurementNotice(const MeasurementReport& report);

// The same in one English line for the renderer's standard error; empty when
// there is nothing to say.
std::string measurementNoticeLine(const MeasurementReport& report);

// The reason of a skipped line: Japanese (UTF-8) and English.
std::string_view lineFaultText(LineFault fault);
std::string_view lineFaultTextEnglish(LineFault fault);

}  // namespace morvant
