#include "shell/SpiceWindow.h"

#include <QAction>
#include <QTimer>
#include <chrono>

#include "shell/ExploreMenu.h"
#include "shell/MainWindow.h"
#include "shell/WindowTexts.h"
#include "shell/WindowTrace.h"
#include "spice/SpiceCheck.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

// How often the window looks for a finished check.
constexpr int kSpicePollMs = 10;

}  // namespace

bool startSpiceCheck(SpiceWindowCheck& spice, const Circuit& circuit) {
    if (!spice.on || spice.running || spice.checked == circuit) return false;
    spice.running = circuit;
    spice.result = std::async(std::launch::async, [circuit] { return checkAgainstSpice(circuit); });
    return true;
}

bool spiceCheckFinished(const SpiceWindowCheck& spice) {
    return spice.running && spice.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool takeSpiceCheck(SpiceWindowCheck& spice, AppModel& model) {
    const SpiceCheck check = spice.result.get();
    const Circuit checked = *spice.running;
    spice.running.reset();
    if (!spice.on || checked != model.circuit()) return false;
    spice.checked = checked;
    spice.failed = check.status == SpiceStatus::BadInput || check.status == SpiceStatus::SimulatorFailed;
    // The verdict's line, then where the full circuit leaves the model.
    spice.verdictUtf8 = spiceVerdictJapanese(check);
    const std::string departures = fullCircuitDeparturesJapanese(checked, check);
    if (!departures.empty()) spice.verdictUtf8 += "\n" + departures.substr(0, departures.size() - 1);
    model.setSpiceMarks(spiceMarksOf(checked, check));
    return true;
}

bool clearSpiceCheck(SpiceWindowCheck& spice, AppModel& model) {
    const bool hadVerdict = !spice.verdictUtf8.empty();
    spice.checked.reset();
    spice.verdictUtf8.clear();
    spice.failed = false;
    if (!model.extras().spiceMarks.empty()) model.setSpiceMarks({});
    return hadVerdict;
}

// ---------------------------------------------------------------------------

QString MainWindow::spiceVerdict() const { return QString::fromStdString(spice_->verdictUtf8); }

void MainWindow::setSpiceVerdictListener(std::function<void(const QString&)> listener) {
    spiceVerdictListener_ = std::move(listener);
}

void MainWindow::setSpiceMarksShown(bool on) {
    spice_->on = on;
    // No marks until a check of the circuit drawn comes: the picture is drawn
    // again without them at once, erased (see ModelRepaints).
    model_.setSpiceMarks({});
    updateSpiceCheck();
}

void MainWindow::tellSpiceVerdict() {
    if (spiceVerdictListener_) spiceVerdictListener_(spiceVerdict());
}

// Starts a check when the circuit drawn is not the one checked; its result is
// looked for every few milliseconds on the window's thread.
void MainWindow::updateSpiceCheck() {
    if (!spice_->on) {
        if (clearSpiceCheck(*spice_, model_)) tellSpiceVerdict();
        return;
    }
    if (!startSpiceCheck(*spice_, model_.circuit())) return;
    if (!spiceTimer_) {
        spiceTimer_ = new QTimer(this);
        spiceTimer_->setInterval(kSpicePollMs);
        connect(spiceTimer_, &QTimer::timeout, this, [this] { takeFinishedSpiceCheck(); });
    }
    spiceTimer_->start();
}

void MainWindow::takeFinishedSpiceCheck() {
    if (!spiceCheckFinished(*spice_)) return;
    spiceTimer_->stop();
    if (!takeSpiceCheck(*spice_, model_)) {
        updateSpiceCheck();  // the circuit changed meanwhile: check the one drawn now
        return;
    }
    tellSpiceVerdict();
    if (spice_->failed) {
        // The simulator could not run: say why, and leave the item off.
        desktop_->messageBox(toSjis(spice_->verdictUtf8),
                             toSjis(windowText(kWindowTexts, QStringLiteral("SPICE照合")).toStdString()),
                             MessageIcon::Error);
        if (QAction* action = exploreAction(ExploreCommand::SpiceCheck)) action->setChecked(false);
        spice_->on = false;
        clearSpiceCheck(*spice_, model_);
    }
}


}  // namespace morvant
