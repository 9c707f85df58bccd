#include "web/PageRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <utility>

#include "draw/Surface.h"
#include "web/PageSurface.h"

namespace morvant {
namespace {

// A colour of the commands (0xRRGGBB) as the image's bytes, red first, opaque.
std::uint32_t rgbaOf(std::int32_t colour) {
    const auto c = static_cast<std::uint32_t>(colour);
    return ((c >> 16) & 0xffu) | (c & 0xff00u) | ((c & 0xffu) << 16) | 0xff000000u;
}

// The pen patterns in pen widths, on and off, as the window's pens draw them.
struct Pattern {
    std::array<int, 4> lengths{};
    int count = 0;  // 0: solid
};

Pattern patternOf(int style) {
    switch (static_cast<PenStyle>(style)) {
        case PenStyle::Dash: return {{4, 2}, 2};
        case PenStyle::Dot: return {{1, 2}, 2};
        case PenStyle::DashDot: return {{4, 2, 1, 2}, 4};
        default: return {};
    }
}

// Whether step `i` of a patterned line is drawn (`unit`: the pen's width, at least 1).
bool patternOn(const Pattern& pattern, int unit, std::int64_t period, std::int64_t i) {
    if (pattern.count == 0) return true;
    std::int64_t at = i % period;
    for (int k = 0; k < pattern.count; ++k) {
        const std::int64_t length = std::int64_t(pattern.lengths[k]) * unit;
        if (at < length) return k % 2 == 0;
        at -= length;
    }
    return true;
}

// floor(a / b) for b > 0.
__int128 floorDivide(__int128 a, __int128 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

constexpr std::size_t kLengths[] = {0, 8, 4, 9, 9, 5};

}  // namespace

void PageRaster::reset(int width, int height, bool white) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    pixels_.assign(std::size_t(width_) * std::size_t(height_) * 4, white ? 0xff : 0x00);
    clip_ = {0, 0, width_, height_};
    written_ = {};
}

void PageRaster::draw(const std::vector<std::int32_t>& c) {
    clip_ = {0, 0, width_, height_};
    for (std::size_t i = 0; i < c.size();) {
        const std::int32_t op = c[i];
        if (op < 1 || op > 5 || i + kLengths[op] > c.size()) return;  // not a surface's list: nothing more
        switch (static_cast<PageOp>(op)) {
            case PageOp::Line: line(c[i + 1], c[i + 2], c[i + 3], c[i + 4], c[i + 6], c[i + 7], rgbaOf(c[i + 5])); break;
            case PageOp::Pixel: put(c[i + 1], c[i + 2], rgbaOf(c[i + 3])); break;
            case PageOp::Rect: {
                const int l = c[i + 1], t = c[i + 2], r = c[i + 3], b = c[i + 4];
                if (r == l || b == t) break;
                fill(l, t, r, b, rgbaOf(c[i + 5]));
                const std::uint32_t pen = rgbaOf(c[i + 6]);
                const int w = c[i + 7], s = c[i + 8];
                line(l, t, r - 1, t, w, s, pen);
                line(r - 1, t, r - 1, b - 1, w, s, pen);
                line(l, b - 1, r - 1, b - 1, w, s, pen);
                line(l, t, l, b - 1, w, s, pen);
                break;
            }
            case PageOp::Text: break;
            case PageOp::Clip:
                clip_ = {std::max(c[i + 1], 0), std::max(c[i + 2], 0), std::min(c[i + 3], width_),
                         std::min(c[i + 4], height_)};
                break;
        }
        i += kLengths[op];
    }
}

void PageRaster::put(std::int64_t x, std::int64_t y, std::uint32_t rgba) {
    if (x < clip_.left || x >= clip_.right || y < clip_.top || y >= clip_.bottom) return;
    std::uint8_t* p = &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    p[0] = rgba & 0xffu;
    p[1] = (rgba >> 8) & 0xffu;
    p[2] = (rgba >> 16) & 0xffu;
    p[3] = 0xff;
    noteWritten(int(x), int(y), int(x) + 1, int(y) + 1);
}

void PageRaster::fill(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                      std::uint32_t rgba) {
    const std::int64_t x0 = std::max<std::int64_t>(left, clip_.left), x1 = std::min<std::int64_t>(right, clip_.right);
    const std::int64_t y0 = std::max<std::int64_t>(top, clip_.top), y1 = std::min<std::int64_t>(bottom, clip_.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    for (std::int64_t y = y0; y < y1; ++y) {
        for (std::int64_t x = x0; x < x1; ++x) {
            std::uint8_t* p = &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
            p[0] = rgba & 0xffu;
            p[1] = (rgba >> 8) & 0xffu;
            p[2] = (rgba >> 16) & 0xffu;
            p[3] = 0xff;
        }
    }
    noteWritten(int(x0), int(y0), int(x1), int(y1));
}

// One pixel a step along the longer axis, on the pixel nearest the line
// (halves to the smaller coordinate), both ends included, as the window's
// writer plots; a pen two pixels wide also covers the pixel before across,
// and each further pixel of a wider pen goes to alternate sides. Only the
// steps that land inside the clip are walked, so a line reaching far off the
// picture costs no more than one across it.
void PageRaster::line(int ax, int ay, int bx, int by, int width, int style, std::uint32_t rgba) {
    const bool xMajor = std::llabs(std::int64_t(bx) - ax) >= std::llabs(std::int64_t(by) - ay);
    std::int64_t a0 = xMajor ? ax : ay, a1 = xMajor ? ay : ax, b0 = xMajor ? bx : by, b1 = xMajor ? by : bx;
    if (b0 < a0) {
        std::swap(a0, b0);
        std::swap(a1, b1);
    }
    const std::int64_t n = b0 - a0, d = b1 - a1;
    const Pattern pattern = patternOf(style);
    const int unit = std::max(width, 1);
    std::int64_t period = 0;
    for (int k = 0; k < pattern.count; ++k) period += std::int64_t(pattern.lengths[k]) * unit;
    const bool thick = width >= 2;
    auto plot = [&](std::int64_t along, std::int64_t across) {
        if (xMajor) put(along, across, rgba);
        else put(across, along, rgba);
    };
    if (thick) {
        plot(a0 - 1, a1);
        plot(a0 - 1, a1 - 1);
    }
    const std::int64_t alongMin = xMajor ? clip_.left : clip_.top, alongEnd = xMajor ? clip_.right : clip_.bottom;
    const std::int64_t first = std::max<std::int64_t>(0, alongMin - a0);
    const std::int64_t last = std::min<std::int64_t>(n, alongEnd - 1 - a0);
    if (first > last) return;
    // The offset across at step i is ceil((2 i d - n) / 2n), the exact offset
    // i d / n rounded half down; q is that offset and r what ceil added, 0 <= r < 2n.
    std::int64_t q = 0, r = n;
    if (first > 0) {
        const __int128 numerator = __int128(2) * d * first - n;
        q = static_cast<std::int64_t>(-floorDivide(-numerator, __int128(2) * n));
        r = static_cast<std::int64_t>(__int128(2) * n * q - numerator);
    }
    for (std::int64_t i = first; i <= last; ++i) {
        if (patternOn(pattern, unit, period, i)) {
            const std::int64_t along = a0 + i, across = a1 + q;
            plot(along, across);
            if (thick) plot(along, across - 1);
            // Further pixels of a wide pen alternate sides: across + extra / 2 for
            // an even extra, across - extra / 2 for an odd one, truncated toward zero.
            for (int extra = 2; extra < width; ++extra) {
                const double offset = double(extra % 2 ? -extra : extra) / 2;
                plot(along, static_cast<std::int64_t>(std::trunc(double(across) + offset)));
            }
        }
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

void PageRaster::noteWritten(int left, int top, int right, int bottom) {
    if (written_.empty()) {
        written_ = {left, top, right, bottom};
        return;
    }
    written_ = {std::min(written_.left, left), std::min(written_.top, top), std::max(written_.right, right),
                std::max(written_.bottom, bottom)};
}

}  // namespace morvant
