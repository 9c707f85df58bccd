#pragma once
// The process-wide display settings shared by the window and the drawing code.

#include "draw/Surface.h"

namespace morvant {

struct ClientSize {
    int width = 0;   // device pixels
    int height = 0;
};

// What the drawing code needs of the main window: its client size (for lifting
// the plot-area clip) and the completion signal. The desktop services of the
// shell implement it; headless renderers record the signal instead.
class WindowLink {
public:
    virtual ~WindowLink() = default;
    virtual ClientSize clientSize() const = 0;
    virtual void beep() = 0;          // the information beep
    virtual void flashCaption() = 0;  // one inversion of the caption
};

struct DisplayState {
    Colour colours[16] = {};          // colour slots 0..15, set by initColourSlots
    WindowLink* mainWindow = nullptr;  // the main window, or a headless stand-in
    Surface* dc = nullptr;            // the surface all drawing goes to
    int logicalWidth = 640;           // logical drawing space, never changed
    int logicalHeight = 480;
    double displayMagnification = 1.5;  // keys a/b/c and the magnification dialog
    double printMagnification = 1.2;    // keys p/q/r and the magnification dialog
    double printScaleX = 1.0;  // logical -> device factor; 1.0 on screen
    double printScaleY = 1.0;
    int screenDpiX = 0;        // captured by the last paint
    int screenDpiY = 0;
    int printing = 0;          // 1 while a print job draws
    int redrawErases = 1;      // 1 redraw mode, 0 overlay mode
    int clearRequested = 0;    // 1 after "clear" until redraw, overlay or data drawing
    int analysisIndex = 1;     // 1 gain-phase, 2 gain, 3 phase, 4 locus
    char keyText[4] = {};      // last typed byte and a terminating zero
    int curvesDrawn = 0;       // per drawing pass; reset when the pass ends
    int labelsDrawn = 0;       // legend entries of the current pass
};

extern DisplayState displayState;

// Fills the 16 colour slots with the platform's default palette colours.
void initColourSlots();

}  // namespace morvant
