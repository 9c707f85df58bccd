#include "measurement/MeasurementFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>
#include <system_error>

#include <QByteArrayView>
#include <QFile>

#include "scenario/InputFile.h"
#include "scenario/SiNumber.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

// ---- Bytes and lines ------------------------------------------------------

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kDosEndOfFile = '\x1A';  // old editors still end text files with it

bool isControl(unsigned char c) { return (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7F; }

bool isValidUtf8(std::string_view text) {
    return QByteArrayView(text.data(), static_cast<qsizetype>(text.size())).isValidUtf8();
}

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The file as UTF-8: as it is when it is valid UTF-8, else read as Shift-JIS
// (code page 932, what Japanese spreadsheets save CSV in), else nothing. A
// byte-order mark promises UTF-8, so a file with one is not read as Shift-JIS.
std::optional<std::string> asUtf8(std::string_view text, bool markedUtf8, bool& fromShiftJis) {
    fromShiftJis = false;
    if (isValidUtf8(text)) return std::string(text);
    if (markedUtf8) return std::nullopt;
    std::string converted = sjisToUtf8(text);
    // The converter marks every byte or pair it cannot read; valid UTF-8 input
    // was taken above, so a mark here means the bytes are no Shift-JIS either.
    if (converted.find(kReplacementCharacter) != std::string::npos) return std::nullopt;
    fromShiftJis = true;
    return converted;
}

// NUL bytes or more than 5 % control characters: not a text file. A stray
// control character or two only spoil their own lines.
bool looksLikeText(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return false;
    const auto controls =
        std::count_if(text.begin(), text.end(), [](char c) { return isControl(static_cast<unsigned char>(c)); });
    return static_cast<std::size_t>(controls) * 20 <= text.size();
}

// Splits off the next line (ended by LF, CRLF or a lone CR) and counts it.
class LineReader {
public:
    explicit LineReader(std::string_view text) : rest_(text) {}
    bool next(std::string_view& line) {
        if (rest_.empty()) return false;
        const std::size_t end = rest_.find_first_of("\r\n");
        ++number_;
        if (end == std::string_view::npos) {
            line = rest_;
            rest_ = {};
            return true;
        }
        line = rest_.substr(0, end);
        const std::size_t skip = rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n' ? 2 : 1;
        rest_.remove_prefix(end + skip);
        return true;
    }
    int number() const { return number_; }

private:
    std::string_view rest_;
    int number_ = 0;
};

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithNoCase(std::string_view s, std::string_view lowerPrefix) {
    if (s.size() < lowerPrefix.size()) return false;
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
        if (asciiLower(s[i]) != lowerPrefix[i]) return false;
    return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The line without its comment and surrounding blanks; empty for blank and comment lines.
std::string_view contentOf(std::string_view line) {
    const std::size_t hash = line.find('#');
    if (hash != std::string_view::npos) line = line.substr(0, hash);
    return trimmed(line);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A '.' next to a digit: the file writes decimal points somewhere.
bool hasDecimalPoint(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '.') continue;
        if ((i > 0 && isDigit(s[i - 1])) || (i + 1 < s.size() && isDigit(s[i + 1]))) return true;
    }
    return false;
}

struct Layout {
    Separator separator = Separator::Blanks;
    bool decimalComma = false;
    int declarationLine = 0;  // Excel's "sep=;" line, 0 when none
};

// Excel's first line "sep=;" names the separator ("sep=" alone: a tab, trimmed away).
std::optional<Separator> declaredSeparator(std::string_view content) {
    if (!startsWithNoCase(content, "sep=")) return std::nullopt;
    const std::string_view mark = content.substr(4);
    if (mark.empty()) return Separator::Tab;
    if (mark == ";") return Separator::Semicolon;
    if (mark == ",") return Separator::Comma;
    return std::nullopt;
}

Layout detectLayout(std::string_view text) {
    int lines = 0, tabs = 0, semicolons = 0, commas = 0;
    bool decimalPoint = false;
    std::optional<Separator> declared;
    Layout layout;
    LineReader reader(text);
    std::string_view line;
    while (reader.next(line)) {
        const std::string_view content = contentOf(line);
        if (content.empty()) continue;
        if (lines == 0 && !declared && (declared = declaredSeparator(content))) {
            layout.declarationLine = reader.number();
            continue;
        }
        ++lines;
        tabs += content.find('\t') != std::string_view::npos;
        semicolons += content.find(';') != std::string_view::npos;
        commas += content.find(',') != std::string_view::npos;
        decimalPoint = decimalPoint || hasDecimalPoint(content);
    }
    const int best = std::max({tabs, semicolons, commas});
    if (declared)
        layout.separator = *declared;
    else if (best == 0 || 2 * best < lines)
        layout.separator = Separator::Blanks;
    else
        layout.separator = tabs == best ? Separator::Tab : semicolons == best ? Separator::Semicolon : Separator::Comma;
    layout.decimalComma =
        layout.separator == Separator::Semicolon || (layout.separator == Separator::Tab && !decimalPoint);
    return layout;
}

std::string_view unquoted(std::string_view field) {
    field = trimmed(field);
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
        field = trimmed(field.substr(1, field.size() - 2));
    return field;
}

// The fields of a content line, trimmed and unquoted, without empty trailing
// ones. True when split at blanks.
bool splitFields(std::string_view content, Separator separator, std::vector<std::string_view>& fields) {
    fields.clear();
    // Tabs and blanks look alike in an editor: a line of a tab-separated file
    // aligned with blanks instead is split at the blanks.
    if (separator == Separator::Blanks ||
        (separator == Separator::Tab && content.find('\t') == std::string_view::npos)) {
        std::size_t i = 0;
        while (i < content.size()) {
            while (i < content.size() && isBlank(content[i])) ++i;
            const std::size_t start = i;
            while (i < content.size() && !isBlank(content[i])) ++i;
            if (i > start) fields.push_back(unquoted(content.substr(start, i - start)));
        }
        return true;
    }
    const char mark = separator == Separator::Comma ? ',' : separator == Separator::Semicolon ? ';' : '\t';
    for (;;) {
        const std::size_t end = content.find(mark);
        fields.push_back(unquoted(content.substr(0, end)));
        if (end == std::string_view::npos) break;
        content.remove_prefix(end + 1);
    }
    while (!fields.empty() && fields.back().empty()) fields.pop_back();
    return false;
}

// ---- Numbers ---------------------------------------------------------------

enum class Quantity { Frequency, Gain, Phase };

enum class NumberStatus { Ok, Unreadable, OutOfRange };

bool consume(std::string_view& s, std::string_view prefix) {
    if (!s.starts_with(prefix)) return false;
    s.remove_prefix(prefix.size());
    return true;
}

EntryUnit unitOf(Quantity quantity) {
    switch (quantity) {
        case Quantity::Frequency: return EntryUnit::Hertz;
        case Quantity::Gain: return EntryUnit::Decibel;
        case Quantity::Phase: return EntryUnit::Degree;
    }
    return EntryUnit::None;
}

// Reads one field as the number entry reads it, with the file's own spellings
// first made plain: the typographic or full-width minus Japanese text often
// carries, and decimal commas where the file has them. A column's prefix
// ("[kHz]") is added to the written exponent, so "2.2" in kHz is exactly the
// double nearest 2.2e3; a field may not write both an exponent and a prefix
// ("1e3k": which did they mean?).
NumberStatus parseField(std::string_view field, Quantity quantity, bool decimalComma, int columnExponent,
                        double& value) {
    std::string plain;
    if (consume(field, "\xE2\x88\x92") || consume(field, "\xEF\xBC\x8D")) plain.push_back('-');
    if (field.size() > kMaxNumberEntryLength) return NumberStatus::Unreadable;
    plain.append(field);
    if (decimalComma) std::replace(plain.begin(), plain.end(), ',', '.');
    const NumberEntry entry = parseSiNumber(plain, NumberReading{unitOf(quantity), columnExponent, false});
    if (entry.error == NumberEntryError::OutOfRange) return NumberStatus::OutOfRange;
    if (!entry.ok()) return NumberStatus::Unreadable;
    value = entry.value;
    return NumberStatus::Ok;
}

// ---- Header ------------------------------------------------------------------

struct Columns {
    int frequency = 0;
    int gain = 1;
    int phase = 2;
    int frequencyExponent = 0;  // "[kHz]" -> 3
    bool phaseInRadians = false;
    bool fromHeader = false;
    int count = 0;  // the columns a header names; a line with more fields has columns nobody named
};

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = asciiLower(c);
    return out;
}

