#pragma once
// A surface that draws nothing and records every operation as a value
// (draw/DrawOps.h), in drawing order. Tests compare the values;
// `morvant-render --format drawlist` writes them with writeDrawList.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "draw/DrawOps.h"

namespace morvant {

class RecordingSurface final : public Surface {
public:
    explicit RecordingSurface(int dpi = 96) : dpi_(dpi) {}
    RecordingSurface(const RecordingSurface&) = delete;
    RecordingSurface& operator=(const RecordingSurface&) = delete;

    // Every operation so far.
    const std::vector<DrawOp>& ops() const { return ops_; }
    // Forgets the operations (the selected objects stay).
    void clear() { ops_.clear(); }
    // The completion signal, recorded where a window would beep and flash.
    void recordBeep() { ops_.emplace_back(BeepOp{}); }
    void recordFlash() { ops_.emplace_back(FlashOp{}); }

    void setMapping(int windowW, int windowH, int viewportW, int viewportH) override {
        ops_.emplace_back(MappingOp{{windowW, windowH}, {viewportW, viewportH}});
    }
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
    void line(Point from, Point to) override { ops_.emplace_back(LineOp{from, to, pen_.colour, pen_.width, pen_.style}); }
    void setPixel(Point at, Colour colour) override { ops_.emplace_back(PixelOp{at, colour}); }
    void rectangle(Point from, Point to) override { ops_.emplace_back(RectOp{from, to, brush_.colour}); }
    void textOut(Point at, std::string_view sjis) override;
    void selectClipRect(Point from, Point to) override { ops_.emplace_back(ClipOp{from, to}); }

private:
    template <typename T>
    static T exchange(T& held, const T& next) {
        T old = held;
        held = next;
        return old;
    }
    // The UTF-8 form of a Shift-JIS text, converted once per text.
    const std::string& utf8Text(std::string_view sjis);

    int dpi_;
    std::vector<DrawOp> ops_;
    Pen pen_{};
    Brush brush_{};
    Font font_{};
    RasterOp rop_ = kCopyPen;
    Colour textColour_ = 0;
    TextAlign align_ = TextAlign::TopLeft;
    Point position_{};

    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> texts_;
};

}  // namespace morvant
