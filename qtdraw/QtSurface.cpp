#include "qtdraw/QtSurface.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "text/ShiftJis.h"

namespace morvant {
namespace {

// The program's face is the platform's "MSMINCHO"; these stand in for it, in
// order of likeness. When none is installed Qt picks any serif face.
const QStringList& minchoFaces() {
    static const QStringList faces = {QStringLiteral("IPAMincho"),         QStringLiteral("IPAexMincho"),
                                      QStringLiteral("Noto Serif CJK JP"), QStringLiteral("Source Han Serif JP"),
                                      QStringLiteral("TakaoMincho"),       QStringLiteral("TakaoExMincho"),
                                      QStringLiteral("IPAPMincho")};
    return faces;
}

// Device cells are held within what a font engine can sensibly render; a cell
// larger than this only appears at magnifications that put the text far off
// any device.
constexpr int kMaxCell = 16384;

// floor(v + 0.5), held inside the int range.
int roundToInt(double v) {
    double r = std::floor(v + 0.5);
    if (!(r > -2147483648.0)) return r != r ? 0 : -2147483647 - 1;
    if (r >= 2147483647.0) return 2147483647;
    return static_cast<int>(r);
}

// Rectangles and clips are held within +-2^23 device units, far beyond any
// device, which keeps Qt's rectangle arithmetic (right - left + 1) from
// overflowing and its rasterizer within its coordinate limit.
constexpr std::int64_t kFar = std::int64_t(1) << 23;
int held(std::int64_t v) { return static_cast<int>(std::clamp(v, -kFar, kFar)); }

// The pixels a line from a to b may touch with a pen `width` pixels wide (its
// caps included); null when that is beyond what a clip could hold anyway.
QRect reachOf(QPoint a, QPoint b, int width) {
    const std::int64_t margin = width;
    const std::int64_t left = std::int64_t(std::min(a.x(), b.x())) - margin;
    const std::int64_t right = std::int64_t(std::max(a.x(), b.x())) + margin;
    const std::int64_t top = std::int64_t(std::min(a.y(), b.y())) - margin;
    const std::int64_t bottom = std::int64_t(std::max(a.y(), b.y())) + margin;
    if (left < -kFar || top < -kFar || right > kFar || bottom > kFar) return {};
    return QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom)));
}

// Cuts the segment p..q to `r` (edges included); false when nothing of it is left.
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
    const QPointF start = p;
    p = start + QPointF(dx, dy) * t0;
    q = start + QPointF(dx, dy) * t1;
    return true;
}

QColor qColour(Colour c) { return QColor(QRgb(0xff000000u | (c & 0xffffffu))); }

Qt::PenStyle qtStyle(PenStyle style) {
    switch (style) {
        case PenStyle::Solid: return Qt::SolidLine;
        case PenStyle::Dash: return Qt::DashLine;
        case PenStyle::Dot: return Qt::DotLine;
        case PenStyle::DashDot: return Qt::DashDotLine;
    }
    return Qt::SolidLine;
}

// --- Process-wide caches ----------------------------------------------------
// A surface lives for one paint, so what it converts (pens, fonts, texts laid
// out into glyphs) is kept here for the next one. One thread draws; no locks.
// The caches are emptied when the application object goes, before Qt's font
// machinery that their fonts and glyph runs hang on.

struct PenKey {
    PenStyle style;
    int deviceWidth;  // 0 or 1: one device pixel, cosmetic
    Colour colour;
    bool operator==(const PenKey&) const = default;
};

struct FontKey {
    int cellHeight;  // device units
    int halfWidth;   // device units; 0 keeps the face's own proportions
    int dpi;
    bool operator==(const FontKey&) const = default;
};

struct FontEntry {
    FontKey key;
    QFont font;          // stretched to the requested width
    int ascent = 0;      // device units, baseline below the top of the cell
    QFont vectorFont;    // unstretched, for vector devices ...
    qreal widthScale = 1.0;  // ... which scale it along the text instead (SVG keeps no stretch)
};

// What Qt's raster engine draws for a text or a rectangle's outline, kept as
// rows of covered pixels relative to an origin, to be written straight into an
// image again: aliased drawing at whole-pixel positions covers the same pixels
// wherever it is put. A drawing that covers any pixel only in part is not
// kept (usable false) and goes on through the painter.
struct Stamp {
    bool usable = false;
    std::vector<PixelSpan> spans;
};

struct TextStamp {
    int angle;  // tenths of a degree
    int down;   // baseline below the anchor
    Stamp stamp;
};

struct TextEntry {
    QString text;
    std::vector<QGlyphRun> runs;  // raster devices only; positions relative to the baseline origin
    mutable std::vector<TextStamp> stamps;  // per angle and alignment drawn so far
};

