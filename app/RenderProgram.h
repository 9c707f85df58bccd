#pragma once
// The renderer's program: the window's choices, pass state and stand-in window,
// driven as the desktop program drives them but with no window on screen.

#include "app/Render.h"
#include "draw/HeadlessLink.h"
#include "pass/PaintPass.h"
#include "pass/TeachingMarks.h"

namespace morvant {

// The renderer's screen is a 96 dot-per-inch one, its printer 600.
inline constexpr int kRenderScreenDpi = 96;
inline constexpr int kRenderPrinterDpi = 600;

// A window stand-in of the size the picture has.
ClientSize pictureSize(double magnification);

const Palette& paletteOf(const RenderOptions& options);

// The window just after its start-up drawing, before the user's choice: the
// same for every analysis of one command line, so several pictures share it.
struct StartUp {
    explicit StartUp(const RenderOptions& options);
    PassChoices choices;
    CurveState state;
    HeadlessLink window;
    const Palette& palette;
};

// What the window holds when a user has chosen the analysis: the choices, and
// the state its start-up drawing (gain and phase) left for the next.
struct Program {
    explicit Program(const RenderOptions& options) : Program(options, StartUp(options)) {}
    Program(const RenderOptions& options, const StartUp& startUp);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void paint(Surface& surface, SweepPointObserver observer = {}, double devicePixelRatio = 1.0);

    // The readout's phase follows the drawn curves: record them as the pass draws.
    SweepPointObserver withDrawnCurves(SweepPointObserver observer);

    Circuit circuit = designCircuit();
    PassExtras extras;
    DrawnCurves drawn;

    PassChoices choices;
    CurveState state;
    HeadlessLink window;  // the signal recorded only on the draw list
    const Palette& palette;
};

}  // namespace morvant
