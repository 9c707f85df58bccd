#include "shell/WindowState.h"

namespace morvant {

WindowState mainWindowState;

void paintWindow(Surface& surface) {
    WindowState& ws = mainWindowState;
    ws.screenDpiX = surface.dpiX();
    ws.screenDpiY = surface.dpiY();
    ws.printScaleX = 1.0;
    ws.printScaleY = 1.0;
    ws.printing = false;
    PassOwner owner{ws.choices, ws.pass, ws.window, {}, &ws.extras};
    paintAnalysis(surface, owner, ws.circuit);
}

}  // namespace morvant
