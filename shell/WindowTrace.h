#pragma once
// A debug log of the window on standard error, on when the environment variable
// MORVANT_TRACE is set (to anything but empty or 0). Scripts that drive the real
// program (the end-to-end test) read it: every paint with its mapping and the
// box of pixels it left, and where the menu titles and items are on screen.

#include <QImage>

#include "pass/PassChoices.h"

class QMenu;
class QMenuBar;
class QWidget;

namespace morvant {

bool windowTraceEnabled();

// "paint <kind> erase=<0|1> mapping=<w>x<h> analysis=<n> picture=<w>x<h> ink=<l>,<t>,<r>,<b>"
// where ink is the bounding box of the non-white pixels of the picture
// (inclusive, "none" when it is blank). <kind> is "full" or "region".
void tracePaint(const char* kind, bool erase, const QImage& picture, const PassChoices& choices);

// "resolution ratio=<r> device=<w>x<h> odd-runs=<n>", after every paint: the
// picture's device pixel ratio and size, and how many runs of one ink colour
// along its rows start at an odd x or have an odd length. A picture drawn at
// ratio 1 and doubled has none (every pixel became a 2 x 2 block); one drawn
// at ratio 2 has one-pixel lines and text strokes, so thousands.
void tracePictureResolution(const QImage& picture);

// The odd-runs count above, for any picture.
int oddInkRuns(const QImage& picture);

// "menu-title <index> <x> <y> <caption>": screen centre of each drop-down
// caption, in device pixels (at a scale factor, where a click from outside
// lands), and the caption as shown.
void traceMenuBar(const QMenuBar& bar);

// From now on, each time `menu` opens: "menu-item <command id> <x> <y> <text>"
// for each of its items, screen centres and texts as shown.
void traceMenuWhenShown(QMenu& menu);

// "readout <detail>": the readout's steps (a mouse move and the time of its own
// work; "frame us=<n> paint-us=<n>" the time from a move to the widget painted
// with it, and of that the paint event's own; leaving).
void traceReadout(const QString& detail);

// A 64-bit FNV-1a checksum of the picture's pixels, in hexadecimal: the
// end-to-end test compares the picture before and after the readout.
QString pictureChecksum(const QImage& picture);
// "measured-marks <count>": after a paint with a measurement over the curves.
void traceMeasuredMarks(int count);

// "command <id>" and "key <byte>" as they arrive.
void traceCommand(int id);
void traceKey(unsigned char byte);

// Marks a change accepted in the explore panel; the next paint first logs
// "explore-step <ms>", the time from the change to its finished picture.
void traceExploreChange();

// "widget <name> <x> <y>": screen centre of `widget`, for scripts that type into it.
void traceWidget(const QString& name, const QWidget& widget);
// "spice-marks <count>": the simulator's marks the pass just drew (SPICE照合).
void traceSpiceMarks(int count);

}  // namespace morvant
