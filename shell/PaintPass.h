#pragma once
// The drawing a paint runs: the screen mapping, then one complete pass of the
// current analysis. Shared by the window and the headless renderer.

#include "draw/Surface.h"

namespace morvant {

// Isotropic mapping of the width x height logical space onto
// trunc(width * m) x trunc(height * m) device units.
void setScreenMapping(int width, int height, double magnification);

// Points `displayState.dc` at the surface, sets the screen mapping for the
// display magnification, captures the screen resolution, resets the print
// scale and flag, and draws the current analysis.
void paintAnalysis(Surface& surface);

}  // namespace morvant
