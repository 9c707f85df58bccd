#pragma once
// The Qt face's own side of drawing the model: what the last paint and print
// left (the screen's resolution, the print scale) and the window's desktop
// services. Everything the user chooses is in the model; the window owns both,
// a test or a headless tool makes its own pair.

#include "appmodel/AppModel.h"

namespace morvant {

struct WindowFace {
    explicit WindowFace(AppModel& m) : model(m) {}
    AppModel& model;               // what is drawn
    WindowLink* window = nullptr;  // the main window's desktop services, or a headless stand-in
    int screenDpiX = 0;            // captured by the last paint; 0 before the first
    int screenDpiY = 0;
    double printScaleX = 1.0;  // logical -> printer dots of the last print; 1.0 after a paint
    double printScaleY = 1.0;
    bool printing = false;  // a print job is drawing its page
};

// Paints the model's analysis on `surface` (a screen paint): captures the
// screen resolution, resets the print scale, draws. `devicePixelRatio` is the
// screen's device pixels per window pixel; the surface holds the picture at
// that resolution (see paintAnalysis).
void paintWindow(WindowFace& face, Surface& surface, double devicePixelRatio = 1.0);

}  // namespace morvant
