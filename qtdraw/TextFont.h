#pragma once
// The font text is drawn in: the program's Mincho face (or the nearest stand-in
// installed), at the Qt pixel size whose cell is nearest the requested one and
// stretched to the requested width of a half-width glyph.

#include <QFont>
#include <QtGlobal>

class QPaintDevice;

namespace morvant::qtdraw {

// Device cells are held within what a font engine can sensibly render; a cell
// larger than this only appears at magnifications that put the text far off
// any device.
inline constexpr int kMaxCell = 16384;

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

// The pixel size (Qt's em) whose cell, ascent plus descent, is nearest the
// requested height, the smaller on a tie; and the stretch that makes a
// half-width glyph as wide as requested. Each size measured is a font Qt
// loads: the drawing cache keeps what this returns.
FontEntry buildFont(const FontKey& key, const QPaintDevice* device);

}  // namespace morvant::qtdraw
