#pragma once
// Everything that belongs to the axes of one plot area: range checks, the two
// axes by kind, then the captions where the frame layout puts them.

#include "draw/PlotViewport.h"

namespace morvant {

// Result codes of drawAxes; showScaleError has a message for each fault.
enum AxisResult {
    kAxesDrawn = 0,
    kLogRangeNotPositive = 1,  // a logarithmic axis with an end at or below 0
    kScaleOver = 2,            // a degree axis spanning more than 1800 degrees
    kEmptyRange = 3,           // an empty, reversed or undrawable range
    kNoXRange = 4,             // xMin and xMax both 0.0
    kNoYRange = 5,             // yMin and yMax both 0.0
};

// Returns kAxesDrawn, or the fault found (leaving what was drawn before it).
int drawAxes(const DrawContext& dc, PlotViewport& v, char xLetter, char yLetter);

}  // namespace morvant
