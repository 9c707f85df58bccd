#pragma once
// Logarithmic axes drawn as a decade grid: a solid line and a label at every
// power of ten, eight patterned minor lines inside every decade. The range is
// widened to whole decades and written back.

#include "draw/PlotViewport.h"

namespace morvant {

// More decades than this is a range fault.
inline constexpr int kMaxDecades = 1000;

// Expects 0 < xMin < xMax. Returns false, drawing nothing, when the widened
// range is not finite, spans less than one decade or more than kMaxDecades.
bool drawLogXAxis(const DrawContext& dc, PlotViewport& v, char inputLetter);
// The mirror image on the vertical axis (no graph of the program uses it).
bool drawLogYAxis(const DrawContext& dc, PlotViewport& v, char inputLetter);

}  // namespace morvant
