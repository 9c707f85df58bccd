/*
 * Turns scenario JSON bytes into a checked Circuit and writes a Circuit back as such text.
 * readScenario refuses in a fixed order: size, blank text, strict parsing, a non-object root,
 * format and version, duplicate keys, then the keys themselves and finally checkCircuit. The
 * readers all share one Reader, which keeps only the first message; each returns false so a fault
 * unwinds at once. Reading starts from designCircuit, so keys the file leaves out keep the
 * design's values. writeScenario builds the text by hand in a fixed order that readScenario
 * accepts again.
 */
#include "scenario/ScenarioFile.h"

#include <charconv>
#include <cmath>
#include <set>

#include "scenario/CircuitFields.h"
#include "text/SiNumber.h"
#include "scenario/StrictJson.h"
#include "io/UntrustedText.h"
#include "text/DoubleChars.h"

namespace morvant {
namespace {

using nlohmann::json;

// A fault found while reading: thrown nowhere, carried back by value.
struct Reader {
    // Holds the first fault's message; later faults change nothing but failed.
    Message error;
    bool failed = false;

    // Always returns false, so a reader can write return r.fail(...) and stop in one step.
    bool fail(std::string ja, std::string en) {
        if (!failed) error = {.english = "scenario: " + std::move(en), .japanese = "シナリオファイルを読めません: " + std::move(ja)};
        failed = true;
        return false;
    }
};

std::string keyText(const std::string& key) { return quoteUntrusted(key); }

// JSON numbers are taken as they are, with no unit or prefix handling; strings go through
// parseSiNumber with the field's unit. Anything else, such as true or null, is refused. No range
// is checked here: readScenario runs checkCircuit on the finished circuit.
bool readNumber(Reader& r, const json& v, const std::string& where, double& out,
                EntryUnit unit = EntryUnit::None) {
    if (v.is_number()) {
        out = v.get<double>();
        return true;
    }
    if (v.is_string()) {
        const std::string& text = v.get_ref<const std::string&>();
        NumberEntry e = parseSiNumber(text, unit);
        if (e.ok()) {
            out = e.value;
            return true;
        }
        return r.fail("「" + where + "」の " + quoteUntrusted(text) + ": " + numberEntryMessageJa(e, unit),
                      where + " " + quoteUntrusted(text) + ": " + numberEntryMessageEn(e, unit));
    }
    return r.fail("「" + where + "」は数値（または 10n のような文字列）にしてください。",
                  where + " must be a number or a text such as \"10n\"");
}

// An entry is either a bare number, read as a percent and shown, or an object with only percent
// and shown. Unknown keys are checked first, so {"pct": 5} reports the unknown key rather than the
// missing percent.
bool readFeedbackEntry(Reader& r, const json& v, int i, FeedbackCurve& curve) {
    std::string where = "feedback[" + std::to_string(i) + "]";
    double percent = 0.0;
    // Set before parsing, so an object without shown and a bare number both draw the curve.
    curve.shown = true;
    if (!v.is_object()) {
        if (!readNumber(r, v, where, percent)) return false;
        curve.ratio = percentToRatio(percent);
        return true;
    }
    const json& o = v;
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key() != "percent" && it.key() != "shown")
            return r.fail("「" + where + "」に知らないキー " + keyText(it.key()) + " があります（percent と shown だけです）。",
                          where + ": unknown key " + keyText(it.key()) + "; allowed percent, shown");
    }
    if (!o.contains("percent"))
        return r.fail("「" + where + "」に percent がありません。", where + ": percent is missing");
    if (!readNumber(r, o.at("percent"), where + ".percent", percent)) return false;
    if (o.contains("shown")) {
        if (!o.at("shown").is_boolean())
            return r.fail("「" + where + ".shown」は true か false にしてください。", where + ".shown must be true or false");
        curve.shown = o.at("shown").get<bool>();
    }
    curve.ratio = percentToRatio(percent);
    return true;
}

