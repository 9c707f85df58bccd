#pragma once
// A surface for the fuzz targets that draws nothing: it counts what is drawn,
// and balanced() tells whether every pen, brush and font selected was put back.

#include "FuzzCheck.h"
#include "draw/DiscardingSurface.h"

namespace morvant::fuzz {

class CountingSurface final : public DiscardingSurface {
public:
    long lines = 0;
    long pixels = 0;
    long rectangles = 0;
    long texts = 0;

    long drawn() const { return lines + pixels + rectangles + texts; }

    void lineTo(Point) override { ++lines; }
    void line(Point, Point) override { ++lines; }
    void setPixel(Point, Colour) override { ++pixels; }
    void rectangle(Point, Point) override { ++rectangles; }
    void textOut(Point, std::string_view sjis) override {
        FUZZ_CHECK(sjis.size() < 4096);
        ++texts;
    }
};

}  // namespace morvant::fuzz
