#pragma once
// What the Qt surfaces convert, kept for the next paint: a surface lives for one
// paint, so its pens, fonts, texts laid out into glyphs and the pixels of its
// texts and outlines are kept here, process-wide. One thread draws; no locks.
// The cache is emptied when the application object goes, before Qt's font
// machinery that its fonts and glyph runs hang on.

#include <QColor>
#include <QGlyphRun>
#include <QPainter>
#include <QPen>
#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "draw/Surface.h"
#include "qtdraw/PixelStamps.h"
#include "qtdraw/TextFont.h"

class QPaintDevice;

namespace morvant::qtdraw {

inline QColor qColour(Colour c) { return QColor(QRgb(0xff000000u | (c & 0xffffffu))); }

struct PenKey {
    PenStyle style;
    int deviceWidth;  // 0 or 1: one device pixel, cosmetic
    Colour colour;
    bool operator==(const PenKey&) const = default;
};

struct TextEntry {
    QString text;
    std::vector<QGlyphRun> runs;  // raster devices only; positions relative to the baseline origin
    mutable std::vector<TextStamp> stamps;  // per angle and alignment drawn so far
};

class DrawCache {
public:
    static DrawCache& instance();

    const QPen& pen(const PenKey& key);
    const FontEntry& font(const FontKey& key, const QPaintDevice* device);
    const TextEntry& text(std::string_view sjis, const FontEntry& font, const QPaintDevice* device, bool withRuns);
    // The pixels of `text` (laid out with its runs) as textStampOf makes them.
    const Stamp& textStamp(const TextEntry& text, int angle, int down, QPainter::RenderHints hints);
    // The pixels of a solid outline of `key`'s size, as outlineStampOf makes them.
    const Stamp& outlineStamp(const OutlineKey& key, const QPen& pen, QPainter::RenderHints hints);
    void clear();

private:
    std::vector<std::pair<PenKey, QPen>> pens_;
    std::vector<std::unique_ptr<FontEntry>> fonts_;
    std::unordered_map<std::string, TextEntry> texts_;
    std::string key_;  // scratch, reused to look texts up without allocating
    std::vector<std::pair<OutlineKey, Stamp>> outlines_;  // solid outlines of rectangles
};

}  // namespace morvant::qtdraw