// "Frequency [Hz]" -> name "frequency", unit "hz"; also (), full-width brackets and "f / Hz".
void splitNameAndUnit(std::string_view field, std::string& name, std::string& unit) {
    struct Pair {
        std::string_view open, close;
    };
    static constexpr Pair kBrackets[] = {
        {"[", "]"}, {"(", ")"}, {"\xEF\xBC\x88", "\xEF\xBC\x89"}, {"\xEF\xBC\xBB", "\xEF\xBC\xBD"}};
    std::string_view n = field, u;
    for (const Pair& p : kBrackets) {
        if (!field.ends_with(p.close)) continue;
        const std::size_t open = field.rfind(p.open);
        if (open == std::string_view::npos) continue;
        n = field.substr(0, open);
        u = field.substr(open + p.open.size(), field.size() - p.close.size() - open - p.open.size());
        break;
    }
    if (u.empty()) {
        const std::size_t slash = field.find('/');
        if (slash != std::string_view::npos) {
            n = field.substr(0, slash);
            u = field.substr(slash + 1);
        }
    }
    // Full-width blanks around Japanese names.
    auto trimWide = [](std::string_view s) {
        for (;;) {
            s = trimmed(s);
            if (consume(s, "\xE3\x80\x80")) continue;
            if (s.ends_with("\xE3\x80\x80")) {
                s.remove_suffix(3);
                continue;
            }
            return s;
        }
    };
    n = trimWide(n);
    while (!n.empty() && (n.back() == '.' || n.back() == ':')) n.remove_suffix(1);
    name = lowered(trimWide(n));
    unit = lowered(trimWide(u));
}

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

