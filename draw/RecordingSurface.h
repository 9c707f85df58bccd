#pragma once
// A surface that draws nothing and records every operation as one draw-list
// line (one JSON object per line), in drawing order. Tests assert on it and
// `morvant-render --format drawlist` writes it.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "draw/Surface.h"
#include "shell/DisplayState.h"

namespace morvant {

class RecordingSurface final : public Surface {
public:
    explicit RecordingSurface(int dpi = 96) : dpi_(dpi) {}
    ~RecordingSurface() override;
    RecordingSurface(const RecordingSurface&) = delete;
    RecordingSurface& operator=(const RecordingSurface&) = delete;

    // All lines, each ending in a newline.
    const std::string& text() const;
    // The lines one by one, without their newlines.
    std::vector<std::string> lines() const;
    void clear() {
        used_ = 0;
        textCurrent_ = false;
    }
    // The completion signal, recorded where a window would beep and flash.
    void recordBeep() { append("{\"op\":\"beep\"}\n"); }
    void recordFlash() { append("{\"op\":\"flash\"}\n"); }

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
    // A pass writes tens of thousands of lines, so they are formatted straight
    // into a plain buffer, `used_` bytes of it so far; text() copies them out
    // when asked. The buffer is set aside for the thread's next surface when
    // this one goes: a fresh page of memory costs far more to touch the first
    // time than to write, and the renderer draws a pass for its start-up
    // before the one it records.
    static constexpr size_t kLineRoom = 192;  // more than any line but a text's
    char* room(size_t bytes);
    char* lineRoom() { return capacity_ - used_ >= kLineRoom ? buffer_.get() + used_ : room(kLineRoom); }
    void commit(const char* end) {
        used_ = static_cast<size_t>(end - buffer_.get());
        textCurrent_ = false;
    }
    void append(std::string_view s);
    // `"colour":...,"width":...,"style":...}` and newline for the selected pen.
    std::string_view penTail();
    // The JSON string of a Shift-JIS text, converted once per text.
    const std::string& jsonText(std::string_view sjis);

    int dpi_;
    std::unique_ptr<char[]> buffer_;
    size_t capacity_ = 0;
    size_t used_ = 0;
    mutable std::string text_;  // the draw list as text() last gave it
    mutable bool textCurrent_ = true;
    Pen pen_{};
    Brush brush_{};
    Font font_{};
    int rop_ = kCopyPen;
    Colour textColour_ = 0;
    TextAlign align_ = TextAlign::TopLeft;
    Point position_{};

    // Text already formatted, copied whole when asked for again: the clip
    // rectangles that alternate around every curve point, and the tails of
    // lines and pixels.
    struct FormattedClip {
        Point from{}, to{};
        size_t size = 0;  // 0: empty
        char text[96] = {};
    };
    FormattedClip clips_[4];  // two panels and the window
    size_t nextClip_ = 0;     // the entry to be replaced next
    Pen tailPen_{};
    char tail_[64] = {};
    size_t tailSize_ = 0;
    Colour pixelTailColour_ = 0;
    char pixelTail_[32] = {};
    size_t pixelTailSize_ = 0;

    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> texts_;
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
