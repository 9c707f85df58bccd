// The 探索 menu's actions that are not built yet: each does nothing, so that
// the menu is there for every feature to fill in from its own file.
#include "shell/MainWindow.h"

namespace morvant {

void MainWindow::openExplorePanel() {}

void MainWindow::setReadoutShown(bool) {}

void MainWindow::setAnnotationsShown(bool) {}

void MainWindow::setSpiceMarksShown(bool) {}

void MainWindow::setAccessiblePalette(bool) {}

}  // namespace morvant
