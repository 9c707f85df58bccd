#include "qtdraw/TextFont.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace morvant::qtdraw {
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

}  // namespace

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

}  // namespace morvant::qtdraw
