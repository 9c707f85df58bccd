#pragma once
// A surface for the fuzz targets that draws nothing: it counts what is drawn
// and checks that every pen, brush and font selected is put back.

#include "FuzzCheck.h"
#include "draw/Surface.h"

namespace morvant::fuzz {

class CountingSurface final : public Surface {
public:
    long lines = 0;
    long pixels = 0;
    long rectangles = 0;
    long texts = 0;

    long drawn() const { return lines + pixels + rectangles + texts; }
    // True when the selected objects and raster operation are the initial ones.
    bool balanced() const {
        return pen_ == Pen{} && brush_ == Brush{} && font_ == Font{} && rop_ == kCopyPen;
    }

    void setMapping(int, int, int, int) override {}
    int dpiX() const override { return 96; }
    int dpiY() const override { return 96; }
    Pen selectPen(const Pen& pen) override { return exchange(pen_, pen); }
    Brush selectBrush(const Brush& brush) override { return exchange(brush_, brush); }
    Font selectFont(const Font& font) override { return exchange(font_, font); }
    int rasterOp() const override { return rop_; }
    void setRasterOp(int rop) override { rop_ = rop; }
    void setTextColour(Colour) override {}
    void setTextAlign(TextAlign) override {}
    void setTransparentBackground() override {}
    void moveTo(Point) override {}
    void lineTo(Point) override { ++lines; }
    void line(Point, Point) override { ++lines; }
    void setPixel(Point, Colour) override { ++pixels; }
    void rectangle(Point, Point) override { ++rectangles; }
    void textOut(Point, std::string_view sjis) override {
        FUZZ_CHECK(sjis.size() < 4096);
        ++texts;
    }
    void selectClipRect(Point, Point) override {}

private:
    template <typename T>
    static T exchange(T& slot, const T& value) {
        T old = slot;
        slot = value;
        return old;
    }

    Pen pen_{};
    Brush brush_{};
    Font font_{};
    int rop_ = kCopyPen;
};

}  // namespace morvant::fuzz
