#pragma once
// Scenario files: a circuit as a small versioned JSON document (docs/scenario.md
// lists the keys, units and ranges). Reading never changes anything on a fault;
// the caller keeps its circuit and shows the message.

#include <cstddef>
#include <string>
#include <string_view>

#include "io/Message.h"
#include "model/Circuit.h"

namespace morvant {

inline constexpr const char* kScenarioFormatName = "morvant-scenario";
inline constexpr int kScenarioVersion = 1;
// A scenario of every key with long spellings is under 2 kB; anything past this
// is not one, and is refused before it is parsed.
inline constexpr std::size_t kMaxScenarioBytes = 64 * 1024;

struct ScenarioRead {
    bool ok = false;
    Circuit circuit;    // the file's circuit when ok (keys it leaves out keep the design's values)
    // When not ok: why, and what to do, in Japanese for the window and as one
    // English line (starting with the place of the fault) for the renderer.
    Message error;
};

// Parses a scenario file. Refused, with a message: more than kMaxScenarioBytes,
// not JSON (broken or cut short), not an object, another "format", a "version"
// other than 1 (a newer one says so), a key given twice (also as name and
// symbol), an unknown key (a misspelt key would silently draw the design's
// value), a value of the wrong type, a number text that does not read, and any
// value checkCircuit refuses.
ScenarioRead readScenario(std::string_view bytes);

// The file of a circuit: every key, amplifier values and sweep ends as text with
// prefix letters ("10n"), feedback as objects of percent and shown, axes as
// numbers; all exact, so readScenario(writeScenario(c)).circuit == c for every c
// checkCircuit accepts whose ratios are percentToRatio of some double. UTF-8,
// indented, ending with a newline; the caller saves it with writeFileSafely.
std::string writeScenario(const Circuit& circuit);

}  // namespace morvant
