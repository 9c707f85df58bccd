#include "shell/WindowState.h"

#include "scenario/ChangedValues.h"

namespace morvant {

WindowState mainWindowState;

void paintWindow(Surface& surface) {
    WindowState& ws = mainWindowState;
    ws.screenDpiX = surface.dpiX();
    ws.screenDpiY = surface.dpiY();
    ws.printScaleX = 1.0;
    ws.printScaleY = 1.0;
    ws.printing = false;
    const PassExtras extras = windowPassExtras();
    PassOwner owner{ws.choices, ws.pass, ws.window, {}, &extras};
    paintAnalysis(surface, owner, ws.circuit);
}

PassExtras windowPassExtras() {
    PassExtras extras;
    if (mainWindowState.circuit != designCircuit()) extras.changedValuesNote = changedValuesNote(mainWindowState.circuit);
    return extras;
}

}  // namespace morvant
