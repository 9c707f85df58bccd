#include "qtdraw/PixelStamps.h"

#include <QImage>
#include <QRectF>
#include <QTransform>
#include <cmath>

namespace morvant::qtdraw {
namespace {

// Scratch images larger than this are not made: such drawings go through the painter.
constexpr qint64 kMaxStampArea = qint64(1) << 22;

// Lets `draw` paint in opaque black on a transparent scratch image of `size`
// and keeps the pixels it covers, relative to `origin`. The painter has the
// render hints `hints`, as the surface's painter. Not usable when a pixel is
// covered only in part, or when the drawing reaches the scratch's edge (then
// `reachedEdge`: the size was guessed too small).
template <typename Draw>
Stamp makeStamp(QSize size, QPoint origin, QPainter::RenderHints hints, bool& reachedEdge, Draw draw) {
    Stamp stamp;
    QImage scratch(size, QImage::Format_ARGB32_Premultiplied);
    if (scratch.isNull()) return stamp;
    scratch.fill(Qt::transparent);
    {
        QPainter painter(&scratch);
        painter.setRenderHints(painter.renderHints(), false);
        painter.setRenderHints(hints, true);
        painter.setPen(QPen(Qt::black));
        painter.setBrush(Qt::NoBrush);
        draw(painter);
    }
    const QRgb ink = 0xff000000u;
    const int w = scratch.width();
    const int h = scratch.height();
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        for (int x = 0; x < w;) {
            if (row[x] == 0) {
                ++x;
                continue;
            }
            if (row[x] != ink) return stamp;
            reachedEdge = reachedEdge || y == 0 || y == h - 1 || x == 0;
            const int start = x;
            while (x < w && row[x] == ink) ++x;
            reachedEdge = reachedEdge || x == w;
            if (reachedEdge) return stamp;
            stamp.spans.push_back({y - origin.y(), start - origin.x(), x - origin.x()});
        }
    }
    stamp.usable = true;
    return stamp;
}

}  // namespace

Stamp textStampOf(const std::vector<QGlyphRun>& runs, int angle, int down, QPainter::RenderHints hints) {
    // Where the glyphs should lie: their positions, with a pixel size of room
    // around; a drawing that reaches the edge all the same is tried again
    // with more room.
    QRectF box;
    for (const QGlyphRun& run : runs) {
        const qreal em = std::max<qreal>(run.rawFont().pixelSize(), 1.0);
        for (const QPointF& p : run.positions()) box |= QRectF(p.x() - em, p.y() - 2 * em, 4 * em, 3 * em);
    }
    box.translate(0, down);
    if (angle != 0) {
        QTransform turn;
        turn.rotate(-angle / 10.0);
        box = turn.mapRect(box);
    }
    Stamp stamp;
    for (int margin = 4; box.isValid() && !stamp.usable; margin *= 4) {
        const qint64 width = qint64(std::ceil(box.width())) + 2 * margin + 2;
        const qint64 height = qint64(std::ceil(box.height())) + 2 * margin + 2;
        if (width * height > kMaxStampArea) break;
        const QPoint origin(margin - static_cast<int>(std::floor(box.left())),
                            margin - static_cast<int>(std::floor(box.top())));
        bool reachedEdge = false;
        stamp = makeStamp(QSize(int(width), int(height)), origin, hints, reachedEdge, [&](QPainter& painter) {
            // As textOut draws it through the painter.
            QPointF baseline(origin.x(), origin.y() + down);
            if (angle != 0) {
                QTransform t;
                t.translate(origin.x(), origin.y());
                t.rotate(-angle / 10.0);
                painter.setWorldTransform(t);
                baseline = QPointF(0, down);
            }
            for (const QGlyphRun& run : runs) painter.drawGlyphRun(baseline, run);
        });
        if (!reachedEdge) break;
    }
    return stamp;
}

Stamp outlineStampOf(const OutlineKey& key, const QPen& pen, QPainter::RenderHints hints) {
    Stamp stamp;
    const int margin = key.penWidth + 3;
    const qint64 width = qint64(key.width) + 2 * margin;
    const qint64 height = qint64(key.height) + 2 * margin;
    if (width * height <= kMaxStampArea) {
        const QPoint origin(margin, margin);
        bool reachedEdge = false;
        stamp = makeStamp(QSize(int(width), int(height)), origin, hints, reachedEdge, [&](QPainter& painter) {
            // As rectangle() draws it through the painter.
            painter.setPen(pen);
            const QRect inside(origin, QSize(key.width, key.height));
            const QPoint outline[4] = {inside.topLeft(), inside.topRight(), inside.bottomRight(), inside.bottomLeft()};
            painter.drawPolygon(outline, 4);
        });
    }
    return stamp;
}

}  // namespace morvant::qtdraw
