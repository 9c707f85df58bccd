#pragma once
// The pixels of the page's picture: the lines, dots and boxes of a page
// surface's commands written into an RGBA image the size of the page's
// canvas, which the script puts on the canvas as it is. Texts are left to the
// script (the browser draws them in the Mincho face). Writing it here, in
// compiled code, spares the script a loop per pixel.

#include <cstdint>
#include <vector>

namespace morvant {

// A part of the image, half-open: x in [left, right), y in [top, bottom).
struct PixelRegion {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const PixelRegion&) const = default;
};

class PageRaster {
public:
    // An image of width x height pixels (each side at least 1), white and
    // opaque, or (`white` false) transparent: the pixels written then are the
    // only opaque ones, for laying over what the canvas shows.
    void reset(int width, int height, bool white);
    // Writes the lines, pixels and boxes of `commands` (PageSurface's) in
    // their order, each cut to the clip selected before it and to the image.
    void draw(const std::vector<std::int32_t>& commands);

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows of RGBA bytes, top row first, no padding.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // The smallest region holding every pixel written since reset (empty when none).
    PixelRegion written() const { return written_; }

private:
    void put(std::int64_t x, std::int64_t y, std::uint32_t rgba);
    void fill(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom, std::uint32_t rgba);
    void line(int ax, int ay, int bx, int by, int width, int style, std::uint32_t rgba);
    void noteWritten(int left, int top, int right, int bottom);

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    PixelRegion clip_;
    PixelRegion written_;
};

}  // namespace morvant
