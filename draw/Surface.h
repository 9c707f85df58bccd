#pragma once
// The drawing surface: the small set of device operations the primitives need,
// shaped like the platform's device context (select a pen, brush or font, draw,
// put the old one back). Backends: QtSurface in qtdraw/ (window, PNG, SVG, PDF, printer) and
// RecordingSurface (the draw list used by tests and `morvant-render --format drawlist`).

#include <cstdint>
#include <string_view>

namespace morvant {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

using Colour = std::uint32_t;  // 0xRRGGBB

enum class PenStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3 };
enum class TextAlign { TopLeft = 0, Baseline = 24 };

// Raster operations by their platform numbers; copy-pen is the only one the
// program draws with, the others are what a surface may hold before a primitive.
enum class RasterOp : int { CopyPen = 13 };
inline constexpr RasterOp kCopyPen = RasterOp::CopyPen;

// A pen as the program creates it: width 0 is one device pixel whatever the
// mapping, width w is w logical units (scaled by the mapping).
struct Pen {
    PenStyle style = PenStyle::Solid;
    int width = 0;
    Colour colour = 0;
    bool operator==(const Pen&) const = default;
};

struct Brush {
    Colour colour = 0xffffff;
    bool operator==(const Brush&) const = default;
};

// Font cell as requested: height and average width of a half-width character in
// logical units, angle in tenths of a degree (0 or 900). The face is always the
// program's Mincho face.
struct Font {
    int height = 16;
    int width = 8;
    int angle = 0;
    bool operator==(const Font&) const = default;
};

class Surface {
public:
    virtual ~Surface() = default;

    // Isotropic mapping: window extent (logical) onto viewport extent (device).
    // One scale factor, the smaller of the two ratios.
    virtual void setMapping(int windowW, int windowH, int viewportW, int viewportH) = 0;
    // Pixels per logical inch of the device.
    virtual int dpiX() const = 0;
    virtual int dpiY() const = 0;

    // Object selection: each returns what was selected before.
    virtual Pen selectPen(const Pen& pen) = 0;
    virtual Brush selectBrush(const Brush& brush) = 0;
    virtual Font selectFont(const Font& font) = 0;
    virtual RasterOp rasterOp() const = 0;
    virtual void setRasterOp(RasterOp rop) = 0;
    virtual void setTextColour(Colour colour) = 0;
    virtual void setTextAlign(TextAlign align) = 0;
    virtual void setTransparentBackground() = 0;

    // Drawing, all in logical units of the current mapping. Lines use the
    // selected pen and, as on the platform, leave out their end point.
    virtual void moveTo(Point at) = 0;
    // A line from the current position, which then moves to `to`.
    virtual void lineTo(Point to) = 0;
    // A two-point polyline; the current position is neither used nor moved.
    virtual void line(Point from, Point to) = 0;
    virtual void setPixel(Point at, Colour colour) = 0;
    // Outlined with the selected pen, filled with the selected brush; `to` exclusive.
    virtual void rectangle(Point from, Point to) = 0;
    // Shift-JIS bytes in the selected font, text colour and alignment.
    virtual void textOut(Point at, std::string_view sjis) = 0;
    // Clip rectangle in device units, `to` exclusive; replaces any earlier one.
    virtual void selectClipRect(Point from, Point to) = 0;
};

}  // namespace morvant