bool readFeedback(Reader& r, const json& v, Circuit& c) {
    // Curves past the array's end get the design's ratio but are hidden. For example, [10, 20]
    // fills curves 0 and 1 from the file, and the rest keep design ratios with shown false.
    if (!v.is_array() || v.empty() || v.size() > static_cast<std::size_t>(kCurveCount))
        return r.fail("「feedback」は 1〜6 個の帰還率（%）の配列にしてください。",
                      "feedback must be an array of 1 to 6 percents");
    const Circuit design = designCircuit();
    for (int i = 0; i < kCurveCount; ++i) {
        if (static_cast<std::size_t>(i) >= v.size()) {
            c.curves[i] = {design.curves[i].ratio, false};
        } else if (!readFeedbackEntry(r, v[static_cast<std::size_t>(i)], i, c.curves[i])) {
            return false;
        }
    }
    return true;
}

// Each key is optional; one left out keeps what the design circuit already held.
bool readSweep(Reader& r, const json& v, SweepRange& s) {
    if (!v.is_object()) return r.fail("「sweep」はオブジェクトにしてください。", "sweep must be an object");
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        if (key == "freqMin" || key == "freqMax") {
            if (!readNumber(r, it.value(), "sweep." + key, key == "freqMin" ? s.freqMin : s.freqMax, EntryUnit::Hertz))
                return false;
        } else if (key == "pointCount") {
            // pointCount has no text form, so "100" is refused. A value like 2.5 fails the floor
            // test, and 0 and values over kMaxSweepPoints fail the range test.
            const double n = it.value().is_number() ? it.value().get<double>() : -1.0;
            if (!it.value().is_number() || n != std::floor(n) || n < 1.0 || n > kMaxSweepPoints)
                return r.fail("「sweep.pointCount」は 1〜2000 の整数にしてください。",
                              "sweep.pointCount must be a whole number from 1 to 2000");
            s.pointCount = static_cast<int>(n);
        } else {
            return r.fail("「sweep」に知らないキー " + keyText(key) + " があります（freqMin、freqMax、pointCount だけです）。",
                          "sweep: unknown key " + keyText(key) + "; allowed freqMin, freqMax, pointCount");
        }
    }
    return true;
}

// Optional: files written before the square wave had fields have no such key.
bool readSquareWave(Reader& r, const json& v, SquareWaveInput& s) {
    if (!v.is_object()) return r.fail("「squareWave」はオブジェクトにしてください。", "squareWave must be an object");
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string& key = it.key();
        if (key == "frequency") {
            if (!readNumber(r, it.value(), "squareWave.frequency", s.frequencyHz, EntryUnit::Hertz)) return false;
        } else if (key == "amplitude") {
            if (!readNumber(r, it.value(), "squareWave.amplitude", s.amplitudeV)) return false;
        } else {
            return r.fail("「squareWave」に知らないキー " + keyText(key) + " があります（frequency、amplitude だけです）。",
                          "squareWave: unknown key " + keyText(key) + "; allowed frequency, amplitude");
        }
    }
    return true;
}

bool readAxes(Reader& r, const json& v, AxisRanges& a) {
    if (!v.is_object()) return r.fail("「axes」はオブジェクトにしてください。", "axes must be an object");
    for (auto it = v.begin(); it != v.end(); ++it) {
        // findAxisField gives the key's member pointer, so one lookup both validates the key and
        // picks the field that a.*f->member writes.
        const AxisField* f = findAxisField(it.key());
        if (f == nullptr)
            return r.fail("「axes」に知らないキー " + keyText(it.key()) +
                              " があります（gainMin/Max、phaseMin/Max、locusRealMin/Max、locusImagMin/Max だけです）。",
                          "axes: unknown key " + keyText(it.key()) +
                              "; allowed gainMin/Max, phaseMin/Max, locusRealMin/Max, locusImagMin/Max");
        if (!readNumber(r, it.value(), "axes." + std::string(f->name), a.*f->member)) return false;
    }
    return true;
}

