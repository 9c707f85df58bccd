#pragma once
// The mark of a picture drawn from values other than the design's: a short list
// of the changed values in the free band under the graphs, so that no printed
// handout is taken for the classic figure.

#include <string>
#include <string_view>
#include <vector>

#include "model/Circuit.h"
#include "curves/CurveState.h"

namespace morvant {

// Draws `noteUtf8` ("設計値から変更: C_c = 100n F, ...") wrapped at commas into at
// most three lines: two in the band between the graphs' frequency labels and
// the print hint, the third just under the print hint, all inside the part of
// the picture a window of the start-up size shows (a longer note ends in
// "..."). Draws nothing when `circuit` is the design's or the note is empty.
void drawChangedValuesNote(std::string_view noteUtf8, const Circuit& circuit, CurveContext& pass);

// Overlay mode: the notes of the changed circuits piled on one picture, one
// line each, numbered from 1 ("[2] 設計値から変更: ..."): each line in a place of
// its own (on white bands: a line never prints over another, nor over a plain
// note drawn before), the sixth and later sharing the last line. When `number` (this pass's circuit
// among them, from 1) is above 0, "[number]" is also written beside each of the
// pass's curves, at a frequency of its own for every number; `drawn` is the
// pass's sweep points of `circuit`. Nothing when `notesUtf8` is empty.
void drawOverlaidNotes(const std::vector<std::string>& notesUtf8, int number, const Circuit& circuit,
                       const GraphKind& kind, CurveContext& pass, const std::vector<SweepPoint>& drawn);

// The band of line `line` (from 0) of the notes: its top [logical units].
int changedValuesLineTop(int line);
inline constexpr int kChangedValuesLines = 6;

}  // namespace morvant
