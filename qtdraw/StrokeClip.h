#pragma once
// Device coordinates held in range, the pixels a stroke may reach, and strokes
// cut to a clip by hand for the SVG generator, which writes no clip.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <algorithm>
#include <cstdint>

namespace morvant::qtdraw {

// Rectangles and clips are held within +-2^23 device units, far beyond any
// device, which keeps Qt's rectangle arithmetic (right - left + 1) from
// overflowing and its rasterizer within its coordinate limit.
inline constexpr std::int64_t kFar = std::int64_t(1) << 23;
inline int held(std::int64_t v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); }

// The pixels a line from a to b may touch with a pen `width` pixels wide (its
// caps included); null when that is beyond what a clip could hold anyway.
QRect reachOf(QPoint a, QPoint b, int width);

// Cuts the segment p..q to `r` (edges included); false when nothing of it is left.
bool cutToRect(QPointF& p, QPointF& q, const QRectF& r);

}  // namespace morvant::qtdraw
