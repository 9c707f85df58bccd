#pragma once
// The explore panel's "解説": why feedback trades gain for bandwidth and where
// the corners come from, in Japanese or English, with this circuit's live numbers.

#include <charconv>
#include <string>

#include "measurement/TraceComparison.h"
#include "teaching/Annotations.h"
#include "text/Language.h"

namespace morvant {

// UTF-8 text of a few paragraphs (lines ended by "\n"): the gain's fall by
// |1 - beta A_0| and the bandwidth's growth, one line per shown curve of
// `annotations` (computed from `circuit` by annotateCircuit), the low corner
// from C_c with R' + R_in, and the high one from C_o and C_in with the Miller
// factor (1 + |A_0|) C_gd; the gain's poles and zeros for each shown curve and
// why they keep the gain-bandwidth product constant. A missing value shows as
// "—" with a short reason.
std::string explanationText(const Circuit& circuit, const CircuitAnnotations& annotations,
                            Language language = Language::Japanese);

// The square wave's paragraph of 解説 (UTF-8, lines ended by "\n"): how the
// upper corner sets the rise time and the lower one the sag, then one line per
// shown curve of `circuit` with the measured 10-90 % rise time and sag of the
// steady state at `squareHz` (model/SquareWave.h) beside the corners'
// predictions 0.35 / f_H and pi f_L / f. The window adds it to the 解説 while
// the square-wave analysis is shown.
std::string squareWaveExplanationText(const Circuit& circuit, double squareHz, Language language = Language::Japanese);

// The oscilloscope trace's paragraph of 解説 (UTF-8, lines ended by "\n"): the
// file's name, then how far the trace lies from the steady state of
// `comparedRatio` once its edges are aligned and its amplitude fitted (the RMS
// difference, the fitted input amplitude and where the input's rising edge
// lies on the scope's time), or why there is no comparison. The window adds
// it after the square wave's paragraph while a trace is shown.
std::string scopeTraceExplanationText(const std::string& nameUtf8, const TraceComparison& comparison,
                                      double comparedRatio, Language language = Language::Japanese);

// `value` as std::to_chars writes it in `format` at `precision` (locale-
// independent); `missing` for a value that is not finite.
std::string numberText(double value, std::chars_format format, int precision, const char* missing = "—");

// "15.79 Hz", "263 pF", "8 kΩ": four significant digits, an SI prefix (µ for
// micro), a blank, then `unit` (UTF-8); a frequency below 1 Hz without a prefix
// ("0.1964 Hz"). Locale-independent; "—" for non-finite.
std::string siText(double value, const char* unit);

}  // namespace morvant
