#pragma once
// The pixels of a plain 32-bit image written directly: dots, end pixels, thin
// solid lines, filled boxes and stamps of what Qt drew before, each pixel an
// opaque colour. Writing is cut to the image and the selected clip.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <vector>

#include "draw/Surface.h"
#include "qtdraw/PixelStamps.h"

namespace morvant::qtdraw {

class PixelWriter {
public:
    // Writes into `image` from now on, all of it until clipTo; the image's
    // pixels must stay where they are while the writer is in use.
    void attach(QImage& image);
    // Whether an image is attached: else the painter draws everything.
    bool attached() const { return pixels_ != nullptr; }
    // The writing cut to [left, right) x [top, bottom) within the image.
    void clipTo(int left, int top, int right, int bottom);

    bool inBounds(QPoint p) const {
        return p.x() >= boundsLeft_ && p.x() < boundsRight_ && p.y() >= boundsTop_ && p.y() < boundsBottom_;
    }
    // Whether the pixels a line from a to b may touch with a pen `width` pixels
    // wide all lie in the image and the clip.
    bool reachInBounds(QPoint a, QPoint b, int width) const;

    // One pixel inside the bounds.
    void put(QPoint at, Colour colour) {
        reinterpret_cast<QRgb*>(pixels_ + at.y() * bytesPerLine_)[at.x()] = 0xff000000u | (colour & 0xffffffu);
    }
    // The rectangle, edges included, cut to the bounds.
    void fill(const QRect& r, Colour colour);
    // Writes the stamp's spans at `origin` in `colour`, cut to the bounds.
    void putStamp(const std::vector<PixelSpan>& spans, QPoint origin, Colour colour);
    // A solid line one or (`thick`) two pixels wide from a to b; every pixel
    // it covers must lie inside the bounds (reachInBounds).
    void plotSolidLine(QPoint a, QPoint b, bool thick, Colour colour);

private:
    uchar* pixels_ = nullptr;
    qsizetype bytesPerLine_ = 0;
    int imageWidth_ = 0;
    int imageHeight_ = 0;
    // The image cut to the clip, half-open: x in [left, right), y in [top, bottom).
    int boundsLeft_ = 0;
    int boundsTop_ = 0;
    int boundsRight_ = 0;
    int boundsBottom_ = 0;
};

}  // namespace morvant::qtdraw
