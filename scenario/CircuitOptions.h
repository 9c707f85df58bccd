#pragma once
// The renderer's circuit options as pure functions on a Circuit. Each applies
// one option's value: on success it changes `circuit` and returns true; on a bad
// value it returns false, leaves `circuit` as it was, and sets `error` to one
// English line that names the option, what is wrong and what is allowed (outside
// text quoted with quoteUntrusted). Apply --scenario first, then the others in
// command-line order: a later option overrides an earlier one.

#include <string>
#include <string_view>

#include "model/Circuit.h"

namespace morvant {

// --set NAME=VALUE: one amplifier constant. NAME is a design name
// (couplingCapacitance ...) or its symbol (Cc RD gm rd RG Cds Cgs Cgd), exactly as
// written; VALUE a number as parseSiNumber reads it, within the field's range.
bool applySetOption(std::string_view value, Circuit& circuit, std::string& error);

// --feedback P1,P2,...: one to six percents (negative is positive feedback, at
// most 1000 either way), drawn in the given order in colour slots 0..n-1; the
// remaining curves keep their ratios and are hidden.
bool applyFeedbackOption(std::string_view value, Circuit& circuit, std::string& error);

// --sweep START:END:POINTS: the sweep from START to END Hz (numbers with prefix
// letters allowed, 1f..1P, START < END) in POINTS steps (a whole number 1..2000),
// which must advance.
bool applySweepOption(std::string_view value, Circuit& circuit, std::string& error);

// --scenario FILE, given the file's content (the caller reads at most
// kMaxScenarioBytes + 1 bytes): the circuit becomes the file's, as readScenario
// reads it. `fileName` appears in the message.
bool applyScenarioOption(std::string_view fileName, std::string_view content, Circuit& circuit, std::string& error);

}  // namespace morvant
