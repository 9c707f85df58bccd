#include "shell/SpiceWindow.h"

#include <QAction>
#include <QEvent>

#include "shell/ExploreMenu.h"
#include "shell/MainWindow.h"
#include "shell/WindowState.h"
#include "shell/WindowTrace.h"
#include "spice/SpiceCheck.h"
#include "text/ShiftJis.h"

namespace morvant {

bool refreshSpiceCheck(SpiceWindowCheck& spice, const Circuit& circuit, PassExtras& extras) {
    const std::string before = spice.verdictUtf8;
    if (!spice.on) {
        spice.checked.reset();
        spice.verdictUtf8.clear();
        spice.failed = false;
        extras.spiceMarks = {};
        return before != spice.verdictUtf8;
    }
    if (spice.checked == circuit) return false;
    const SpiceCheck check = checkAgainstSpice(circuit);
    spice.checked = circuit;
    spice.failed = check.status == SpiceStatus::BadInput || check.status == SpiceStatus::SimulatorFailed;
    // The verdict's line, then where the full circuit leaves the model.
    spice.verdictUtf8 = spiceVerdictJapanese(check);
    const std::string departures = fullCircuitDeparturesJapanese(circuit, check);
    if (!departures.empty()) spice.verdictUtf8 += "\n" + departures.substr(0, departures.size() - 1);
    extras.spiceMarks = spiceMarksOf(circuit, check);
    return true;
}

// ---------------------------------------------------------------------------

QString MainWindow::spiceVerdict() const { return QString::fromStdString(spice_->verdictUtf8); }

void MainWindow::setSpiceVerdictListener(std::function<void(const QString&)> listener) {
    spiceVerdictListener_ = std::move(listener);
}

void MainWindow::setSpiceMarksShown(bool on) {
    spice_->on = on;
    updateSpiceCheck();
    if (on && spice_->failed) {
        // The simulator could not run: say why, and leave the item off.
        desktop_->messageBox(toSjis(spice_->verdictUtf8), toSjis("SPICE照合"), MessageIcon::Error);
        if (QAction* action = exploreAction(ExploreCommand::SpiceCheck)) action->setChecked(false);
        spice_->on = false;
        refreshSpiceCheck(*spice_, mainWindowState.circuit, mainWindowState.extras);
    }
    desktop_->invalidate(true);
}

void MainWindow::updateSpiceCheck() {
    if (!refreshSpiceCheck(*spice_, mainWindowState.circuit, mainWindowState.extras)) return;
    if (spiceVerdictListener_) spiceVerdictListener_(spiceVerdict());
}

// A circuit changed by anyone (the explore panel, a scenario) reaches the
// screen through a paint: the check follows it there, just before the pass.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Paint && spice_->on) updateSpiceCheck();
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace morvant
