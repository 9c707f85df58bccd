#pragma once
// The mark of a picture drawn from values other than the design's: a short list
// of the changed values in the free band under the graphs, so that no printed
// handout is taken for the classic figure.

#include <string_view>

#include "model/Circuit.h"
#include "plot/PassState.h"

namespace morvant {

// Draws `noteUtf8` ("設計値から変更: C_c = 100n F, ...") in the band below the
// print hint, wrapped at commas into at most three lines (a longer note ends
// in "..."). Draws nothing when `circuit` is the design's or the note is empty.
void drawChangedValuesNote(std::string_view noteUtf8, const Circuit& circuit, PassContext& pass);

}  // namespace morvant