bool isOneOf(std::string_view s, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), s) != words.end();
}

// The exponent of a frequency unit ("hz" 0, "khz" 3, "mhz" 6: lowered, so
// milli-hertz cannot be told from mega-hertz and mega wins, as on every
// instrument that writes a column unit).
bool frequencyUnitExponent(std::string_view unit, int& exponent) {
    exponent = 0;
    if (unit.empty() || unit == "hz") return true;
    if (!unit.ends_with("hz")) return false;
    static constexpr std::pair<std::string_view, int> kUnits[] = {{"khz", 3}, {"mhz", 6}, {"ghz", 9}};
    for (const auto& [text, e] : kUnits)
        if (unit == text) {
            exponent = e;
            return true;
        }
    return false;
}

enum class ColumnKind { Unknown, Frequency, Gain, Phase };

ColumnKind kindOfName(std::string_view name) {
    if (contains(name, "\xE5\x91\xA8\xE6\xB3\xA2\xE6\x95\xB0") || contains(name, "frequency") ||
        isOneOf(name, {"freq", "f", "hz"}))
        return ColumnKind::Frequency;  // 周波数
    if (contains(name, "\xE5\x88\xA9\xE5\xBE\x97") || contains(name, "\xE3\x82\xB2\xE3\x82\xA4\xE3\x83\xB3") ||
        contains(name, "gain") || name == "db")
        return ColumnKind::Gain;  // 利得, ゲイン
    if (contains(name, "\xE4\xBD\x8D\xE7\x9B\xB8") || contains(name, "phase") ||
        isOneOf(name, {"\xCF\x86", "\xCE\xB8", "phi", "theta", "deg"}))
        return ColumnKind::Phase;  // 位相, φ, θ
    return ColumnKind::Unknown;
}

ColumnKind kindOfUnit(std::string_view unit) {
    int e = 0;
    if (!unit.empty() && frequencyUnitExponent(unit, e)) return ColumnKind::Frequency;
    if (unit == "db") return ColumnKind::Gain;
    if (isOneOf(unit, {"deg", "degree", "degrees", "\xC2\xB0", "\xE5\xBA\xA6", "rad"})) return ColumnKind::Phase;
    return ColumnKind::Unknown;
}

bool isUnitOnly(std::string_view field) {
    return field.starts_with('[') || field.starts_with('(') || field.starts_with("\xEF\xBC\x88") ||
           field.starts_with("\xEF\xBC\xBB");
}

