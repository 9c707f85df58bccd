#pragma once
// The surface of the browser page: every operation mapped to device pixels
// and written as a few integers into one buffer, which the page's script
// reads as a typed array and replays on its canvas. Texts go into a list of
// their own (UTF-8); a text's command holds its index there. No JSON text
// and no call into the script per operation: a whole pass is handed over
// at once.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "draw/Surface.h"

namespace morvant {

// The commands' first integer; the script's replay reads the same numbers.
enum class PageOp : std::int32_t {
    Line = 1,   // x0 y0 x1 y1 colour width style: device pixels, end point left out
    Pixel = 2,  // x y colour
    Rect = 3,   // left top right bottom (exclusive) fill outlineColour outlineWidth outlineStyle
    Text = 4,   // x y cellHeight halfWidth angleDegrees colour baseline(0/1) textIndex
    Clip = 5,   // left top right bottom (exclusive)
};

class PageSurface final : public Surface {
public:
    // Room for a whole pass from the start (gain and phase at magnification 1
    // is about 135,000 integers): growing the buffer while drawing would copy it.
    explicit PageSurface(int dpi = 96) : dpi_(dpi) { commands_.reserve(std::size_t(1) << 18); }

    const std::vector<std::int32_t>& commands() const { return commands_; }
    const std::vector<std::string>& texts() const { return texts_; }
    void clear();

    void setMapping(int windowW, int windowH, int viewportW, int viewportH) override;
    int dpiX() const override { return dpi_; }
    int dpiY() const override { return dpi_; }
    Pen selectPen(const Pen& pen) override { return exchange(pen_, pen); }
    Brush selectBrush(const Brush& brush) override { return exchange(brush_, brush); }
    Font selectFont(const Font& font) override { return exchange(font_, font); }
    RasterOp rasterOp() const override { return rop_; }
    void setRasterOp(RasterOp rop) override { rop_ = rop; }
    void setTextColour(Colour colour) override { textColour_ = colour; }
    void setTextAlign(TextAlign align) override { align_ = align; }
    void setTransparentBackground() override {}
    void moveTo(Point at) override { position_ = at; }
    void lineTo(Point to) override {
        line(position_, to);
        position_ = to;
    }
    void line(Point from, Point to) override;
    void setPixel(Point at, Colour colour) override;
    void rectangle(Point from, Point to) override;
    void textOut(Point at, std::string_view sjis) override;
    void selectClipRect(Point from, Point to) override;

private:
    template <typename T>
    static T exchange(T& held, const T& next) {
        T old = held;
        held = next;
        return old;
    }
    int toDevice(int v) const;
    int penWidth() const;
    void put(std::initializer_list<std::int32_t> values) { commands_.insert(commands_.end(), values); }

    int dpi_;
    double scale_ = 1.0;
    std::vector<std::int32_t> commands_;
    std::vector<std::string> texts_;
    Pen pen_{};
    Brush brush_{};
    Font font_{};
    RasterOp rop_ = kCopyPen;
    Colour textColour_ = 0;
    TextAlign align_ = TextAlign::TopLeft;
    Point position_{};
};

}  // namespace morvant
