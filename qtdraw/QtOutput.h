#pragma once
// Pictures of the drawing for files: the raster canvas, a compact PNG writer and
// the SVG generator set-up. The picture is the 640 x 480 logical drawing at a
// magnification M, trunc(640 M) x trunc(480 M) device pixels.

#include <QImage>
#include <QSize>

class QIODevice;
class QSvgGenerator;

namespace morvant {

// trunc(640 M) x trunc(480 M), computed in double precision; a side that would
// be negative or beyond the int range is held at 0 or at its end.
QSize canvasSize(double magnification);

// A white canvas of canvasSize(M) in a format that is quick to paint into
// (32-bit RGB). Null when a side is 0.
QImage newCanvas(double magnification);

// Writes `image` as a PNG, compressed well and quickly. A picture of at most 256
// colours (every aliased drawing of the program) is stored as a palette image
// of as few bits a pixel as its colours need (4 for the program's pictures);
// the pixels read back are exactly those of `image` either way.
// False when the image is null or the device does not take the file.
bool writeCompactPng(const QImage& image, QIODevice& output);

// Points `generator` at `output` for the picture at magnification M: size and
// view box canvasSize(M) with the origin at the top left, so that one SVG unit
// is one device pixel of the raster picture, at 96 units per inch.
void setUpSvgGenerator(QSvgGenerator& generator, QIODevice& output, double magnification);

}  // namespace morvant
