/*
 * Recognises a header by turning each field into a lowered name and unit. Each column is classed
 * as frequency, gain or phase by its name, or else by its unit, and the first column of each kind
 * whose unit is accepted is taken. A frequency unit also sets the column's exponent, and a "rad"
 * phase unit marks radians. The result carries fromHeader and the column count, so the reader can
 * refuse lines with more fields.
 */
#include "measurement/Header.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "measurement/TextLines.h"

namespace morvant::measurement_reading {

namespace {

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
        // A bracket pair counts only when it closes the field, and rfind takes the last opening:
        // "Gain (ch1) [dB]" gives name "gain (ch1)" and unit "db".
        if (!field.ends_with(p.close)) continue;
        const std::size_t open = field.rfind(p.open);
        if (open == std::string_view::npos) continue;
        n = field.substr(0, open);
        u = field.substr(open + p.open.size(), field.size() - p.close.size() - open - p.open.size());
        break;
    }
    // The slash form is tried only when no bracket gave a unit, and it splits at the first slash:
    // "f / Hz" gives "f" and "hz".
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
    // No unit means plain hertz.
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

// The tests run in order, so a name containing both "frequency" and "gain" is frequency.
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
    // The empty check matters because frequencyUnitExponent accepts an empty unit as hertz.
    if (!unit.empty() && frequencyUnitExponent(unit, e)) return ColumnKind::Frequency;
    if (unit == "db") return ColumnKind::Gain;
    if (isOneOf(unit, {"deg", "degree", "degrees", "\xC2\xB0", "\xE5\xBA\xA6", "rad"})) return ColumnKind::Phase;
    return ColumnKind::Unknown;
}

bool isUnitOnly(std::string_view field) {
    return field.starts_with('[') || field.starts_with('(') || field.starts_with("\xEF\xBC\x88") ||
           field.starts_with("\xEF\xBC\xBB");
}

}  // namespace

std::optional<Columns> recogniseHeader(const std::vector<std::string_view>& fields, bool splitAtBlanks) {
    std::vector<std::string> names;
    for (std::string_view f : fields) {
        // Split at blanks, "Frequency" "[Hz]" joins back into "Frequency [Hz]"; a bracketed first
        // field stays on its own.
        if (splitAtBlanks && isUnitOnly(f) && !names.empty())
            names.back().append(" ").append(f);
        else
            names.emplace_back(f);
    }
    // Column indices start at -1 so that "not found" can be tested; count is the number of joined
    // names.
    Columns c{-1, -1, -1, 0, false, true, static_cast<int>(names.size())};
    std::string name, unit;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        splitNameAndUnit(names[static_cast<std::size_t>(i)], name, unit);
        ColumnKind kind = kindOfName(name);
        if (kind == ColumnKind::Unknown) kind = kindOfUnit(unit);
        int exponent = 0;
        // A frequency-named column with a unit that is not hertz-based is passed over, leaving a
        // later column free to take the role.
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

}  // namespace morvant::measurement_reading
