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
    ws.drawn.clear();
    PassOwner owner{ws.choices, ws.pass, ws.window, collectDrawnCurves(ws.circuit, ws.drawn), &ws.extras};
    paintAnalysis(surface, owner, ws.circuit, *ws.palette, devicePixelRatio);
}

}  // namespace morvant
