/*
 * Implements the renderer's circuit options by reading an option's text into a copy of the circuit
 * and passing the copy to acceptChecked. That function runs checkCircuit and copies the candidate
 * over the caller's circuit only when no problem is found, so a failed parse or check leaves the
 * circuit untouched. Numbers are read by parseSiNumber in the field's unit. Each failure gives one
 * English line that starts with the option and quotes the outside text. The --scenario option
 * instead takes readScenario's circuit without calling checkCircuit here.
 */
#include "scenario/CircuitOptions.h"

#include <charconv>
#include <vector>

#include "scenario/CircuitFields.h"
#include "scenario/ScenarioFile.h"
#include "text/SiNumber.h"
#include "io/UntrustedText.h"

namespace morvant {
namespace {

// Splits at every `separator`; at most `limit` + 1 parts are kept, so a huge
// value costs no more than the check that refuses it.
std::vector<std::string_view> splitAt(std::string_view s, char separator, std::size_t limit) {
    std::vector<std::string_view> parts;
    // The loop stops once limit + 1 parts are held, and any text after the last kept separator is
    // dropped. With limit 3, "a:b:c:d:e" keeps a, b, c and d; that is four parts, enough for the
    // caller to refuse it.
    while (parts.size() <= limit) {
        std::size_t at = s.find(separator);
        parts.push_back(s.substr(0, at));
        if (at == std::string_view::npos) break;
        s.remove_prefix(at + 1);
    }
    return parts;
}

bool numberOf(std::string_view option, std::string_view what, std::string_view text, EntryUnit unit, double& out,
              std::string& error) {
    // On success `error` is left alone. On failure `out` is left alone, so the candidate keeps its
    // earlier value.
    NumberEntry e = parseSiNumber(text, unit);
    if (e.ok()) {
        out = e.value;
        return true;
    }
    error = std::string(option) + ": " + std::string(what) + " " + quoteUntrusted(text) + ": " +
            numberEntryMessageEn(e, unit);
    return false;
}

// Accepts `candidate` into `circuit` when checkCircuit finds nothing wrong.
bool acceptChecked(std::string_view option, const Circuit& candidate, Circuit& circuit, std::string& error) {
    std::vector<FieldProblem> problems = checkCircuit(candidate);
    if (!problems.empty()) {
        // Only the first problem is reported; checkCircuit lists them in field order.
        error = std::string(option) + ": " + problems.front().message.english;
        return false;
    }
    circuit = candidate;
    return true;
}

std::string fieldNames() {
    std::string names, symbols;
    for (const AmplifierField& f : amplifierFields()) {
        names += (names.empty() ? "" : ", ") + std::string(f.name);
        symbols += (symbols.empty() ? "" : ", ") + std::string(f.symbol);
    }
    // All names come first, then all symbols, e.g. "couplingCapacitance, ... or Cc, RD, ...".
    return names + " or " + symbols;
}

}  // namespace

bool applySetOption(std::string_view value, Circuit& circuit, std::string& error) {
    std::size_t eq = value.find('=');
    if (eq == std::string_view::npos) {
        error = "--set " + quoteUntrusted(value) + ": expected NAME=VALUE, e.g. Cc=100n";
        return false;
    }
    std::string_view name = value.substr(0, eq);
    const AmplifierField* f = findAmplifierField(name);
    if (f == nullptr) {
        error = "--set: unknown name " + quoteUntrusted(name) + "; allowed " + fieldNames();
        return false;
    }
    // Working on a copy is what lets every early return leave `circuit` as it was.
    Circuit candidate = circuit;
    // The pointer-to-member writes the parsed value straight into the copy's amplifier constant.
    if (!numberOf("--set", f->name, value.substr(eq + 1), entryUnit(*f), candidate.amplifier.*f->member, error)) return false;
    return acceptChecked("--set", candidate, circuit, error);
}

bool applyFeedbackOption(std::string_view value, Circuit& circuit, std::string& error) {
    // With kCurveCount as the limit, one part more than the curves is enough to tell that there
    // are too many values, without splitting the rest.
    std::vector<std::string_view> parts = splitAt(value, ',', kCurveCount);
    if (parts.size() > kCurveCount) {
        error = "--feedback " + quoteUntrusted(value) + ": at most 6 percents, separated by commas";
        return false;
    }
    Circuit candidate = circuit;
    for (std::size_t i = 0; i < kCurveCount; ++i) {
        FeedbackCurve& curve = candidate.curves[i];
        // Curves after the given values are hidden but keep their ratios, so a later --feedback
        // with more values shows them again with those ratios.
        curve.shown = i < parts.size();
        if (!curve.shown) continue;
        double percent = 0.0;
        if (!numberOf("--feedback", "percent " + std::to_string(i + 1), parts[i], EntryUnit::None, percent, error)) return false;
        curve.ratio = percentToRatio(percent);
    }
    return acceptChecked("--feedback", candidate, circuit, error);
}

bool applySweepOption(std::string_view value, Circuit& circuit, std::string& error) {
    // A limit of 3 keeps up to four parts, so both too few and too many colons give a size other
    // than 3.
    std::vector<std::string_view> parts = splitAt(value, ':', 3);
    if (parts.size() != 3) {
        error = "--sweep " + quoteUntrusted(value) + ": expected START:END:POINTS, e.g. 0.1:10M:250";
        return false;
    }
    Circuit candidate = circuit;
    if (!numberOf("--sweep", "START", parts[0], EntryUnit::Hertz, candidate.sweep.freqMin, error) ||
        !numberOf("--sweep", "END", parts[1], EntryUnit::Hertz, candidate.sweep.freqMax, error))
        return false;
    std::string_view points = parts[2];
    int n = 0;
    auto [end, ec] = std::from_chars(points.data(), points.data() + points.size(), n);
    // from_chars takes no blanks or '+', and the end check refuses trailing text such as "250x".
    // Overflow makes ec non-zero.
    if (points.empty() || ec != std::errc() || end != points.data() + points.size() || n < 1 || n > kMaxSweepPoints) {
        error = "--sweep: POINTS " + quoteUntrusted(points) + " must be a whole number from 1 to 2000";
        return false;
    }
    candidate.sweep.pointCount = n;
    // Whether START is below END and whether the sweep advances is left to checkCircuit.
    return acceptChecked("--sweep", candidate, circuit, error);
}

bool applyScenarioOption(std::string_view fileName, std::string_view content, Circuit& circuit, std::string& error) {
    ScenarioRead read = readScenario(content);
    if (!read.ok) {
        error = "--scenario " + quoteUntrusted(fileName) + ": " + read.error.english;
        return false;
    }
    // The whole circuit is replaced, which is why --scenario goes before the other options.
    circuit = read.circuit;
    return true;
}

}  // namespace morvant
