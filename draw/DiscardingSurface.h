#pragma once
// A surface that keeps what is selected on it and draws and records nothing:
// for a pass that is run only for the program state it leaves behind (the
// start-up drawing before the one a renderer writes), at a fraction of the
// cost of recording it.

#include "draw/Surface.h"

namespace morvant {

class DiscardingSurface : public Surface {
public:
    explicit DiscardingSurface(int dpi = 96) : dpi_(dpi) {}

    void setMapping(int, int, int, int) override {}
    int dpiX() const override { return dpi_; }
    int dpiY() const override { return dpi_; }
    Pen selectPen(const Pen& pen) override { return exchange(pen_, pen); }
    Brush selectBrush(const Brush& brush) override { return exchange(brush_, brush); }
    Font selectFont(const Font& font) override { return exchange(font_, font); }
    RasterOp rasterOp() const override { return rop_; }
    void setRasterOp(RasterOp rop) override { rop_ = rop; }
    void setTextColour(Colour) override {}
    void setTextAlign(TextAlign) override {}
    void setTransparentBackground() override {}
    void moveTo(Point) override {}
    void lineTo(Point) override {}
    void line(Point, Point) override {}
    void setPixel(Point, Colour) override {}
    void rectangle(Point, Point) override {}
    void textOut(Point, std::string_view) override {}
    void selectClipRect(Point, Point) override {}

    // True when the selected objects and raster operation are a fresh
    // surface's: every primitive has put back what it selected.
    bool balanced() const { return pen_ == Pen{} && brush_ == Brush{} && font_ == Font{} && rop_ == kCopyPen; }

private:
    template <typename T>
    static T exchange(T& held, const T& next) {
        T old = held;
        held = next;
        return old;
    }

    int dpi_;
    Pen pen_{};
    Brush brush_{};
    Font font_{};
    RasterOp rop_ = kCopyPen;
};

}  // namespace morvant