struct OutlineKey {
    int width, height;  // of the rectangle, device pixels
    int penWidth;       // device pixels
    bool operator==(const OutlineKey&) const = default;
};

class DrawCache {
public:
    static DrawCache& instance();

    const QPen& pen(const PenKey& key);
    const FontEntry& font(const FontKey& key, const QPaintDevice* device);
    const TextEntry& text(std::string_view sjis, const FontEntry& font, const QPaintDevice* device, bool withRuns);
    void clear();

private:
    std::vector<std::pair<PenKey, QPen>> pens_;
    std::vector<std::unique_ptr<FontEntry>> fonts_;
    std::unordered_map<std::string, TextEntry> texts_;
    std::string key_;  // scratch, reused to look texts up without allocating

public:
    std::vector<std::pair<OutlineKey, Stamp>> outlines;  // solid outlines of rectangles
};

DrawCache& cacheObject() {
    static DrawCache cache;
    return cache;
}

bool clearsAtExit = false;

void clearDrawCacheAtExit() {
    cacheObject().clear();
    clearsAtExit = false;  // a later application object registers again
}

DrawCache& DrawCache::instance() {
    if (!clearsAtExit && QCoreApplication::instance() != nullptr) {
        qAddPostRoutine(clearDrawCacheAtExit);
        clearsAtExit = true;
    }
    return cacheObject();
}

void DrawCache::clear() {
    outlines.clear();
    pens_.clear();
    fonts_.clear();
    texts_.clear();
}

const QPen& DrawCache::pen(const PenKey& key) {
    for (const auto& [k, p] : pens_)
        if (k == key) return p;
    if (pens_.size() >= 256) pens_.clear();
    QPen pen;
    const QBrush colour(qColour(key.colour));
    if (key.deviceWidth <= 1) {
        // Square caps keep both end pixels of a cosmetic line. The platform
        // leaves the end out and the primitives set it themselves, so the pixels
        // come out the same; a flat cap would drop the start of a line drawn
        // leftwards or upwards instead.
        pen = QPen(colour, 0, qtStyle(key.style), Qt::SquareCap, Qt::MiterJoin);
        pen.setCosmetic(true);
    } else if (key.deviceWidth == 2) {
        // A round end of a two-pixel pen covers the same two-by-two pixels as a
        // square one, and Qt strokes square ends several times faster.
        pen = QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    } else {
        // The platform has no dashed pens wider than one device pixel: they draw solid.
        pen = QPen(colour, key.deviceWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    }
    pens_.emplace_back(key, pen);
    return pens_.back().second;
}

QFont minchoFont(int pixelSize, int stretch) {
    QFont font;
    font.setFamilies(minchoFaces());
    font.setStyleHint(QFont::Serif, QFont::NoAntialias);
    // Aliased glyphs keep the picture flat-coloured and put the ink on the pixels
    // the platform's bitmap text would use; vertical-only hinting keeps the
    // glyphs crisp with unrounded advances, so a string is as wide as its bytes
    // say, and the same on every desktop whatever its font settings.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setKerning(false);
    font.setWeight(QFont::Normal);
    font.setPixelSize(pixelSize);
    font.setStretch(stretch);
    return font;
}

int cellOf(int pixelSize, const QPaintDevice* device) {
    QFontMetrics metrics(minchoFont(pixelSize, 100), device);
    return metrics.ascent() + metrics.descent();
}

// The size in guess - 2 ... guess + 2 whose cell is nearest `wanted`, the
// smaller on a tie. A font's cell never shrinks as its size grows (it may
// stay the same over two sizes), so the search walks from the guess towards
// `wanted` and stops where the next size is no nearer: each size measured is
// a font Qt loads, and most searches need two or three of the five.
int nearestCellSize(int wanted, int guess, const QPaintDevice* device) {
    const int lowest = std::max(1, guess - 2), highest = guess + 2;
    int size = std::clamp(guess, lowest, highest);
    int cell = cellOf(size, device);
    const auto error = [wanted](int c) { return std::abs(c - wanted); };
    if (cell < wanted) {
        // Up while a larger size is strictly nearer ...
        const int start = size;
        while (size < highest) {
            const int above = cellOf(size + 1, device);
            if (error(above) >= error(cell)) break;
            ++size;
            cell = above;
        }
        if (size != start) return size;
        // ... else down over the sizes of the same cell, which are as near.
        while (size > lowest && cellOf(size - 1, device) == cell) --size;
        return size;
    }
    // Down while a smaller size is at least as near (the smaller wins a tie).
    while (size > lowest) {
        const int below = cellOf(size - 1, device);
        if (error(below) > error(cell)) break;
        --size;
        cell = below;
    }
    return size;
}

// The pixel size (Qt's em) whose cell, ascent plus descent, is nearest the
// requested height, the smaller on a tie; and the stretch that makes a
// half-width glyph as wide as requested.
FontEntry buildFont(const FontKey& key, const QPaintDevice* device) {
    const int wanted = key.cellHeight;
    // The cell grows in proportion to the pixel size: one measurement lands close.
    const double cellAtWanted = std::max(1, cellOf(wanted, device));
    const int guess = std::max(1, static_cast<int>(std::lround(wanted * (wanted / cellAtWanted))));
    const int bestSize = nearestCellSize(wanted, guess, device);
    FontEntry entry{key, minchoFont(bestSize, 100), 0, minchoFont(bestSize, 100), 1.0};
    if (key.halfWidth > 0) {
        const qreal natural = QFontMetricsF(entry.font, device).horizontalAdvance(QLatin1Char('0'));
        if (natural > 0) {
            entry.widthScale = key.halfWidth / natural;
            entry.font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * entry.widthScale)), 1, 4000));
        }
    }
    entry.ascent = QFontMetrics(entry.font, device).ascent();
    return entry;
}

