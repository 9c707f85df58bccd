#include "shell/WindowState.h"

#include "scenario/ChangedValues.h"

namespace morvant {

WindowState mainWindowState;

void paintWindow(Surface& surface, double devicePixelRatio) {
    WindowState& ws = mainWindowState;
    ws.screenDpiX = surface.dpiX();
    ws.screenDpiY = surface.dpiY();
    ws.printScaleX = 1.0;
    ws.printScaleY = 1.0;
    ws.printing = false;
    ws.drawn.clear();
    const PassExtras extras = windowPassExtras();
    PassOwner owner{ws.choices, ws.pass, ws.window, collectDrawnCurves(ws.circuit, ws.drawn), &extras};
    paintAnalysis(surface, owner, ws.circuit, *ws.palette, devicePixelRatio);
}

PassExtras windowPassExtras() {
    PassExtras extras = mainWindowState.extras;
    extras.changedValuesNote.clear();
    if (mainWindowState.circuit != designCircuit()) extras.changedValuesNote = changedValuesNote(mainWindowState.circuit);
    return extras;
}

}  // namespace morvant
