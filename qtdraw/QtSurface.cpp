#include "qtdraw/QtSurface.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <algorithm>

#include "qtdraw/DrawCache.h"
#include "qtdraw/StrokeClip.h"
#include "qtdraw/TextFont.h"

namespace morvant {

// The jobs the surface hands down, each in a file of its own.
using qtdraw::cutToRect;
using qtdraw::DrawCache;
using qtdraw::FontEntry;
using qtdraw::FontKey;
using qtdraw::held;
using qtdraw::kMaxCell;
using qtdraw::OutlineKey;
using qtdraw::PenKey;
using qtdraw::qColour;
using qtdraw::reachOf;
using qtdraw::Stamp;
using qtdraw::TextEntry;

QFont textCellFont(int cellHeight, int halfWidth, const QPaintDevice* device) {
    const int dpi = device != nullptr ? device->logicalDpiY() : 96;
    return DrawCache::instance()
        .font(FontKey{std::clamp(cellHeight, 1, kMaxCell), std::clamp(halfWidth, 0, kMaxCell), dpi}, device)
        .font;
}

QtSurface::QtSurface(QPainter& painter) : painter_(painter), base_(painter.worldTransform()) {
    if (const QPaintDevice* device = painter_.device()) {
        dpiX_ = device->logicalDpiX();
        dpiY_ = device->logicalDpiY();
    }
    const QPaintEngine* engine = painter_.paintEngine();
    raster_ = engine != nullptr && engine->type() == QPaintEngine::Raster;
    cutsToClip_ = engine != nullptr && engine->type() == QPaintEngine::SVG;
    QPaintDevice* device = painter_.device();
    if (raster_ && device != nullptr && device->devType() == QInternal::Image) {
        QImage* image = static_cast<QImage*>(device);
        const QImage::Format format = image->format();
        const bool plain = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                           format == QImage::Format_ARGB32_Premultiplied;
        // Only where a pixel of ours is a pixel of the image and nothing else
        // limits the painter; and never on shared data, which bits() would copy
        // away from under the painter.
        if (plain && image->devicePixelRatio() == 1.0 && base_.type() == QTransform::TxNone &&
            !painter_.hasClipping() && image->isDetached()) {
            pixels_.attach(*image);
        }
    }
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    painter_.setBrush(Qt::NoBrush);
    painter_.setBackground(QBrush(Qt::white));
    painter_.setBackgroundMode(Qt::OpaqueMode);
}

QtSurface::~QtSurface() = default;

void QtSurface::setMapping(int windowW, int windowH, int viewportW, int viewportH) {
    if (windowW <= 0 || windowH <= 0 || viewportW <= 0 || viewportH <= 0) return;
    mapping_.setScale(std::min(double(viewportW) / windowW, double(viewportH) / windowH));
}

Pen QtSurface::selectPen(const Pen& pen) {
    Pen old = pen_;
    pen_ = pen;
    return old;
}

Brush QtSurface::selectBrush(const Brush& brush) {
    Brush old = brush_;
    brush_ = brush;
    return old;
}

Font QtSurface::selectFont(const Font& font) {
    Font old = font_;
    font_ = font;
    return old;
}

void QtSurface::setTransparentBackground() { painter_.setBackgroundMode(Qt::TransparentMode); }

int QtSurface::devicePenWidth() const {
    return pen_.width <= 0 ? 0 : std::clamp(toDevice(pen_.width), 1, kMaxCell);
}

void QtSurface::applyFill(Colour colour) {
    if (painterPen_ == PainterPen::Fill && painterFillColour_ == colour) return;
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(qColour(colour));
    painterPen_ = PainterPen::Fill;
    painterFillColour_ = colour;
}

void QtSurface::applyPen(const Pen& pen) {
    if (painterPen_ == PainterPen::Line && painterLinePen_ == pen) return;
    if (painterPen_ == PainterPen::Fill) painter_.setBrush(Qt::NoBrush);
    const int width = pen.width <= 0 ? 0 : std::clamp(toDevice(pen.width), 1, kMaxCell);
    painter_.setPen(DrawCache::instance().pen(PenKey{pen.style, width, pen.colour & 0xffffffu}));
    painterPen_ = PainterPen::Line;
    painterLinePen_ = pen;
}

void QtSurface::applyTextPen() {
    if (painterPen_ == PainterPen::Text && painterTextColour_ == textColour_) return;
    if (painterPen_ == PainterPen::Fill) painter_.setBrush(Qt::NoBrush);
    painter_.setPen(QPen(qColour(textColour_)));
    painterPen_ = PainterPen::Text;
    painterTextColour_ = textColour_;
}

// The drawing code selects a plot area's clip and lifts it again around every
// curve point, and the two panels of a graph take turns. Changing the painter's
// clip costs more than the line drawn under it, so the painter only hears of
// the selected clip when something drawn would reach outside it; drawing that
// stays inside comes out the same with any clip that holds it, or none.
// `reach`: every device pixel the drawing may touch, or a null rectangle when
// that is not known.
void QtSurface::clipFor(const QRect& reach) {
    if (!clipSelected_) return;
    if (!reach.isNull() && clip_.contains(reach)) {
        if (!painterClipped_ || painterClip_.contains(reach)) return;
        painter_.setClipping(false);
        painterClipped_ = false;
        return;
    }
    if (painterClipped_ && painterClip_ == clip_) return;
    painter_.setClipRect(clip_, Qt::ReplaceClip);
    painterClip_ = clip_;
    painterClipped_ = true;
}

void QtSurface::paintPixel(QPoint at, Colour colour) {
    clipFor(QRect(at, at));
    if (raster_) {
        painter_.fillRect(QRect(at, QSize(1, 1)), qColour(colour));
        return;
    }
    // Vector output: the painter keeps the pixel's colour as its fill, so that a
    // run of dots (a dotted grid line) is written as one group of squares.
    if (coveredValid_ && coveredAt_ == at && coveredColour_ == colour) return;
    if (cutsToClip_ && clipSelected_ && !clip_.contains(at)) return;
    coveredValid_ = true;
    coveredAt_ = at;
    coveredColour_ = colour;
    applyFill(colour);
    painter_.drawRect(QRect(at, QSize(1, 1)));
}

void QtSurface::strokeLine(Point from, Point to) {
    const QPoint a = toDevice(from);
    const QPoint b = toDevice(to);
    const int width = devicePenWidth();
    if (a == b && width <= 1) {
        putPixel(a, pen_.colour);  // whatever the style: every pattern starts with a pixel set
        return;
    }
    // The curves and solid grid lines of the screen: written straight into the
    // image when they lie wholly inside it and the clip (a pen of two pixels is
    // solid whatever its style).
    const bool solid = width >= 2 || pen_.style == PenStyle::Solid;
    if (pixels_.attached() && width <= 2 && solid) {
        if (pixels_.reachInBounds(a, b, width)) {
            pixels_.plotSolidLine(a, b, width == 2, pen_.colour);
            return;
        }
    }
    strokeDevice(a, b, width);
    if (!raster_) {
        // A solid stroke ends on its last pixel; a pattern may end in a gap.
        coveredValid_ = solid;
        coveredAt_ = b;
        coveredColour_ = pen_.colour;
    }
}

// A line in device units through the painter. On a vector device a stroke of
// odd width runs through the middle of its pixels, half a unit off the whole
// coordinates, as Qt's aliased raster drawing places it; where the device keeps
// no clip the line is cut to it here, less the reach of its caps.
void QtSurface::strokeDevice(QPoint a, QPoint b, int width) {
    applyPen(pen_);
    if (raster_) {
        clipFor(reachOf(a, b, width));
        // Qt draws nothing for a zero-length line with a wide round-capped pen;
        // the platform draws its round cap, a dot of the pen's width, and the
        // printed dotted grids are made of such dots.
        if (a == b)
            painter_.drawPoint(a);
        else
            painter_.drawLine(a, b);
        return;
    }
    const qreal shift = width >= 2 && width % 2 == 0 ? 0.0 : 0.5;
    QPointF from = QPointF(a) + QPointF(shift, shift);
    QPointF to = QPointF(b) + QPointF(shift, shift);
    if (cutsToClip_ && clipSelected_) {
        const qreal cap = std::max(width, 1) / 2.0;
        const QRectF inside = QRectF(clip_).adjusted(cap, cap, -cap, -cap);
        if (a == b ? !clip_.contains(a) : !cutToRect(from, to, inside)) return;
    } else {
        clipFor(reachOf(a, b, width));
    }
    if (from == to)
        painter_.drawPoint(from);
    else
        painter_.drawLine(from, to);
}

void QtSurface::lineTo(Point to) {
    strokeLine(position_, to);
    position_ = to;
}

void QtSurface::line(Point from, Point to) { strokeLine(from, to); }

void QtSurface::setPixel(Point at, Colour colour) { putPixel(toDevice(at), colour); }

void QtSurface::rectangle(Point from, Point to) {
    QPoint a = toDevice(from);
    QPoint b = toDevice(to);
    const int left = held(std::min(a.x(), b.x()));
    const int right = held(std::max(a.x(), b.x()));
    const int top = held(std::min(a.y(), b.y()));
    const int bottom = held(std::max(a.y(), b.y()));
    coveredValid_ = false;
    if (right == left || bottom == top) return;
    const QRect inside(QPoint(left, top), QPoint(right - 1, bottom - 1));  // right and bottom exclusive
    const int width = devicePenWidth();
    if (raster_) {
        // A solid outline (the program's filled boxes): straight into the image.
        if (pixels_.attached() && (pen_.style == PenStyle::Solid || width >= 2)) {
            DrawCache& cache = DrawCache::instance();
            const QPen& shape = cache.pen(PenKey{pen_.style, width, 0});
            const Stamp& outline =
                cache.outlineStamp(OutlineKey{inside.width(), inside.height(), width}, shape, painter_.renderHints());
            if (outline.usable) {
                pixels_.fill(inside, brush_.colour);
                pixels_.putStamp(outline.spans, inside.topLeft(), pen_.colour);
                return;
            }
        }
        clipFor(reachOf(inside.topLeft(), inside.bottomRight(), width));
        painter_.fillRect(inside, qColour(brush_.colour));
        // The outline runs through the outermost pixels inside the rectangle; a
        // closed polygon also draws a rectangle one pixel thin.
        applyPen(pen_);
        const QPoint outline[4] = {inside.topLeft(), inside.topRight(), inside.bottomRight(), inside.bottomLeft()};
        painter_.drawPolygon(outline, 4);
        return;
    }
    // Vector devices: the sides as four capped strokes, which cover the corner
    // pixels whole where a renderer's joins of a polygon may not.
    if (cutsToClip_ && clipSelected_) {
        painter_.fillRect(inside.intersected(clip_), qColour(brush_.colour));
    } else {
        clipFor(reachOf(inside.topLeft(), inside.bottomRight(), width));
        painter_.fillRect(inside, qColour(brush_.colour));
    }
    strokeDevice(inside.topLeft(), inside.topRight(), width);
    strokeDevice(inside.topRight(), inside.bottomRight(), width);
    strokeDevice(inside.bottomRight(), inside.bottomLeft(), width);
    strokeDevice(inside.bottomLeft(), inside.topLeft(), width);
}

void QtSurface::textOut(Point at, std::string_view sjis) {
    if (sjis.empty()) return;
    coveredValid_ = false;
    const int cell = std::clamp(toDevice(font_.height > 0 ? font_.height : 16), 1, kMaxCell);
    const int halfWidth = std::clamp(toDevice(font_.width), 0, kMaxCell);
    DrawCache& cache = DrawCache::instance();
    const FontEntry& font = cache.font(FontKey{cell, halfWidth, dpiY_}, painter_.device());
    const TextEntry& text = cache.text(sjis, font, painter_.device(), raster_);
    const QPoint anchor = toDevice(at);
    const int down = align_ == TextAlign::TopLeft ? font.ascent : 0;  // anchor to baseline, along the glyphs' down
    const bool rotated = font_.angle % 3600 != 0;
    if (pixels_.attached() && font_.angle % 900 == 0) {
        // The pixels Qt drew for this text the first time, straight into the image.
        const Stamp& stamp = cache.textStamp(text, rotated ? font_.angle : 0, down, painter_.renderHints());
        if (stamp.usable) {
            pixels_.putStamp(stamp.spans, anchor, textColour_);
            return;
        }
    }
    clipFor(QRect());
    applyTextPen();

    if (raster_) {
        QPointF baseline(anchor.x(), anchor.y() + down);
        if (rotated) {
            QTransform t = base_;
            t.translate(anchor.x(), anchor.y());
            t.rotate(-font_.angle / 10.0);  // counter-clockwise, reading upwards for 900
            painter_.setWorldTransform(t);
            baseline = QPointF(0, down);
        }
        for (const QGlyphRun& run : text.runs) painter_.drawGlyphRun(baseline, run);
        if (rotated) painter_.setWorldTransform(base_);
        return;
    }
    QTransform t = base_;
    t.translate(anchor.x(), anchor.y());
    t.rotate(-font_.angle / 10.0);
    t.scale(font.widthScale, 1.0);
    painter_.setWorldTransform(t);
    painter_.setFont(font.vectorFont);
    painter_.drawText(QPointF(0, down), text.text);
    painter_.setWorldTransform(base_);
}

void QtSurface::selectClipRect(Point from, Point to) {
    const int left = held(std::min(from.x, to.x));
    const int right = held(std::max(from.x, to.x));
    const int top = held(std::min(from.y, to.y));
    const int bottom = held(std::max(from.y, to.y));
    const QRect clip(left, top, right - left, bottom - top);
    coveredValid_ = false;
    if (clipSelected_ && clip == clip_) return;
    clip_ = clip;
    clipSelected_ = true;
    if (pixels_.attached()) pixels_.clipTo(left, top, right, bottom);
}

}  // namespace morvant
