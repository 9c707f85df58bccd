/*
 * Builds the MeasurementFile values that refuse a file, and the texts that describe a read file's
 * report, each in Japanese for the window and in English for the renderer's line. Every refusal
 * helper goes through refused, which sets only the refusal and the message, so the points stay
 * empty and the report stays default. The notice functions read only the report and join its parts
 * in a fixed order: lines not read, then points outside the sweep, then points dropped past the
 * cap. A report with nothing to say gives an empty string.
 */
#include "measurement/Messages.h"

#include <string>
#include <vector>

namespace morvant {
namespace measurement_reading {

namespace {

std::string number(long long n) { return std::to_string(n); }

}  // namespace

// The Message is filled from both texts; points and report keep their defaults, so ok() is false
// and there is nothing to draw.
MeasurementFile refused(MeasurementRefusal why, std::string message, std::string line) {
    MeasurementFile f;
    f.refusal = why;
    f.message = {.english = std::move(line), .japanese = std::move(message)};
    return f;
}

constexpr const char* kFileShape =
    "1 行に 周波数 [Hz]、利得 [dB]、位相 "
    "[度]（省略可）をカンマ・セミコロン・タブ・空白のどれかで区切って書いてください。";

MeasurementFile noUsablePoint(const MeasurementReport& report) {
    std::string message = std::string("測定データのファイルに読める測定点がありません。") + kFileShape;
    std::string line =
        "measurement file: no usable point (one point a line: frequency in Hz, gain in dB, optional phase in degrees)";
    if (!report.skipped.empty()) {
        const SkippedLine& first = report.skipped.front();
        message += "（" + number(first.line) + " 行目: " + std::string(lineFaultText(first.fault)) + "）";
        line += "; line " + number(first.line) + ": " + std::string(lineFaultTextEnglish(first.fault));
    }
    return refused(MeasurementRefusal::NoUsablePoint, std::move(message), std::move(line));
}

// For bytes already in hand, so the message can give their size beside the limit.
MeasurementFile tooLarge(std::size_t size) {
    return refused(MeasurementRefusal::TooLarge,
                   "測定データのファイルが大きすぎます（" + number(static_cast<long long>(size)) + " バイト、上限 " +
                       number(kMaxMeasurementFileBytes) + " バイト）。",
                   "measurement file: too large (" + number(static_cast<long long>(size)) + " bytes, limit " +
                       number(kMaxMeasurementFileBytes) + ")");
}

// For a file read only up to the limit plus one byte, whose full size is not known, so only the
// limit is given.
MeasurementFile tooLargeToRead() {
    return refused(MeasurementRefusal::TooLarge,
                   "測定データのファイルが大きすぎます（上限 " + number(kMaxMeasurementFileBytes) + " バイト）。",
                   "measurement file: too large (limit " + number(kMaxMeasurementFileBytes) + " bytes)");
}

MeasurementFile notText() {
    return refused(MeasurementRefusal::NotText,
                   "測定データのファイルがテキストではありません。UTF-8 か Shift-JIS のテキストファイルにしてください"
                   "（UTF-16 で保存したものは UTF-8 で保存し直してください）。",
                   "measurement file: not UTF-8 or Shift-JIS text");
}

MeasurementFile emptyFile() {
    return refused(MeasurementRefusal::Empty, std::string("測定データのファイルが空です。") + kFileShape,
                   "measurement file: empty");
}

MeasurementFile cannotOpen(const Message& why) {
    return refused(MeasurementRefusal::CannotOpen, "測定データのファイルを開けません（" + why.japanese + "）。",
                   "measurement file: cannot open it (" + why.english + ")");
}

namespace {

// Puts separator between items only, never before the first; an empty vector gives an empty
// string.
template <typename T, typename F>
std::string joined(const std::vector<T>& items, std::string_view separator, F text) {
    std::string out;
    for (const T& item : items) {
        if (!out.empty()) out += separator;
        out += text(item);
    }
    return out;
}

}  // namespace
}  // namespace measurement_reading

using measurement_reading::joined;
using measurement_reading::number;

// A value outside the listed enumerators falls to the empty text after the switch; the English
// switch below does the same.
std::string_view lineFaultText(LineFault fault) {
    switch (fault) {
        case LineFault::NotDataOrHeader:
            return "測定点でも、周波数と利得の列名を持つ見出しでもありません";
        case LineFault::FrequencyUnreadable:
            return "周波数が数値ではありません";
        case LineFault::GainMissing:
            return "利得がありません";
        case LineFault::GainUnreadable:
            return "利得が数値ではありません";
        case LineFault::PhaseUnreadable:
            return "位相が数値ではありません";
        case LineFault::TooManyFields:
            return "見出し行がないのに 4 列以上あります";
        case LineFault::FrequencyNotPositive:
            return "周波数が正ではありません";
        case LineFault::NotFinite:
            return "値が大きすぎるか小さすぎます";
        case LineFault::MoreFieldsThanHeader:
            return "見出しの列より多くの値があります";
    }
    return "";
}

std::string_view lineFaultTextEnglish(LineFault fault) {
    switch (fault) {
        case LineFault::NotDataOrHeader:
            return "neither a point nor a header naming frequency and gain";
        case LineFault::FrequencyUnreadable:
            return "frequency is not a number";
        case LineFault::GainMissing:
            return "no gain";
        case LineFault::GainUnreadable:
            return "gain is not a number";
        case LineFault::PhaseUnreadable:
            return "phase is not a number";
        case LineFault::TooManyFields:
            return "more than three fields and no header";
        case LineFault::FrequencyNotPositive:
            return "frequency is not positive";
        case LineFault::NotFinite:
            return "value out of range";
        case LineFault::MoreFieldsThanHeader:
            return "more fields than the header names";
    }
    return "";
}

// Each part is written only when its count is positive. The lists hold at most kReportedLines
// entries while the counts cover every line, so " ほか" is added when the count is larger: 8 skipped
// lines with 5 listed end the first part with it.
std::string measurementNotice(const MeasurementReport& report) {
    std::string out;
    if (report.skippedCount > 0) {
        out += "読めない行が " + number(report.skippedCount) + " 行あり、使いませんでした（" +
               joined(report.skipped, "、",
                      [](const SkippedLine& s) {
                          return number(s.line) + " 行目: " + std::string(lineFaultText(s.fault));
                      }) +
               (report.skippedCount > static_cast<int>(report.skipped.size()) ? " ほか" : "") + "）。";
    }
    if (report.outsideSweepCount > 0) {
        out += "掃引範囲の外の点が " + number(report.outsideSweepCount) + " 点あります（" +
               joined(report.outsideSweep, "、", [](int l) { return number(l); }) + " 行目" +
               (report.outsideSweepCount > static_cast<int>(report.outsideSweep.size()) ? " ほか" : "") + "）。";
    }
    // The dropped part names only the first dropped line, as the report keeps no list of them.
    if (report.droppedCount > 0) {
        out += number(kMaxMeasurementPoints) + " 点を超えた " + number(report.droppedCount) + " 点（" +
               number(report.firstDroppedLine) + " 行目から）は使いませんでした。";
    }
    return out;
}

std::string measurementNoticeLine(const MeasurementReport& report) {
    std::string out;
    // part gives the first piece the "measurement file: " prefix and every later one "; ", so 2
    // skipped lines and 1 dropped point read "measurement file: 2 line(s) not read (...); 1
    // point(s) past the 10000-point limit dropped (from line ...)".
    const auto part = [&out](const std::string& text) { out += (out.empty() ? "measurement file: " : "; ") + text; };
    // As in the Japanese text, ", ..." follows the listed lines when skippedCount exceeds the
    // kReportedLines entries kept.
    if (report.skippedCount > 0) {
        part(number(report.skippedCount) + " line(s) not read (" +
             joined(report.skipped, ", ",
                    [](const SkippedLine& s) {
                        return "line " + number(s.line) + ": " + std::string(lineFaultTextEnglish(s.fault));
                    }) +
             (report.skippedCount > static_cast<int>(report.skipped.size()) ? ", ..." : "") + ")");
    }
    if (report.outsideSweepCount > 0) {
        part(number(report.outsideSweepCount) + " point(s) outside the sweep (line " +
             joined(report.outsideSweep, ", ", [](int l) { return number(l); }) +
             (report.outsideSweepCount > static_cast<int>(report.outsideSweep.size()) ? ", ..." : "") + ")");
    }
    if (report.droppedCount > 0) {
        part(number(report.droppedCount) + " point(s) past the " + number(kMaxMeasurementPoints) +
             "-point limit dropped (from line " + number(report.firstDroppedLine) + ")");
    }
    return out;
}

}  // namespace morvant
