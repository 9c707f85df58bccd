#include "shell/WindowState.h"

namespace morvant {

// Each screen paint resets the fields a print left and empties the model's drawn list before the
// curves are collected into it again. It then draws through one PassOwner built from the model's
// current state.
void paintWindow(WindowFace& face, Surface& surface, double devicePixelRatio) {
    AppModel& model = face.model;
    face.screenDpiX = surface.dpiX();
    face.screenDpiY = surface.dpiY();
    face.printScaleX = 1.0;
    face.printScaleY = 1.0;
    face.printing = false;
    model.drawn().clear();
    const PassExtras extras = model.extrasForPaint();
    PassOwner owner{model.choices(), model.passState(), face.window, collectDrawnCurves(model.circuit(), model.drawn()),
                    &extras};
    paintAnalysis(surface, owner, model.circuit(), model.palette(), devicePixelRatio);
}

}  // namespace morvant
