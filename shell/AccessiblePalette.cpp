// 見分けやすい配色: the curves in six colours every eye tells apart (see
// accessiblePalette), for the window, its prints and its saved pictures.
#include "shell/MainWindow.h"

namespace morvant {

void MainWindow::setAccessiblePalette(bool on) {
    // The explore panel's curve labels follow, and the whole picture is drawn
    // again erased (see ModelRepaints): a pile of drawings in two palettes
    // would pair the colours of the legend with the wrong curves.
    model_.setAccessiblePalette(on);
}

}  // namespace morvant
