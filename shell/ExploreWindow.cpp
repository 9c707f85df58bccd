// 探索パネル...: the explore panel beside the main window.
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "pass/TeachingMarks.h"
#include "shell/ExplorePanel.h"
#include "shell/ExploreSession.h"
#include "shell/MainWindow.h"
#include "shell/WindowState.h"

namespace morvant {
namespace {

// "最も近い測定点: 1.000kHz 30.00 dB -170.0°", the point nearest `hz` on the
// logarithmic frequency axis; "" without points or without a readout (hz 0).
QString nearestMeasuredText(const std::vector<MeasuredPoint>& points, double hz) {
    if (points.empty() || !(hz > 0.0) || !std::isfinite(hz)) return {};
    const auto distance = [hz](const MeasuredPoint& p) { return std::fabs(std::log(p.frequencyHz / hz)); };
    const MeasuredPoint& nearest = *std::min_element(
        points.begin(), points.end(), [&](const MeasuredPoint& a, const MeasuredPoint& b) { return distance(a) < distance(b); });
    QString text = QStringLiteral("最も近い測定点: %1 %2 dB")
                       .arg(QString::fromStdString(readoutFrequencyText(nearest.frequencyHz)))
                       .arg(nearest.gainDb, 0, 'f', 2);
    if (nearest.phaseDeg) text += QStringLiteral(" %1°").arg(*nearest.phaseDeg, 0, 'f', 1);
    return text;
}

}  // namespace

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
        client().setReadoutListener(
            [shown](double hz, const QString& frequency, const std::vector<QStringList>& rows) {
                if (!shown) return;
                shown->showReadout(frequency, rows);
                shown->showNearestMeasured(nearestMeasuredText(mainWindowState.extras.measured.points, hz));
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
