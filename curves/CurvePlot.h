#pragma once
// The single entry through which the analysis driver draws a curve.

#include <string>
#include <string_view>

#include "graph/GraphKind.h"
#include "curves/CurveState.h"
#include "text/Language.h"

namespace morvant {

// The print hint: the three print keys with their paper sizes (Shift-JIS, 46 bytes).
const std::string& printHintText(Language language = Language::Japanese);

// Lays the graph out on the first curve of a pass, sweeps and draws the curve,
// then the legend tag and, on screen, the print hint with the key echo.
// Returns the new curvesDrawn.
int plotCurve(CurveContext& pass, const GraphKind& kind, const CurveResponse& response, int curveIndex,
              std::string_view title);

// The legend tag at the top right of the first panel and, on screen, the print
// hint with the key echo: what every curve of a pass ends with.
void drawTagAndHint(CurveContext& pass, const GraphKind& kind);

}  // namespace morvant