const FontEntry& DrawCache::font(const FontKey& key, const QPaintDevice* device) {
    for (const auto& f : fonts_)
        if (f->key == key) return *f;
    if (fonts_.size() >= 64) fonts_.clear();  // texts keep their own glyphs: they stay valid
    fonts_.push_back(std::make_unique<FontEntry>(buildFont(key, device)));
    return *fonts_.back();
}

const TextEntry& DrawCache::text(std::string_view sjis, const FontEntry& font, const QPaintDevice* device,
                                 bool withRuns) {
    key_.assign(reinterpret_cast<const char*>(&font.key), sizeof font.key);
    key_.push_back(withRuns ? 'r' : 'v');
    key_.append(sjis);
    auto found = texts_.find(key_);
    if (found != texts_.end()) return found->second;
    if (texts_.size() >= 4096) texts_.clear();

    TextEntry entry;
    const std::string utf8 = sjisToUtf8(sjis);
    entry.text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    if (withRuns) {
        QTextLayout layout(entry.text, font.font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (line.isValid()) {
            const qreal baseline = line.y() + line.ascent();
            for (QGlyphRun& run : layout.glyphRuns()) {
                QList<QPointF> positions = run.positions();
                for (QPointF& p : positions) p.ry() -= baseline;
                run.setPositions(positions);
                entry.runs.push_back(run);
            }
        }
    }
    return texts_.emplace(key_, std::move(entry)).first->second;
}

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

namespace {

// Scratch images larger than this are not made: such drawings go through the painter.
constexpr qint64 kMaxStampArea = qint64(1) << 22;

// The pixels of `text` drawn with its baseline `down` below the anchor, turned
// by `angle` (a multiple of 90 degrees, which Qt turns exactly), relative to
// the anchor.
const Stamp& textStamp(const TextEntry& text, int angle, int down, QPainter::RenderHints hints) {
    for (const TextStamp& known : text.stamps)
        if (known.angle == angle && known.down == down) return known.stamp;
    // Where the glyphs should lie: their positions, with a pixel size of room
    // around; a drawing that reaches the edge all the same is tried again
    // with more room.
    QRectF box;
    for (const QGlyphRun& run : text.runs) {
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
            for (const QGlyphRun& run : text.runs) painter.drawGlyphRun(baseline, run);
        });
        if (!reachedEdge) break;
    }
    if (text.stamps.size() >= 8) text.stamps.clear();
    text.stamps.push_back({angle, down, std::move(stamp)});
    return text.stamps.back().stamp;
}

// The pixels of the outline of a rectangle of `key`'s size drawn with `pen`
// (black, the shape of the surface's pen), relative to its top-left pixel.
const Stamp& outlineStamp(const OutlineKey& key, const QPen& pen, QPainter::RenderHints hints) {
    DrawCache& cache = DrawCache::instance();
    for (const auto& [k, stamp] : cache.outlines)
        if (k == key) return stamp;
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
    if (cache.outlines.size() >= 64) cache.outlines.clear();
    cache.outlines.emplace_back(key, std::move(stamp));
    return cache.outlines.back().second;
}

}  // namespace

void QtSurface::fillDirect(const QRect& r, Colour colour) {
    const QRgb value = 0xff000000u | (colour & 0xffffffu);
    const int left = std::max(r.left(), boundsLeft_);
    const int right = std::min(r.right() + 1, boundsRight_);
    if (left >= right) return;
    for (int y = std::max(r.top(), boundsTop_); y < std::min(r.bottom() + 1, boundsBottom_); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(pixels_ + y * bytesPerLine_);
        std::fill(row + left, row + right, value);
    }
}

