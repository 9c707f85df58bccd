#pragma once
// The two ways a whole analysis is drawn: a paint (the screen, PNG, SVG, the
// draw list) and a print (a page of a print job). Shared by the window and the
// headless renderer; each owner keeps its CurveState from one drawing to the next.

#include "draw/DrawContext.h"
#include "model/Circuit.h"
#include "pass/PassExtras.h"
#include "pass/PassChoices.h"
#include "curves/CurveState.h"

namespace morvant {

// The logical drawing space every picture is laid out in.
inline constexpr int kLogicalWidth = 640;
inline constexpr int kLogicalHeight = 480;

// Isotropic mapping of the width x height logical space onto
// trunc(width * m) x trunc(height * m) device units.
void setScreenMapping(Surface& surface, int width, int height, double magnification);

// Who a pass draws for: the window (client size, completion signal; null for
// none), its choices, and the state carried between its drawings.
struct PassOwner {
    const PassChoices& choices;
    CurveState& state;
    WindowLink* window = nullptr;
    SweepPointObserver observer;  // told of every plotted point when set
    const PassExtras* extras = nullptr;  // drawn after the analysis when set
};

// Sets the screen mapping for the display magnification times the device pixel
// ratio and draws the chosen analysis of `circuit` at print scale 1. A ratio of
// 1 draws exactly the classic picture; at ratio r the surface gets the same
// layout on trunc(640 m r) x trunc(480 m r) device pixels, lines and text drawn
// at that resolution. The ratio must be finite and positive.
void paintAnalysis(Surface& surface, PassOwner& owner, const Circuit& circuit = designCircuit(),
                   const Palette& palette = classicPalette(), double devicePixelRatio = 1.0);

// What a screen picture draws with: the screen mapping for the display
// magnification times the device pixel ratio set on the surface, and the
// choices' magnifications, language and 講義モード's sizes. The picture's pass
// and the readout drawn over it both take it, so they agree.
DrawContext screenContext(Surface& surface, const PassChoices& choices, const Palette& palette, WindowLink* window,
                          double devicePixelRatio = 1.0);

// 講義モード's sizes when the choices ask for it, else the design's: curves
// 2 logical units wide (3 pixels at the usual magnification 1.5), texts 1.6
// times their size, the readout's boxes twice theirs. Screen pictures only:
// paper is read from close by.
LectureScale lectureScale(const PassChoices& choices);

// printer dpi x print magnification / screen dpi, in that order (it decides the
// last bit of the factor). A screen dpi of 0 or less counts as kAssumedScreenDpi.
double printScale(int printerDpi, double printMagnification, int screenDpi);

// The screen resolution assumed when no paint has captured one yet (a print
// started before the first paint, or by a headless tool that never paints).
// It is the common desktop value, so the page then comes out at the same size
// as after a paint on such a screen.
inline constexpr int kAssumedScreenDpi = 96;

// Draws the chosen analysis on a print job's page (no mapping: one unit per
// printer dot) with the primitives scaling logical units by scaleX, scaleY.
void printAnalysis(Surface& page, double scaleX, double scaleY, PassOwner& owner,
                   const Circuit& circuit = designCircuit(), const Palette& palette = classicPalette());

}  // namespace morvant
