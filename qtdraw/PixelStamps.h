#pragma once
// What Qt's raster engine draws for a text or a rectangle's outline, kept as
// rows of covered pixels relative to an origin, to be written straight into an
// image again: aliased drawing at whole-pixel positions covers the same pixels
// wherever it is put. A drawing that covers any pixel only in part is not
// kept (usable false) and goes on through the painter.

#include <QGlyphRun>
#include <QPainter>
#include <QPen>
#include <vector>

namespace morvant::qtdraw {

// A row of pixels a drawing covers, relative to where it is put.
struct PixelSpan {
    int dy;
    int x0, x1;  // [x0, x1)
};

struct Stamp {
    bool usable = false;
    std::vector<PixelSpan> spans;
};

struct TextStamp {
    int angle;  // tenths of a degree
    int down;   // baseline below the anchor
    Stamp stamp;
};

struct OutlineKey {
    int width, height;  // of the rectangle, device pixels
    int penWidth;       // device pixels
    bool operator==(const OutlineKey&) const = default;
};

// The pixels of the glyph runs `runs` (positions relative to the baseline
// origin) drawn with their baseline `down` below the anchor, turned by `angle`
// (a multiple of 90 degrees, which Qt turns exactly), relative to the anchor.
// The painter has the render hints `hints`, as the surface's painter.
Stamp textStampOf(const std::vector<QGlyphRun>& runs, int angle, int down, QPainter::RenderHints hints);

// The pixels of the outline of a rectangle of `key`'s size drawn with `pen`
// (black, the shape of the surface's pen), relative to its top-left pixel.
Stamp outlineStampOf(const OutlineKey& key, const QPen& pen, QPainter::RenderHints hints);

}  // namespace morvant::qtdraw
