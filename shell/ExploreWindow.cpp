// 探索パネル...: the explore panel beside the main window.
#include <QWindow>

#include "shell/ExplorePanel.h"
#include "shell/ExploreSession.h"
#include "shell/MainWindow.h"
#include "shell/WindowState.h"

namespace morvant {

void MainWindow::openExplorePanel() {
    auto* panel = findChild<ExplorePanel*>(QString(), Qt::FindDirectChildrenOnly);
    if (panel == nullptr) {
        panel = new ExplorePanel(this);
        // A tool window of the main window stays above it, which is always on
        // top; the main window keeps its size and place.
        panel->setWindowFlags(Qt::Tool);
        new ExploreSession(*panel, desktop());
        panel->move(explorePanelPlace(*this));
    }
    panel->showCircuit(mainWindowState.circuit);
    panel->show();
    panel->raise();
    panel->activateWindow();
}

}  // namespace morvant
