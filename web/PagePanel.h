#pragma once
// The explore panel of the page: the circuit's fields as texts, an entry read
// and checked as the window's panel reads and checks it (prefix letters, the
// same refusals with the same messages), and what the page shows beside them.

#include <string>
#include <string_view>
#include <vector>

#include "measurement/Comparison.h"
#include "model/Circuit.h"
#include "text/Language.h"

namespace morvant {

// One field as the page's form shows it.
struct PanelField {
    std::string key;    // the scenario file's key: "couplingCapacitance", "feedback[2]", "sweep.freqMin", "axes.gainMax"
    std::string label;  // UTF-8, with its symbol: "結合コンデンサ Cc"
    std::string unit;   // UTF-8: "F", "%", "Hz", "dB", "" for a count or the locus plane
    std::string text;   // the value as the field shows it
    std::string group;  // UTF-8: the heading of the window's box the field is in
    int curve = -1;     // a feedback ratio's curve (0..5), whose switch shows or hides it; else -1
    bool shown = false; // that curve drawn (its switch on)
    bool steps = false; // an amplifier constant, with the decade steps of kDecadeSteps beside it
};

// The window's panel's fields in its order: the amplifier's constants, the six
// feedback ratios in percent, the sweep and the axis ranges; the labels in
// `language`.
std::vector<PanelField> panelFields(const Circuit& circuit, Language language = Language::Japanese);

// The circuit with the field `key` set from `text`, when the entry reads and
// the whole circuit can be drawn; else false with why in `whyNot` (UTF-8, as
// the window's panel words it, in `language`).
bool setPanelField(Circuit& circuit, std::string_view key, std::string_view text, std::string& whyNot,
                   Language language = Language::Japanese);

// The circuit with the amplifier constant `key` moved by `decades` (a decade
// step, as the window's ÷10 and ×10 buttons do), when the whole circuit can
// still be drawn; else false with why in `whyNot`.
bool stepPanelField(Circuit& circuit, std::string_view key, int decades, std::string& whyNot,
                    Language language = Language::Japanese);

// The circuit with curve `curve` (0..5) shown or hidden, as the window's
// switches 曲線 1..6 do; false with why in `whyNot` when it cannot be drawn so
// (or `curve` names no curve).
bool showPanelCurve(Circuit& circuit, int curve, bool shown, std::string& whyNot,
                    Language language = Language::Japanese);

// 測定との比較's compared ratio as the field shows it: percent to six
// significant digits ("1" for 0.01), as the window's panel writes it.
std::string comparedPercentText(double ratio);

}  // namespace morvant
