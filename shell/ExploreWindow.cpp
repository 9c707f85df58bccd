// 探索パネル...: the explore panel beside the main window.
#include <QPointer>
#include <QWindow>

#include "measurement/Comparison.h"
#include "pass/Schematic.h"
#include "pass/TeachingMarks.h"
#include "shell/DialogFit.h"
#include "shell/ExploreMenu.h"
#include "shell/ExplorePanel.h"
#include "shell/ExploreSession.h"
#include "shell/MainWindow.h"
#include "shell/WindowTexts.h"

namespace morvant {
namespace {

// "最も近い測定点: 1kHz +30.00dB -170.0°", as the readout's box closes (the
// phase on its mark's turn); "" without points or without a readout (hz 0).
QString nearestMeasuredText(const AppModel& model, double hz) {
    if (!(hz > 0.0)) return {};
    const MeasuredMarks& measured = model.extras().measured;
    const std::optional<MeasuredPoint> nearest = nearestMeasuredAsDrawn(
        measured, model.circuit(), comparedCurveAsDrawn(measured, model.circuit(), model.drawn()), hz);
    if (!nearest) return {};
    return windowText(kPanelTexts, QStringLiteral("最も近い測定点: ")) + QString::fromStdString(measuredReadoutText(*nearest));
}

}  // namespace

void MainWindow::focusPartField(SchematicPart part) {
    const std::string_view key = schematicFieldKey(part);
    if (key.empty()) return;  // C_in: worked out from the FET's constants
    openExplorePanel();
    if (auto* panel = findChild<ExplorePanel*>(QString(), Qt::FindDirectChildrenOnly))
        panel->focusField(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

void MainWindow::openExplorePanel() {
    auto* panel = findChild<ExplorePanel*>(QString(), Qt::FindDirectChildrenOnly);
    if (panel == nullptr) {
        panel = new ExplorePanel(this);
        // A tool window of the main window stays above it, which is always on
        // top; the main window keeps its size and place.
        panel->setWindowFlags(Qt::Tool);
        new ExploreSession(*panel, desktop(), model_);
        const QPoint place = explorePanelPlace(*this);
        panel->resize(explorePanelSize(*panel, *this, place));
        panel->move(place);
        const QPointer<ExplorePanel> shown(panel);
        setSpiceVerdictListener([shown](const QString& verdict) {
            if (shown) shown->showSpiceVerdict(verdict);
        });
        client().setReadoutListener(
            [this, shown](double hz, const QString& frequency, const std::vector<QStringList>& rows) {
                if (!shown) return;
                shown->showReadout(frequency, rows);
                shown->showNearestMeasured(nearestMeasuredText(model_, hz));
            });
    }
    panel->showSpiceVerdict(spiceVerdict());
    refreshExplorePanel(*this);
    panel->showCircuit(model_.circuit());
    panel->show();
    keepWindowOnScreen(*panel);
    panel->raise();
    panel->activateWindow();
}

// The picture fills the screen for the projector, and comes back to the
// window it was in.
void MainWindow::setLectureMode(bool on) {
    model_.setLectureMode(on);
    if (QAction* action = exploreAction(ExploreCommand::Lecture)) action->setChecked(on);
    if (on && !isFullScreen()) showFullScreen();
    if (!on && isFullScreen()) showNormal();
}

}  // namespace morvant
