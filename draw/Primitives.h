#pragma once
// Device primitives: the only code that draws on the context's surface.
// Coordinates are logical; each primitive scales them by the print-scale factors
// (truncating toward zero), creates the pen, brush or font it needs, draws, and
// puts the previous object and raster operation back. Colours are slots of the
// context's palette.

#include <string_view>

#include "draw/DrawContext.h"

namespace morvant {

// trunc(v * scale), computed in double precision. Values beyond the int range
// are held at its ends rather than overflowing.
int toDeviceX(const DrawContext& dc, int x);
int toDeviceY(const DrawContext& dc, int y);

void moveTo(const DrawContext& dc, int x, int y);
// Line from the current position with (style, width, colour), then the end pixel.
void lineDot(const DrawContext& dc, int x, int y, ColourSlot colour, int width, PenStyle style, RasterOp rop);
// A dot: moveTo then a zero-length solid lineDot at the point.
void moveLineDot(const DrawContext& dc, int x, int y, ColourSlot colour, int width, RasterOp rop);
// Two-point polyline, then the end pixel. Does not use or move the current position.
void segment(const DrawContext& dc, int x1, int y1, int x2, int y2, ColourSlot colour, int width, PenStyle style,
             RasterOp rop);
// segment with the copy-pen raster operation: the ordinary line.
void penSegment(const DrawContext& dc, int x1, int y1, int x2, int y2, ColourSlot colour, int width, PenStyle style);
// Outlined and filled in one colour, covering both corner points (corners in any order).
void filledBox(const DrawContext& dc, int x1, int y1, int x2, int y2, ColourSlot colour);
// Text in the program's font, cell 8 x 16 logical units per byte at factor 1.0.
// Direction 0: horizontal, top-left at (x, y); 1: reading upwards, baseline at (x, y).
void drawText(const DrawContext& dc, int x, int y, std::string_view sjis, double widthFactor, double heightFactor,
              ColourSlot colour, int direction);
// The completion signal: one information beep, then 100 caption flashes.
void alertUser(const DrawContext& dc);
// Dots every logical unit along the longer axis where the 16-bit pattern has a
// bit set, most significant bit first, restarting at (x1, y1) on every call.
void dottedLine(const DrawContext& dc, int x1, int y1, int x2, int y2, ColourSlot colour, int width, int pattern);

}  // namespace morvant
