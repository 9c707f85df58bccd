#pragma once
// The drawing surface on a QPainter: the window's picture, PNG and SVG files,
// PDF files and printers. The painter must already be active on its device.
//
// Every logical point is mapped to a whole device pixel here, by one uniform
// scale rounded to the nearest pixel as the platform's mapping does, and drawn
// with the painter's own transform left alone. So the end pixel a primitive sets
// always lands on the end of its line, whatever the magnification; with Qt's
// transform doing the scaling, a line end and a pixel at the same point can
// round to different pixels. A pen of width w is round(w x scale) pixels wide,
// at least one; pens wider than one pixel are solid with round ends, as the
// platform's are.
//
// Devices:
// - a plain 32-bit QImage (the window's picture, PNG): dots, end pixels and
//   solid lines up to two pixels wide are written straight into the pixels,
//   everything else goes through the painter; no antialiasing, text included,
//   so the picture keeps the program's few flat colours;
// - vector devices (SVG, PDF, printers): strokes run through the middle of
//   their pixels, where raster drawing puts them, and text stays text. The SVG
//   generator writes no clip, so the clip is cut into strokes and fills here
//   (text is not clipped there).
//
// The jobs it hands down lie beside it: the device mapping (DeviceMapping.h),
// pixel writing (PixelWriter.h), the pixels of what Qt drew once (PixelStamps.h),
// the font and its fitting (TextFont.h), the process-wide cache of pens, fonts
// and laid-out texts (DrawCache.h), and strokes cut to the clip (StrokeClip.h).
//
// A new surface starts like a fresh device context: black cosmetic pen, white
// brush, black text, top-left alignment, copy-pen, no clip, and an opaque
// white background (so the gaps of dotted lines drawn before the first text
// are painted white, as on the platform).

#include <QFont>
#include <QPainter>
#include <QTransform>

#include "draw/Surface.h"
#include "qtdraw/DeviceMapping.h"
#include "qtdraw/PixelWriter.h"

class QPaintDevice;

namespace morvant {

// The font that text is drawn in for a cell of `cellHeight` device units
// (ascent plus descent, the nearest Qt's whole pixel sizes allow) whose
// half-width glyphs are `halfWidth` units wide (0: the face's own width).
QFont textCellFont(int cellHeight, int halfWidth, const QPaintDevice* device);

class QtSurface final : public Surface {
public:
    explicit QtSurface(QPainter& painter);
    ~QtSurface() override;
    QtSurface(const QtSurface&) = delete;
    QtSurface& operator=(const QtSurface&) = delete;

    // Extents of zero or below leave the mapping as it was, as the platform
    // refuses them; without any mapping one logical unit is one device unit.
    void setMapping(int windowW, int windowH, int viewportW, int viewportH) override;
    int dpiX() const override { return dpiX_; }
    int dpiY() const override { return dpiY_; }

    Pen selectPen(const Pen& pen) override;
    Brush selectBrush(const Brush& brush) override;
    Font selectFont(const Font& font) override;
    RasterOp rasterOp() const override { return rop_; }
    // Stored only: copy-pen is the only operation the program uses, and Qt's
    // default composition of opaque colours is exactly that.
    void setRasterOp(RasterOp rop) override { rop_ = rop; }
    void setTextColour(Colour colour) override { textColour_ = colour; }
    void setTextAlign(TextAlign align) override { align_ = align; }
    void setTransparentBackground() override;

    void moveTo(Point at) override { position_ = at; }
    void lineTo(Point to) override;
    void line(Point from, Point to) override;
    void setPixel(Point at, Colour colour) override;
    void rectangle(Point from, Point to) override;
    void textOut(Point at, std::string_view sjis) override;
    void selectClipRect(Point from, Point to) override;

    // The logical-to-device scale in use (1 until a valid setMapping).
    double scale() const { return mapping_.scale(); }
    // A logical point or length in device units: the nearest pixel of v x scale,
    // halves upwards as the platform rounds, held inside the int range.
    QPoint toDevice(Point p) const { return {toDevice(p.x), toDevice(p.y)}; }
    int toDevice(int v) const { return mapping_.toDevice(v); }

private:
    enum class PainterPen { Unknown, Line, Text, Fill };

    void strokeLine(Point from, Point to);
    void strokeDevice(QPoint a, QPoint b, int width);
    // A dot, end pixel or pixel of a thin line: into the image's memory when
    // the surface has it and the pixel lies in the image and the clip.
    void putPixel(QPoint at, Colour colour) {
        if (!pixels_.attached()) {
            paintPixel(at, colour);
        } else if (pixels_.inBounds(at)) {
            pixels_.put(at, colour);
        }
    }
    void paintPixel(QPoint at, Colour colour);
    void applyPen(const Pen& pen);
    void applyFill(Colour colour);
    void applyTextPen();
    void clipFor(const QRect& reach);
    int devicePenWidth() const;

    QPainter& painter_;
    QTransform base_;       // the painter's transform at construction: "device" space
    bool raster_ = false;   // painting into pixels (cached glyph runs) or vectors (plain text)
    bool cutsToClip_ = false;  // the device ignores clips (SVG): strokes and fills are cut here
    int dpiX_ = 96;
    int dpiY_ = 96;
    qtdraw::DeviceMapping mapping_;

    Pen pen_{};
    Brush brush_{};
    Font font_{};
    RasterOp rop_ = kCopyPen;
    Colour textColour_ = 0;
    TextAlign align_ = TextAlign::TopLeft;
    Point position_{};

    // What the painter holds now, so that selecting an object and putting it
    // back costs nothing until something is drawn with it.
    PainterPen painterPen_ = PainterPen::Unknown;
    Pen painterLinePen_{};
    Colour painterTextColour_ = 0;
    Colour painterFillColour_ = 0;
    QRect clip_;           // selected clip, device units; null before the first
    QRect painterClip_;    // the clip the painter holds
    bool clipSelected_ = false;
    bool painterClipped_ = false;

    // Vector output: the pixel that the last stroke or dot already covers in
    // its colour, so that the end pixel the primitives add is not written again.
    bool coveredValid_ = false;
    QPoint coveredAt_;
    Colour coveredColour_ = 0;

    // Pixels of a plain 32-bit image, written directly for dots, end pixels and
    // thin solid lines; not attached when the painter draws everything.
    qtdraw::PixelWriter pixels_;
};

}  // namespace morvant