bool readFormatAndVersion(Reader& r, const json& root) {
    const auto format = root.find("format");
    // The format must be present, a string, and exactly kScenarioFormatName; it is checked before
    // anything else in the object.
    if (format == root.end() || !format->is_string() || format->get_ref<const std::string&>() != kScenarioFormatName)
        return r.fail("Morvant のシナリオファイルではありません（\"format\": \"morvant-scenario\" がありません）。",
                      "not a Morvant scenario file (no \"format\": \"morvant-scenario\")");
    const auto version = root.find("version");
    const bool isNumber = version != root.end() && version->is_number();
    const double n = isNumber ? version->get<double>() : 0.0;
    // Only a whole number above the supported version is called newer. fmin caps what is printed
    // so the cast to long long stays in range: version 1e300 prints as 1000000000000000. Versions
    // such as 2.5, 0, "1", or a missing version all fall to the next message.
    if (isNumber && n > kScenarioVersion && n == std::floor(n))
        return r.fail("このファイルは新しい版（version " + std::to_string(static_cast<long long>(std::fmin(n, 1e15))) +
                          "）の Morvant で作られました。この版が読めるのは version 1 です。",
                      "scenario version " + std::to_string(static_cast<long long>(std::fmin(n, 1e15))) +
                          " is newer than this program reads (1)");
    if (!isNumber || n != kScenarioVersion)
        return r.fail("「version」は 1 にしてください。", "version must be 1");
    return true;
}

// Keys are visited in the order of nlohmann::json's sorted object map, not file order, so with
// several bad keys the alphabetically first is reported. format and version were checked already,
// and exact repeats of any key were refused before this runs. The seen set therefore only catches
// one amplifier field given by both its name and its symbol.
bool readRoot(Reader& r, const json& root, Circuit& c) {
    std::set<const AmplifierField*> seen;
    for (auto it = root.begin(); it != root.end(); ++it) {
        const std::string& key = it.key();
        if (key == "format" || key == "version") continue;
        if (key == "feedback") {
            if (!readFeedback(r, it.value(), c)) return false;
        } else if (key == "sweep") {
            if (!readSweep(r, it.value(), c.sweep)) return false;
        } else if (key == "axes") {
            if (!readAxes(r, it.value(), c.axes)) return false;
        } else if (key == "squareWave") {
            if (!readSquareWave(r, it.value(), c.squareWave)) return false;
        } else if (const AmplifierField* f = findAmplifierField(key)) {
            if (!seen.insert(f).second)
                return r.fail(std::string(f->name) + " が名前と記号（" + std::string(f->symbol) + "）で二度あります。",
                              std::string(f->name) + " given twice (as " + std::string(f->name) + " and " +
                                  std::string(f->symbol) + ")");
            if (!readNumber(r, it.value(), std::string(f->name), c.amplifier.*f->member, entryUnit(*f))) return false;
        } else {
            return r.fail("知らないキー " + keyText(key) +
                              " があります（綴りを確かめてください。使えるキーは docs/scenario.md にあります）。",
                          "unknown key " + keyText(key) + " (see docs/scenario.md for the keys)");
        }
    }
    return true;
}

bool checkReadCircuit(Reader& r, const Circuit& c) {
    std::vector<FieldProblem> problems = checkCircuit(c);
    if (problems.empty()) return true;
    // Only the first problem checkCircuit finds is reported.
    return r.fail(problems.front().message.japanese, problems.front().message.english);
}

// A failed read carries the design circuit, never a half-read one.
ScenarioRead failed(const Reader& r) { return {false, designCircuit(), r.error}; }

// The shortest text that reads back as the same double (zero without a sign); JSON has no
// infinities or NaN, so those (never in a circuit checkCircuit accepts) are null.
std::string jsonNumber(double v) {
    if (!std::isfinite(v)) return "null";
    if (v == 0.0) return "0";  // -0 too: it reads back as 0, and equal circuits write equal files
    char buffer[64];
    return std::string(buffer, toChars(buffer, buffer + sizeof buffer, v).ptr);
}