// Writes `stamp` at `origin` in `colour`, cut to the image and the clip.
void QtSurface::putStamp(const std::vector<PixelSpan>& spans, QPoint origin, Colour colour) {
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
            pixels_ = image->bits();
            bytesPerLine_ = image->bytesPerLine();
            imageWidth_ = image->width();
            imageHeight_ = image->height();
            boundsRight_ = imageWidth_;
            boundsBottom_ = imageHeight_;
        }
    }
    useDeviceTable();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    painter_.setBrush(Qt::NoBrush);
    painter_.setBackground(QBrush(Qt::white));
    painter_.setBackgroundMode(Qt::OpaqueMode);
}

QtSurface::~QtSurface() = default;

int QtSurface::toDeviceRounded(int v) const { return roundToInt(v * scale_); }

// The device table for the surface's scale: the last few scales are kept, so
// that the window's repaints and the renderer's passes fill it once.
void QtSurface::useDeviceTable() {
    struct Table {
        double scale = 0.0;
        int device[kTableSize];
    };
    static Table tables[4];
    static unsigned next = 0;
    for (const Table& t : tables) {
        if (t.scale == scale_) {
            std::copy(std::begin(t.device), std::end(t.device), deviceTable_);
            return;
        }
    }
    Table& t = tables[next];
    next = (next + 1) % std::size(tables);
    t.scale = 0.0;  // not valid while being filled
    for (unsigned i = 0; i < kTableSize; ++i) t.device[i] = computeDevice(kTableFirst + static_cast<int>(i));
    t.scale = scale_;
    std::copy(std::begin(t.device), std::end(t.device), deviceTable_);
}

void QtSurface::setMapping(int windowW, int windowH, int viewportW, int viewportH) {
    if (windowW <= 0 || windowH <= 0 || viewportW <= 0 || viewportH <= 0) return;
    scale_ = std::min(double(viewportW) / windowW, double(viewportH) / windowH);
    useDeviceTable();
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

// One pixel per step along the longer axis, both ends included, on the pixel
// nearest the exact line, halves going to the smaller coordinate, so that a line
// covers the same pixels whichever way round it is drawn. A `thick` line (a pen
// two pixels wide) also sets the pixel before each along the shorter axis and
// starts one step early, which is how Qt covers such a pen along the axes.
// Callers keep every pixel inside the image and the clip.
void QtSurface::plotSolidLine(QPoint a, QPoint b, bool thick, Colour colour) {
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

// Whether the pixels a line from a to b may touch with a pen `width` pixels
// wide all lie in the image and the clip.
bool QtSurface::reachInBounds(QPoint a, QPoint b, int width) const {
    const std::int64_t left = std::int64_t(std::min(a.x(), b.x())) - width;
    const std::int64_t right = std::int64_t(std::max(a.x(), b.x())) + width;
    const std::int64_t top = std::int64_t(std::min(a.y(), b.y())) - width;
    const std::int64_t bottom = std::int64_t(std::max(a.y(), b.y())) + width;
    if (left < -kFar || top < -kFar || right > kFar || bottom > kFar) return false;  // as reachOf
    return left >= boundsLeft_ && right < boundsRight_ && top >= boundsTop_ && bottom < boundsBottom_;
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
    if (pixels_ != nullptr && width <= 2 && solid) {
        if (reachInBounds(a, b, width)) {
            plotSolidLine(a, b, width == 2, pen_.colour);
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
        if (pixels_ != nullptr && (pen_.style == PenStyle::Solid || width >= 2)) {
            const QPen& shape = DrawCache::instance().pen(PenKey{pen_.style, width, 0});
            const Stamp& outline =
                outlineStamp(OutlineKey{inside.width(), inside.height(), width}, shape, painter_.renderHints());
            if (outline.usable) {
                fillDirect(inside, brush_.colour);
                putStamp(outline.spans, inside.topLeft(), pen_.colour);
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
    if (pixels_ != nullptr && font_.angle % 900 == 0) {
        // The pixels Qt drew for this text the first time, straight into the image.
        const Stamp& stamp = textStamp(text, rotated ? font_.angle : 0, down, painter_.renderHints());
        if (stamp.usable) {
            putStamp(stamp.spans, anchor, textColour_);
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
    if (pixels_ != nullptr) {
        boundsLeft_ = std::max(left, 0);
        boundsTop_ = std::max(top, 0);
        boundsRight_ = std::min(right, imageWidth_);
        boundsBottom_ = std::min(bottom, imageHeight_);
    }
}

}  // namespace morvant