// The columns a header line names; nullopt unless it names frequency and gain.
// Split at blanks, "Frequency [Hz]" comes as two fields: the unit joins its name
// again, so the column numbers match the data lines'.
std::optional<Columns> recogniseHeader(const std::vector<std::string_view>& fields, bool splitAtBlanks) {
    std::vector<std::string> names;
    for (std::string_view f : fields) {
        if (splitAtBlanks && isUnitOnly(f) && !names.empty())
            names.back().append(" ").append(f);
        else
            names.emplace_back(f);
    }
    Columns c{-1, -1, -1, 0, false, true, static_cast<int>(names.size())};
    std::string name, unit;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        splitNameAndUnit(names[static_cast<std::size_t>(i)], name, unit);
        ColumnKind kind = kindOfName(name);
        if (kind == ColumnKind::Unknown) kind = kindOfUnit(unit);
        int exponent = 0;
        if (kind == ColumnKind::Frequency && c.frequency < 0 && frequencyUnitExponent(unit, exponent)) {
            c.frequency = i;
            c.frequencyExponent = exponent;
        } else if (kind == ColumnKind::Gain && c.gain < 0 && (unit.empty() || unit == "db")) {
            c.gain = i;
        } else if (kind == ColumnKind::Phase && c.phase < 0 &&
                   (unit.empty() || kindOfUnit(unit) == ColumnKind::Phase)) {
            c.phase = i;
            c.phaseInRadians = unit == "rad";
        }
    }
    if (c.frequency < 0 || c.gain < 0) return std::nullopt;
    return c;
}

// ---- Points ------------------------------------------------------------------

std::optional<LineFault> faultOf(NumberStatus status, LineFault unreadable) {
    if (status == NumberStatus::Ok) return std::nullopt;
    return status == NumberStatus::OutOfRange ? LineFault::NotFinite : unreadable;
}

std::optional<LineFault> readPoint(const std::vector<std::string_view>& fields, const Columns& c, bool decimalComma,
                                   MeasuredPoint& p) {
    const auto field = [&](int i) {
        return i >= 0 && static_cast<std::size_t>(i) < fields.size() ? fields[static_cast<std::size_t>(i)]
                                                                     : std::string_view();
    };
    if (!c.fromHeader && fields.size() > 3) return LineFault::TooManyFields;
    if (c.fromHeader && fields.size() > static_cast<std::size_t>(c.count)) return LineFault::MoreFieldsThanHeader;
    if (auto f = faultOf(
            parseField(field(c.frequency), Quantity::Frequency, decimalComma, c.frequencyExponent, p.frequencyHz),
            LineFault::FrequencyUnreadable))
        return f;
    if (!(p.frequencyHz > 0.0)) return LineFault::FrequencyNotPositive;
    if (field(c.gain).empty())
        return static_cast<std::size_t>(c.gain) < fields.size() ? LineFault::GainUnreadable : LineFault::GainMissing;
    if (auto f =
            faultOf(parseField(field(c.gain), Quantity::Gain, decimalComma, 0, p.gainDb), LineFault::GainUnreadable))
        return f;
    p.phaseDeg.reset();
    if (!field(c.phase).empty()) {
        double phase = 0.0;
        if (auto f = faultOf(parseField(field(c.phase), Quantity::Phase, decimalComma, 0, phase),
                             LineFault::PhaseUnreadable))
            return f;
        if (c.phaseInRadians) phase = phase * 180.0 / std::numbers::pi;
        if (!std::isfinite(phase)) return LineFault::NotFinite;
        p.phaseDeg = phase;
    }
    return std::nullopt;
}

// ---- Messages ------------------------------------------------------------------

std::string number(long long n) { return std::to_string(n); }

