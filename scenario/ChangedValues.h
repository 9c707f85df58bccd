#pragma once
// The short list of what a circuit changes from the design's, written into the
// picture so that a handout drawn from other values says so.

#include <string>

#include "model/Circuit.h"
#include "text/Language.h"

namespace morvant {

// "設計値から変更: C_c = 100n F, β3 = 50 %, β6 非表示, 掃引 = 1:10M:500" (UTF-8):
// each amplifier constant, feedback curve (numbered 1..6 as the legend rows),
// sweep and axis end that differs from the design, in field order, numbers as
// the panel shows them. "" for the design's circuit. The square wave's input
// is not listed: only its own picture depends on it, and that one states it.
// In English: "Changed from the design: ..." with the axis ends by their names.
std::string changedValuesNote(const Circuit& circuit, Language language = Language::Japanese);

}  // namespace morvant
