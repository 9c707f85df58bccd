#pragma once
// Linear axes drawn as a full grid: a line across the plot area at every step,
// a tick label outside it. The automatic kinds widen the viewport's range
// outward to whole steps and write it back.

#include "draw/PlotViewport.h"

namespace morvant {

// More grid lines than this on one axis is a range fault, not a picture.
inline constexpr double kMaxGridLines = 1000.0;
// Degree axes reaching beyond this many degrees are a scale fault: widening
// them 90 degrees at a time would take for ever.
inline constexpr double kMaxPhaseDegrees = 1.0e6;

// Step 1, 2 or 5 times a power of ten giving 4.3 to 8.6 steps (else the step of
// 5); min and max are widened to whole steps, never narrower than given.
double niceStep(double& min, double& max);

// Degree axes: the range widened to multiples of 90 (180 beyond a span of 1800),
// step 30, 90, 180 or 360. A range reaching beyond kMaxPhaseDegrees is left as
// it is and gives step 0.
double phaseStep(double& min, double& max);

// Draw the grid lines and tick labels of the horizontal / vertical axis. Return
// false, drawing nothing, when the range would need an absurd number of lines
// or would not advance (a range fault for the caller to report).
bool drawLinearXAxis(PlotViewport& v, char inputLetter);
bool drawLinearYAxis(PlotViewport& v, char inputLetter);

}  // namespace morvant
