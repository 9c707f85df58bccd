#pragma once
// "印刷" and the keys p, q and r: one drawing pass of the current analysis into
// a one-page print job.

#include "shell/DesktopServices.h"

namespace morvant {

// The screen resolution assumed when no paint has captured one yet (a print
// started before the first paint, or by a headless tool that never paints).
// It is the common desktop value, so the page then comes out at the same size
// as after a paint on such a screen.
inline constexpr int kAssumedScreenDpi = 96;

// Asks for a printer and prints the current analysis on one page named "PRT",
// at `printMagnification` times the size it has on a screen at magnification 1:
// `printScaleX` = printer dpi x `printMagnification` / `screenDpiX` (y alike).
// Cancelling the print dialog is silent and changes nothing. While the page is
// drawn `dc` is the job's surface and `printing` is 1; afterwards `printing` is
// 0 and `dc` is what it was before, while the scale factors keep their printing
// values until the next paint resets them.
void printGraph(DesktopServices& desktop);

}  // namespace morvant
