#pragma once
// The main window's side of drawing: what the user has chosen, the state its
// drawings carry from one to the next, and what the last paint and print left.
// The window, its commands and its printing share the one record.

#include "pass/PaintPass.h"

namespace morvant {

struct WindowState {
    WindowChoices choices;         // analysis, modes, key echo, magnifications
    PassState pass;                // carried from drawing to drawing (phase-unwrap memory)
    Circuit circuit;               // what the window draws; the design's circuit
    WindowLink* window = nullptr;  // the main window's desktop services, or a headless stand-in
    int screenDpiX = 0;            // captured by the last paint; 0 before the first
    int screenDpiY = 0;
    double printScaleX = 1.0;  // logical -> printer dots of the last print; 1.0 after a paint
    double printScaleY = 1.0;
    bool printing = false;  // a print job is drawing its page
    PassExtras extras;      // what the 探索 menu draws into the picture; empty: the classic picture
};

extern WindowState mainWindowState;

// Paints the window's analysis on `surface` (a screen paint): captures the
// screen resolution, resets the print scale, draws.
void paintWindow(Surface& surface);

}  // namespace morvant
