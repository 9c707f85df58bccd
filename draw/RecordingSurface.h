#pragma once
// A surface that draws nothing and records every operation as one draw-list
// line (one JSON object per line), in drawing order. Tests assert on it and
// `morvant-render --format drawlist` writes it.

#include <string>
#include <vector>

#include "draw/Surface.h"
#include "shell/DisplayState.h"

namespace morvant {

class RecordingSurface final : public Surface {
public:
    explicit RecordingSurface(int dpi = 96) : dpi_(dpi) {}

    // All lines, each ending in a newline.
    const std::string& text() const { return text_; }
    // The lines one by one, without their newlines.
    std::vector<std::string> lines() const;
    void clear() { text_.clear(); }
    // The completion signal, recorded where a window would beep and flash.
    void recordBeep() { text_ += "{\"op\":\"beep\"}\n"; }
    void recordFlash() { text_ += "{\"op\":\"flash\"}\n"; }

    void setMapping(int windowW, int windowH, int viewportW, int viewportH) override;
    int dpiX() const override { return dpi_; }
    int dpiY() const override { return dpi_; }
    Pen selectPen(const Pen& pen) override;
    Brush selectBrush(const Brush& brush) override;
    Font selectFont(const Font& font) override;
    int rasterOp() const override { return rop_; }
    void setRasterOp(int rop) override { rop_ = rop; }
    void setTextColour(Colour colour) override { textColour_ = colour; }
    void setTextAlign(TextAlign align) override { align_ = align; }
    void setTransparentBackground() override {}
    void moveTo(Point at) override { position_ = at; }
    void lineTo(Point to) override;
    void line(Point from, Point to) override;
    void setPixel(Point at, Colour colour) override;
    void rectangle(Point from, Point to) override;
    void textOut(Point at, std::string_view sjis) override;
    void selectClipRect(Point from, Point to) override;

private:
    void appendInt(int v);
    void appendPoint(Point p);
    void appendColour(Colour c);

    int dpi_;
    std::string text_;
    Pen pen_{};
    Brush brush_{};
    Font font_{};
    int rop_ = kCopyPen;
    Colour textColour_ = 0;
    TextAlign align_ = TextAlign::TopLeft;
    Point position_{};
};

// A window stand-in for headless drawing: a fixed client size, and the completion
// signal recorded on a RecordingSurface when one is given.
class HeadlessWindow final : public WindowLink {
public:
    HeadlessWindow(ClientSize size, RecordingSurface* recorder) : size_(size), recorder_(recorder) {}
    ClientSize clientSize() const override { return size_; }
    void beep() override;
    void flashCaption() override;
    int beeps() const { return beeps_; }
    int flashes() const { return flashes_; }
    void setRecorder(RecordingSurface* recorder) { recorder_ = recorder; }

private:
    ClientSize size_;
    RecordingSurface* recorder_;
    int beeps_ = 0;
    int flashes_ = 0;
};

}  // namespace morvant
