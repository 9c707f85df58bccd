#include "qtdraw/PixelWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "qtdraw/StrokeClip.h"

namespace morvant::qtdraw {

void PixelWriter::attach(QImage& image) {
    pixels_ = image.bits();
    bytesPerLine_ = image.bytesPerLine();
    imageWidth_ = image.width();
    imageHeight_ = image.height();
    boundsRight_ = imageWidth_;
    boundsBottom_ = imageHeight_;
}

void PixelWriter::clipTo(int left, int top, int right, int bottom) {
    boundsLeft_ = std::max(left, 0);
    boundsTop_ = std::max(top, 0);
    boundsRight_ = std::min(right, imageWidth_);
    boundsBottom_ = std::min(bottom, imageHeight_);
}

bool PixelWriter::reachInBounds(QPoint a, QPoint b, int width) const {
    const std::int64_t left = std::int64_t(std::min(a.x(), b.x())) - width;
    const std::int64_t right = std::int64_t(std::max(a.x(), b.x())) + width;
    const std::int64_t top = std::int64_t(std::min(a.y(), b.y())) - width;
    const std::int64_t bottom = std::int64_t(std::max(a.y(), b.y())) + width;
    if (left < -kFar || top < -kFar || right > kFar || bottom > kFar) return false;  // as reachOf
    return left >= boundsLeft_ && right < boundsRight_ && top >= boundsTop_ && bottom < boundsBottom_;
}

void PixelWriter::fill(const QRect& r, Colour colour) {
    const QRgb value = 0xff000000u | (colour & 0xffffffu);
    const int left = std::max(r.left(), boundsLeft_);
    const int right = std::min(r.right() + 1, boundsRight_);
    if (left >= right) return;
    for (int y = std::max(r.top(), boundsTop_); y < std::min(r.bottom() + 1, boundsBottom_); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(pixels_ + y * bytesPerLine_);
        std::fill(row + left, row + right, value);
    }
}

void PixelWriter::putStamp(const std::vector<PixelSpan>& spans, QPoint origin, Colour colour) {
    const QRgb value = 0xff000000u | (colour & 0xffffffu);
    for (const PixelSpan& span : spans) {
        const std::int64_t y = std::int64_t(origin.y()) + span.dy;
        if (y < boundsTop_ || y >= boundsBottom_) continue;
        const std::int64_t x0 = std::max<std::int64_t>(std::int64_t(origin.x()) + span.x0, boundsLeft_);
        const std::int64_t x1 = std::min<std::int64_t>(std::int64_t(origin.x()) + span.x1, boundsRight_);
        if (x0 >= x1) continue;
        QRgb* row = reinterpret_cast<QRgb*>(pixels_ + y * bytesPerLine_);
        std::fill(row + x0, row + x1, value);
    }
}

// One pixel per step along the longer axis, both ends included, on the pixel
// nearest the exact line, halves going to the smaller coordinate, so that a line
// covers the same pixels whichever way round it is drawn. A `thick` line (a pen
// two pixels wide) also sets the pixel before each along the shorter axis and
// starts one step early, which is how Qt covers such a pen along the axes.
void PixelWriter::plotSolidLine(QPoint a, QPoint b, bool thick, Colour colour) {
    const QRgb value = 0xff000000u | (colour & 0xffffffu);
    const bool xMajor = std::abs(b.x() - a.x()) >= std::abs(b.y() - a.y());
    auto major = [xMajor](QPoint p) { return xMajor ? p.x() : p.y(); };
    auto minor = [xMajor](QPoint p) { return xMajor ? p.y() : p.x(); };
    if (major(b) < major(a)) std::swap(a, b);
    const std::int64_t n = major(b) - major(a);
    const std::int64_t d = minor(b) - minor(a);
    auto put = [&](int along, int across) {
        const int x = xMajor ? along : across;
        const int y = xMajor ? across : along;
        reinterpret_cast<QRgb*>(pixels_ + y * bytesPerLine_)[x] = value;
    };
    // The minor offset at step i is ceil((2 i d - n) / 2n), the exact offset
    // i d / n rounded half down; q is that offset and r what ceil added, 0 <= r < 2n.
    std::int64_t q = 0;
    std::int64_t r = n;
    const int start = major(a);
    const int across = minor(a);
    if (thick) {
        put(start - 1, across);
        put(start - 1, across - 1);
    }
    for (std::int64_t i = 0; i <= n; ++i) {
        const int along = start + static_cast<int>(i);
        const int at = across + static_cast<int>(q);
        put(along, at);
        if (thick) put(along, at - 1);
        r -= 2 * d;
        if (r < 0) {
            r += 2 * n;
            ++q;
        } else if (r >= 2 * n) {
            r -= 2 * n;
            --q;
        }
    }
}

}  // namespace morvant::qtdraw
