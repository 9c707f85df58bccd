#pragma once
// "印刷" and the keys p, q and r: one drawing pass of the current analysis into
// a one-page print job.

#include "shell/DesktopServices.h"
#include "shell/WindowState.h"

namespace morvant {

// Asks for a printer and prints the current analysis on one page named "PRT",
// at the print magnification times the size it has on a screen at magnification 1:
// `face.printScaleX` = printer dpi x print magnification / screen dpi
// (printScale; y alike). Cancelling the print dialog is silent and changes
// nothing. While the page is drawn `printing` is true; afterwards it is false,
// while the scale factors keep their printing values until the next paint
// resets them.
void printGraph(WindowFace& face, DesktopServices& desktop);

}  // namespace morvant
