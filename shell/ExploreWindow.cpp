// 探索パネル...: the explore panel beside the main window.
#include <QPointer>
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
        const QPointer<ExplorePanel> shown(panel);
        setSpiceVerdictListener([shown](const QString& verdict) {
            if (shown) shown->showSpiceVerdict(verdict);
        });
        client().setReadoutListener([shown](const QString& frequency, const std::vector<QStringList>& rows) {
            if (shown) shown->showReadout(frequency, rows);
        });
    }
    panel->showSpiceVerdict(spiceVerdict());
    refreshExplorePanel(*this);
    panel->showCircuit(mainWindowState.circuit);
    panel->show();
    panel->raise();
    panel->activateWindow();
}

}  // namespace morvant
