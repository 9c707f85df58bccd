#pragma once
// The main window's side of drawing: what the user has chosen, the state its
// drawings carry from one to the next, and what the last paint and print left.
// The window, its commands and its printing share the one record.

#include "pass/PaintPass.h"
#include "pass/TeachingMarks.h"

#include <string>
#include <vector>

namespace morvant {

struct WindowState {
    WindowChoices choices;         // analysis, modes, key echo, magnifications
    PassState pass;                // carried from drawing to drawing (phase-unwrap memory)
    Circuit circuit;               // what the window draws; the design's circuit
    PassExtras extras;             // the explorations drawn into the picture; none at start
    WindowLink* window = nullptr;  // the main window's desktop services, or a headless stand-in
    int screenDpiX = 0;            // captured by the last paint; 0 before the first
    int screenDpiY = 0;
    double printScaleX = 1.0;  // logical -> printer dots of the last print; 1.0 after a paint
    double printScaleY = 1.0;
    bool printing = false;  // a print job is drawing its page
    DrawnCurves drawn;      // the points the last screen paint drew: the readout's phase turns and locus
    const Palette* palette = &classicPalette();  // the curves' colours: classic, or the accessible set
    // The changed values' notes of the circuits drawn on the picture since it
    // was last erased, in drawing order: overlay mode numbers them.
    std::vector<std::string> piledNotes;
};

extern WindowState mainWindowState;

// Paints the window's analysis on `surface` (a screen paint): captures the
// screen resolution, resets the print scale, draws. `devicePixelRatio` is the
// screen's device pixels per window pixel; the surface holds the picture at
// that resolution (see paintAnalysis).
void paintWindow(Surface& surface, double devicePixelRatio = 1.0);

// What the window's paints and prints draw after the analysis: the list of
// changed values when the window's circuit is not the design's.
PassExtras windowPassExtras();

// The picture was erased: no circuit is piled on it any more.
void windowPictureErased();

}  // namespace morvant