MeasurementFile refused(MeasurementRefusal why, std::string message, std::string line) {
    MeasurementFile f;
    f.refusal = why;
    f.message = std::move(message);
    f.messageLine = std::move(line);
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

MeasurementFile readMeasurement(std::string_view bytes, const SweepRange& sweep) {
    if (bytes.size() > kMaxMeasurementFileBytes)
        return refused(MeasurementRefusal::TooLarge,
                       "測定データのファイルが大きすぎます（" + number(static_cast<long long>(bytes.size())) +
                           " バイト、上限 " + number(kMaxMeasurementFileBytes) + " バイト）。",
                       "measurement file: too large (" + number(static_cast<long long>(bytes.size())) +
                           " bytes, limit " + number(kMaxMeasurementFileBytes) + ")");
    std::string_view raw = bytes;
    const bool markedUtf8 = raw.starts_with(kByteOrderMark);
    if (markedUtf8) raw.remove_prefix(kByteOrderMark.size());
    if (raw.ends_with(kDosEndOfFile)) raw.remove_suffix(1);
    bool fromShiftJis = false;
    std::optional<std::string> utf8;
    if (raw.find('\0') == std::string_view::npos) utf8 = asUtf8(raw, markedUtf8, fromShiftJis);
    if (!utf8 || !looksLikeText(*utf8))
        return refused(MeasurementRefusal::NotText,
                       "測定データのファイルがテキストではありません。UTF-8 か Shift-JIS のテキストファイルにしてください"
                       "（UTF-16 で保存したものは UTF-8 で保存し直してください）。",
                       "measurement file: not UTF-8 or Shift-JIS text");
    const std::string_view text = *utf8;
    if (std::all_of(text.begin(), text.end(), [](char c) { return isBlank(c) || c == '\r' || c == '\n'; }))
        return refused(MeasurementRefusal::Empty, std::string("測定データのファイルが空です。") + kFileShape,
                       "measurement file: empty");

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
        if (content.empty() || reader.number() == layout.declarationLine) continue;
        const bool splitAtBlanks = splitFields(content, layout.separator, fields);
        std::optional<LineFault> fault = readPoint(fields, columns, layout.decimalComma, point);
        if (fault && !anyPoint && report.headerLine == 0) {
            if (auto header = recogniseHeader(fields, splitAtBlanks)) {
                columns = *header;
                report.headerLine = reader.number();
                continue;
            }
            if (*fault == LineFault::FrequencyUnreadable) fault = LineFault::NotDataOrHeader;
        }
        if (fault) {
            if (report.skipped.size() < kReportedLines) report.skipped.push_back({reader.number(), *fault});
            ++report.skippedCount;
            continue;
        }
        anyPoint = true;
        if (file.points.size() >= kMaxMeasurementPoints) {
            if (report.droppedCount++ == 0) report.firstDroppedLine = reader.number();
            continue;
        }
        point.line = reader.number();
        if (point.frequencyHz < sweep.freqMin || point.frequencyHz > sweep.freqMax) {
            if (report.outsideSweep.size() < kReportedLines) report.outsideSweep.push_back(point.line);
            ++report.outsideSweepCount;
        }
        file.points.push_back(point);
    }
    if (file.points.empty()) return noUsablePoint(report);
    return file;
}

MeasurementFile loadMeasurementFile(const QString& path, const SweepRange& sweep) {
    // The messages leave the name to the caller, who knows how to show it
    // (a name is untrusted bytes: it must be escaped for a terminal or a box).
    // Only a regular file: a pipe would hold the renderer or freeze the window.
    const InputBytes input = readRegularFile(path, static_cast<qint64>(kMaxMeasurementFileBytes) + 1);
    if (!input.ok())
        return refused(MeasurementRefusal::CannotOpen, "測定データのファイルを開けません（" + input.japanese + "）。",
                       "measurement file: cannot open it (" + input.english + ")");
    const QByteArray& bytes = input.bytes;
    if (static_cast<std::size_t>(bytes.size()) > kMaxMeasurementFileBytes)
        return refused(MeasurementRefusal::TooLarge,
                       "測定データのファイルが大きすぎます（上限 " + number(kMaxMeasurementFileBytes) + " バイト）。",
                       "measurement file: too large (limit " + number(kMaxMeasurementFileBytes) + " bytes)");
    return readMeasurement(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), sweep);
}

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
    if (report.droppedCount > 0) {
        out += number(kMaxMeasurementPoints) + " 点を超えた " + number(report.droppedCount) + " 点（" +
               number(report.firstDroppedLine) + " 行目から）は使いませんでした。";
    }
    return out;
}

std::string measurementNoticeLine(const MeasurementReport& report) {
    std::string out;
    const auto part = [&out](const std::string& text) { out += (out.empty() ? "measurement file: " : "; ") + text; };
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
