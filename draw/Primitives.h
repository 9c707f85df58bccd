#pragma once
// Device primitives: the only code that draws on the surface in `displayState.dc`.
// Coordinates are logical; each primitive scales them by the print-scale factors
// (truncating toward zero), creates the pen, brush or font it needs, draws, and
// puts the previous object and raster operation back. Colours are slot numbers.

#include <string_view>

#include "draw/Surface.h"

namespace morvant {

// trunc(v * scale), computed in double precision. Values beyond the int range
// are held at its ends rather than overflowing.
int toDeviceX(int x);
int toDeviceY(int y);

void moveTo(int x, int y);
// Line from the current position with (style, width, colour), then the end pixel.
void lineDot(int x, int y, int colour, int width, PenStyle style, int rop);
// A dot: moveTo then a zero-length solid lineDot at the point.
void moveLineDot(int x, int y, int colour, int width, int rop);
// Two-point polyline, then the end pixel. Does not use or move the current position.
void segment(int x1, int y1, int x2, int y2, int colour, int width, PenStyle style, int rop);
// segment with the copy-pen raster operation: the ordinary line.
void penSegment(int x1, int y1, int x2, int y2, int colour, int width, PenStyle style);
// Outlined and filled in one colour, covering both corner points (corners in any order).
void filledBox(int x1, int y1, int x2, int y2, int colour);
// Text in the program's font, cell 8 x 16 logical units per byte at factor 1.0.
// Direction 0: horizontal, top-left at (x, y); 1: reading upwards, baseline at (x, y).
void drawText(int x, int y, std::string_view sjis, double widthFactor, double heightFactor, int colour,
              int direction);
// The completion signal: one information beep, then 100 caption flashes.
void alertUser();
// Dots every logical unit along the longer axis where the 16-bit pattern has a
// bit set, most significant bit first, restarting at (x1, y1) on every call.
void dottedLine(int x1, int y1, int x2, int y2, int colour, int width, int pattern);

}  // namespace morvant
