#pragma once
// What every drawing primitive needs, handed down by the pass that draws: the
// surface, the colours, the window's size and signal, and the logical-to-device
// scales. One value per pass; nothing here outlives it.

#include "draw/Surface.h"
#include "text/Language.h"

namespace morvant {

// The sixteen named colour slots of the program's pictures. Curve i of a family
// takes slot i (curveColour).
enum class ColourSlot : int {
    Black = 0,
    Blue = 1,
    Red = 2,
    Magenta = 3,
    Green = 4,
    Cyan = 5,
    Yellow = 6,
    White = 7,
    LightGrey = 8,
    Navy = 9,
    SecondYellow = 10,  // the platform palette picks yellow twice
    Purple = 11,
    DarkGreen = 12,
    Teal = 13,
    Olive = 14,
    Grey = 15,
};

// Slot of curve `curveIndex` (0..5 in a family); only the low four bits count.
inline ColourSlot curveColour(int curveIndex) { return static_cast<ColourSlot>(curveIndex & 15); }

// The colour of every slot. Later palettes (an accessible one) are other values
// of the same type.
struct Palette {
    Colour colours[16] = {};  // 0xRRGGBB by slot number
    Colour operator[](ColourSlot slot) const { return colours[static_cast<int>(slot) & 15]; }
    bool operator==(const Palette&) const = default;
};

// The platform's default palette in the classic slot order.
const Palette& classicPalette();

// The classic palette with the six curve slots (0..5) replaced by colours that
// each have at least 3:1 contrast against the white background and stay apart
// under protanopia, deuteranopia and tritanopia (Okabe and Ito's set, darkened
// where it was too light for 3:1). The other slots keep their classic colours.
const Palette& accessiblePalette();

struct ClientSize {
    int width = 0;  // device pixels
    int height = 0;
};

// What the drawing needs of the main window: its client size (for lifting the
// plot-area clip) and the completion signal. The window's desktop services
// implement it; headless programs use a stand-in.
class WindowLink {
public:
    virtual ~WindowLink() = default;
    virtual ClientSize clientSize() const = 0;
    virtual void beep() = 0;          // the information beep
    virtual void flashCaption() = 0;  // one inversion of the caption
};

// 講義モード: the picture for a projector seen from the back of a hall, in
// its usual layout: curves at least `curveWidth` logical units wide, every
// text `textScale` times its size about its own centre (so that it keeps its
// place), the readout's boxes `readoutScale` times theirs. The defaults draw
// every other picture.
struct LectureScale {
    int curveWidth = 0;
    double textScale = 1.0;
    double readoutScale = 1.0;
};

struct DrawContext {
    Surface& surface;                  // where every primitive draws
    const Palette& palette;            // colour of each slot
    WindowLink* window = nullptr;      // client size and completion signal; null: none
    double displayMagnification = 1.5;  // screen device units per logical unit (clip rectangles)
    double printMagnification = 1.2;    // paper size relative to a magnification-1 screen
    bool printing = false;              // a print job draws: wider pens, grid in dots
    double printScaleX = 1.0;           // logical -> device factor of the primitives; 1.0 on screen
    double printScaleY = 1.0;
    // Device pixels per screen pixel (2 on a doubled HiDPI screen, the renderer's
    // --scale): the screen mapping and the clip rectangles are magnified by it
    // too, so the picture keeps its layout at full resolution. 1 on paper.
    double devicePixelRatio = 1.0;
    Language language = Language::Japanese;  // of every text the picture writes
    LectureScale lecture{};                  // 講義モード's sizes; the default draws at the design's
};

}  // namespace morvant