// Adds no escaping; here it only wraps formatSiNumber output, which the comment in writeScenario
// limits to characters that need none.
std::string jsonText(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

ScenarioRead readScenario(std::string_view bytes) {
    Reader r;
    // The size is checked before parsing, so a huge file is never handed to the parser.
    if (bytes.size() > kMaxScenarioBytes) {
        r.fail("ファイルが大きすぎます（" + std::to_string(bytes.size()) + " バイト。シナリオファイルは 64 KiB までです）。",
               "file too large (" + std::to_string(bytes.size()) + " bytes; a scenario is at most 64 KiB)");
        return failed(r);
    }
    // \v and \f count as blank here although JSON does not accept them as whitespace, so a file of
    // only such bytes is reported empty rather than broken.
    if (bytes.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos) {
        r.fail("ファイルが空です。", "file is empty");
        return failed(r);
    }
    const StrictJson doc = parseStrictJson(bytes);
    if (!doc.ok) {
        const std::string at = std::to_string(doc.byte);
        r.fail(doc.cutShort ? "ファイルが途中で切れています（" + at + " バイト目）。"
                            : "JSON として壊れています（" + at + " バイト目: " + doc.reason + "）。",
               (doc.cutShort ? "file is cut short at byte " : "broken JSON at byte ") + at + ": " + doc.reason);
        return failed(r);
    }
    if (!doc.value.is_object()) {
        r.fail("Morvant のシナリオファイルではありません（JSON のオブジェクトではありません）。",
               "not a Morvant scenario file (not a JSON object)");
        return failed(r);
    }
    const json& root = doc.value;
    // Format and version come before the duplicate-key check, so a file of some other kind is
    // called not a scenario rather than blamed for a repeated key.
    if (!readFormatAndVersion(r, root)) return failed(r);
    if (doc.duplicateKey) {
        r.fail("同じキーが二度書かれています。", "a key is given twice");
        return failed(r);
    }
    Circuit c = designCircuit();
    // checkReadCircuit only runs when every key read; the circuit c is discarded on either fault.
    if (!readRoot(r, root, c) || !checkReadCircuit(r, c)) return failed(r);
    return {true, c, {}};
}

std::string writeScenario(const Circuit& c) {
    // Written by hand rather than through the JSON library, which sorts keys: a
    // person reading the file finds the format first and the fields in the
    // panel's order. Every value is a number or a text of [-+.0-9a-zA-Z].
    std::string out = "{\n    \"format\": \"" + std::string(kScenarioFormatName) +
                      "\",\n    \"version\": " + std::to_string(kScenarioVersion) + ",\n";
    // Amplifier values are written under their names, never their symbols, in amplifierFields
    // order.
    for (const AmplifierField& f : amplifierFields())
        out += "    \"" + std::string(f.name) + "\": " + jsonText(formatSiNumber(c.amplifier.*f.member)) + ",\n";
    out += "    \"feedback\": [\n";
    // All kCurveCount curves are written as objects, hidden ones too, so reading back restores
    // each ratio and its shown flag instead of design ratios.
    for (int i = 0; i < kCurveCount; ++i) {
        out += "        {\"percent\": " + jsonNumber(ratioToPercent(c.curves[i].ratio)) +
               ", \"shown\": " + (c.curves[i].shown ? "true" : "false") + "}" + (i + 1 < kCurveCount ? ",\n" : "\n");
    }
    out += "    ],\n";
    out += "    \"sweep\": {\"freqMin\": " + jsonText(formatSiNumber(c.sweep.freqMin)) +
           ", \"freqMax\": " + jsonText(formatSiNumber(c.sweep.freqMax)) +
           ", \"pointCount\": " + std::to_string(c.sweep.pointCount) + "},\n";
    out += "    \"axes\": {\n";
    const auto axes = axisFields();
    for (std::size_t i = 0; i < axes.size(); ++i) {
        out += "        \"" + std::string(axes[i].name) + "\": " + jsonNumber(c.axes.*axes[i].member) +
               (i + 1 < axes.size() ? ",\n" : "\n");
    }
    out += "    }";
    // Only when it is not the generator's usual setting: a circuit without it
    // writes the file it always wrote.
    if (c.squareWave != SquareWaveInput{})
        out += ",\n    \"squareWave\": {\"frequency\": " + jsonText(formatSiNumber(c.squareWave.frequencyHz)) +
               ", \"amplitude\": " + jsonText(formatSiNumber(c.squareWave.amplitudeV)) + "}";
    // The closing brace is preceded by a newline in both cases, since axes and squareWave end
    // without one.
    out += "\n}\n";
    return out;
}

}  // namespace morvant
