#include "shell/WindowState.h"

#include <algorithm>

#include "scenario/ChangedValues.h"

namespace morvant {

WindowState mainWindowState;

namespace {

// The screen's picture keeps what earlier passes drew until it is erased: the
// pass's circuit joins the pile, and in overlay mode every circuit on it gets a
// numbered line of its own, this one its number beside its curves too.
PassExtras pileCircuit(PassExtras extras) {
    WindowState& ws = mainWindowState;
    if (!extras.changedValuesNote.empty()) {
        auto& pile = ws.piledNotes;
        auto found = std::find(pile.begin(), pile.end(), extras.changedValuesNote);
        if (found == pile.end()) found = pile.insert(pile.end(), extras.changedValuesNote);
        if (ws.choices.redrawErases == 0) extras.overlaidNumber = int(found - pile.begin()) + 1;
    }
    if (ws.choices.redrawErases == 0) extras.overlaidNotes = ws.piledNotes;
    return extras;
}

}  // namespace

void paintWindow(Surface& surface, double devicePixelRatio) {
    WindowState& ws = mainWindowState;
    ws.screenDpiX = surface.dpiX();
    ws.screenDpiY = surface.dpiY();
    ws.printScaleX = 1.0;
    ws.printScaleY = 1.0;
    ws.printing = false;
    ws.drawn.clear();
    const PassExtras extras = pileCircuit(windowPassExtras());
    PassOwner owner{ws.choices, ws.pass, ws.window, collectDrawnCurves(ws.circuit, ws.drawn), &extras};
    paintAnalysis(surface, owner, ws.circuit, *ws.palette, devicePixelRatio);
}

PassExtras windowPassExtras() {
    PassExtras extras = mainWindowState.extras;
    extras.changedValuesNote.clear();
    if (mainWindowState.circuit != designCircuit()) extras.changedValuesNote = changedValuesNote(mainWindowState.circuit);
    return extras;
}

void windowPictureErased() { mainWindowState.piledNotes.clear(); }

}  // namespace morvant
