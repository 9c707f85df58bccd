/*
 * Turns each drawing call into a run of integers appended to commands_, scaling coordinates and
 * sizes by scale_ from setMapping, so the mapping must be set before the calls it should affect.
 * The pen, brush, font and text settings are read when each call runs, so later selections leave
 * written commands unchanged. clear empties both lists but keeps the mapping and selections.
 */
#include "web/PageSurface.h"

#include <algorithm>
#include <cmath>

#include "text/ShiftJis.h"

namespace morvant {
namespace {

// The largest pen and font cell in device pixels, as the window's surface holds them.
constexpr int kMaxCell = 4096;

// floor(v + 0.5) inside the int range, as the window's mapping rounds.
int roundToInt(double v) {
    const double r = std::floor(v + 0.5);
    // NaN (r != r) gives 0 and anything below the int range gives its minimum; for example, 2.5
    // rounds to 3 and -2.5 to -2.
    if (!(r > -2147483648.0)) return r != r ? 0 : -2147483647 - 1;
    if (r >= 2147483647.0) return 2147483647;
    return static_cast<int>(r);
}

// Only the low 24 bits are kept, so any high byte is dropped.
std::int32_t colourOf(Colour colour) { return static_cast<std::int32_t>(colour & 0xffffffu); }

}  // namespace

void PageSurface::clear() {
    commands_.clear();
    texts_.clear();
}

void PageSurface::setMapping(int windowW, int windowH, int viewportW, int viewportH) {
    // A size of zero or less keeps the previous scale; otherwise the smaller ratio wins, so window
    // 100x100 on viewport 200x150 gives 1.5.
    if (windowW <= 0 || windowH <= 0 || viewportW <= 0 || viewportH <= 0) return;
    scale_ = std::min(double(viewportW) / windowW, double(viewportH) / windowH);
}

int PageSurface::toDevice(int v) const { return roundToInt(v * scale_); }

// A positive pen never maps below 1, even when scaling rounds it to 0.
int PageSurface::penWidth() const { return pen_.width <= 0 ? 0 : std::clamp(toDevice(pen_.width), 1, kMaxCell); }

void PageSurface::line(Point from, Point to) {
    put({static_cast<std::int32_t>(PageOp::Line), toDevice(from.x), toDevice(from.y), toDevice(to.x), toDevice(to.y),
         colourOf(pen_.colour), penWidth(), static_cast<std::int32_t>(pen_.style)});
}

void PageSurface::setPixel(Point at, Colour colour) {
    put({static_cast<std::int32_t>(PageOp::Pixel), toDevice(at.x), toDevice(at.y), colourOf(colour)});
}

void PageSurface::rectangle(Point from, Point to) {
    const int ax = toDevice(from.x), ay = toDevice(from.y), bx = toDevice(to.x), by = toDevice(to.y);
    put({static_cast<std::int32_t>(PageOp::Rect), std::min(ax, bx), std::min(ay, by), std::max(ax, bx),
         std::max(ay, by), colourOf(brush_.colour), colourOf(pen_.colour), penWidth(),
         static_cast<std::int32_t>(pen_.style)});
}

void PageSurface::textOut(Point at, std::string_view sjis) {
    if (sjis.empty()) return;
    // A height of zero or less falls back to 16 before scaling.
    const int cell = std::clamp(toDevice(font_.height > 0 ? font_.height : 16), 1, kMaxCell);
    const int halfWidth = std::clamp(toDevice(font_.width), 0, kMaxCell);
    texts_.push_back(sjisToUtf8(sjis));
    // The text is stored first, so size() - 1 is its index; the angle's division truncates toward
    // zero, so 455 gives 45.
    put({static_cast<std::int32_t>(PageOp::Text), toDevice(at.x), toDevice(at.y), cell, halfWidth,
         font_.angle / 10, colourOf(textColour_), align_ == TextAlign::Baseline ? 1 : 0,
         static_cast<std::int32_t>(texts_.size() - 1)});
}

void PageSurface::selectClipRect(Point from, Point to) {
    put({static_cast<std::int32_t>(PageOp::Clip), std::min(from.x, to.x), std::min(from.y, to.y),
         std::max(from.x, to.x), std::max(from.y, to.y)});
}

}  // namespace morvant
