#include "shell/WindowState.h"

namespace morvant {

WindowState mainWindowState;

void paintWindow(Surface& surface, double devicePixelRatio) {
    WindowState& ws = mainWindowState;
    ws.screenDpiX = surface.dpiX();
    ws.screenDpiY = surface.dpiY();
    ws.printScaleX = 1.0;
    ws.printScaleY = 1.0;
    ws.printing = false;
    PassOwner owner{ws.choices, ws.pass, ws.window, {}};
    paintAnalysis(surface, owner, ws.circuit, *ws.palette, devicePixelRatio);
}

}  // namespace morvant
