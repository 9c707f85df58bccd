#pragma once
// What the user has chosen in the window (menu, keys, dialog) that a drawing
// pass reads. The window keeps one; the renderer fills one from its options.

#include "pass/Analyses.h"
#include "pass/Schematic.h"
#include "text/Language.h"

namespace morvant {

struct PassChoices {
    Analysis analysis = Analysis::GainPhase;  // the analysis menu
    double displayMagnification = 1.5;        // keys a/b/c and the magnification dialog
    double printMagnification = 1.2;          // keys p/q/r and the magnification dialog
    int redrawErases = 1;                     // 1 redraw mode, 0 overlay mode
    int clearRequested = 0;                   // 1 after "clear" until redraw, overlay or data drawing
    char keyText[4] = {};                     // last typed byte and a terminating zero
    Language language = Language::Japanese;   // of the picture's texts
    bool lectureMode = false;                 // 講義モード: large texts and thick curves on the screen
    // The part of 回路図 whose field the explore panel is editing; drawn in
    // the highlight colour there and nowhere else.
    SchematicPart highlightedPart = SchematicPart::None;
};

}  // namespace morvant
