/*
 * Works out the device pixels a stroke can touch and cuts a segment to a rectangle, so that
 * strokes can be clipped by hand on a device that writes no clip. Both work in plain device
 * coordinates and share no state.
 */
#include "qtdraw/StrokeClip.h"

namespace morvant::qtdraw {

QRect reachOf(QPoint a, QPoint b, int width) {
    // The margin is the pen width on every side, summed in 64 bits so that no int overflows. For
    // example, a=(10,5), b=(2,20) and width 3 give left -1, right 13, top 2 and bottom 23.
    const std::int64_t margin = width;
    const std::int64_t left = std::int64_t(std::min(a.x(), b.x())) - margin;
    const std::int64_t right = std::int64_t(std::max(a.x(), b.x())) + margin;
    const std::int64_t top = std::int64_t(std::min(a.y(), b.y())) - margin;
    const std::int64_t bottom = std::int64_t(std::max(a.y(), b.y())) + margin;
    if (left < -kFar || top < -kFar || right > kFar || bottom > kFar) return {};
    return QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom)));
}

// Clips the segment in its parametric form: t runs from 0 at p to 1 at q, and each edge raises t0
// or lowers t1. The rectangle's edges count as inside, so a zero-width rectangle still passes.
bool cutToRect(QPointF& p, QPointF& q, const QRectF& r) {
    if (r.width() < 0 || r.height() < 0) return false;
    const qreal dx = q.x() - p.x();
    const qreal dy = q.y() - p.y();
    qreal t0 = 0.0;
    qreal t1 = 1.0;
    // Each edge: the segment enters (denominator < 0) or leaves (> 0) its side.
    const qreal edges[4][2] = {{-dx, p.x() - r.left()},
                               {dx, r.right() - p.x()},
                               {-dy, p.y() - r.top()},
                               {dy, r.bottom() - p.y()}};
    for (const auto& [denominator, distance] : edges) {
        // A segment parallel to this edge is either wholly outside it or never crosses it.
        if (denominator == 0) {
            if (distance < 0) return false;
            continue;
        }
        const qreal t = distance / denominator;
        if (denominator < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // The start is copied because p is overwritten before q is computed from it. For example,
    // p=(0,0), q=(10,0) and the rectangle's x from 2 to 5 give t0=0.2 and t1=0.5, so the segment
    // becomes (2,0)..(5,0).
    const QPointF start = p;
    p = start + QPointF(dx, dy) * t0;
    q = start + QPointF(dx, dy) * t1;
    return true;
}

}  // namespace morvant::qtdraw
