#pragma once
// A debug log of the window on standard error, on when the environment variable
// MORVANT_TRACE is set (to anything but empty or 0). Scripts that drive the real
// program (the end-to-end test) read it: every paint with its mapping and the
// box of pixels it left, and where the menu titles and items are on screen.

#include <QImage>

class QMenu;
class QMenuBar;

namespace morvant {

bool windowTraceEnabled();

// "paint <kind> erase=<0|1> mapping=<w>x<h> analysis=<n> picture=<w>x<h> ink=<l>,<t>,<r>,<b>"
// where ink is the bounding box of the non-white pixels of the picture
// (inclusive, "none" when it is blank). <kind> is "full" or "region".
void tracePaint(const char* kind, bool erase, const QImage& picture);

// "menu-title <index> <x> <y>": screen centre of each drop-down caption.
void traceMenuBar(const QMenuBar& bar);

// From now on, each time `menu` opens: "menu-item <command id> <x> <y>" for
// each of its items, screen centres.
void traceMenuWhenShown(QMenu& menu);

// "measured-marks <count>": after a paint with a measurement over the curves.
void traceMeasuredMarks(int count);

// "command <id>" and "key <byte>" as they arrive.
void traceCommand(int id);
void traceKey(unsigned char byte);

}  // namespace morvant
