#include "qtdraw/DrawCache.h"

#include <QCoreApplication>
#include <QList>
#include <QPointF>
#include <QTextLayout>
#include <QTextOption>

#include "text/ShiftJis.h"

namespace morvant::qtdraw {
namespace {

Qt::PenStyle qtStyle(PenStyle style) {
    switch (style) {
        case PenStyle::Solid: return Qt::SolidLine;
        case PenStyle::Dash: return Qt::DashLine;
        case PenStyle::Dot: return Qt::DotLine;
        case PenStyle::DashDot: return Qt::DashDotLine;
    }
    return Qt::SolidLine;
}

DrawCache& cacheObject() {
    static DrawCache cache;
    return cache;
}

bool clearsAtExit = false;

void clearDrawCacheAtExit() {
    cacheObject().clear();
    clearsAtExit = false;  // a later application object registers again
}

}  // namespace

DrawCache& DrawCache::instance() {
    if (!clearsAtExit && QCoreApplication::instance() != nullptr) {
        qAddPostRoutine(clearDrawCacheAtExit);
        clearsAtExit = true;
    }
    return cacheObject();
}

void DrawCache::clear() {
    outlines_.clear();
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

const Stamp& DrawCache::textStamp(const TextEntry& text, int angle, int down, QPainter::RenderHints hints) {
    for (const TextStamp& known : text.stamps)
        if (known.angle == angle && known.down == down) return known.stamp;
    Stamp stamp = textStampOf(text.runs, angle, down, hints);
    if (text.stamps.size() >= 8) text.stamps.clear();
    text.stamps.push_back({angle, down, std::move(stamp)});
    return text.stamps.back().stamp;
}

const Stamp& DrawCache::outlineStamp(const OutlineKey& key, const QPen& pen, QPainter::RenderHints hints) {
    for (const auto& [k, stamp] : outlines_)
        if (k == key) return stamp;
    Stamp stamp = outlineStampOf(key, pen, hints);
    if (outlines_.size() >= 64) outlines_.clear();
    outlines_.emplace_back(key, std::move(stamp));
    return outlines_.back().second;
}

}  // namespace morvant::qtdraw
