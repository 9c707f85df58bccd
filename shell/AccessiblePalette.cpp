// 見分けやすい配色: the curves in six colours every eye tells apart (see
// accessiblePalette), for the window, its prints and its saved pictures.
#include "shell/MainWindow.h"

namespace morvant {

void MainWindow::setAccessiblePalette(bool on) {
    model_.setAccessiblePalette(on);  // the explore panel's curve labels follow
    // The whole picture in one palette: a pile of drawings in two would pair
    // the colours of the legend with the wrong curves.
    client_->invalidate(true);
}

}  // namespace morvant
