#include "shell/MeasurementCommands.h"

#include <cmath>

#include <QFileInfo>

#include "axes/NumberFormat.h"
#include "io/UntrustedText.h"
#include "shell/ExploreSession.h"
#include "shell/MainWindow.h"
#include "shell/QtFiles.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

// The message box takes Shift-JIS.
void showMessage(DesktopServices& desktop, const std::string& textUtf8, MessageIcon icon) {
    desktop.messageBox(toSjis(textUtf8), toSjis("測定データ"), icon);
}

std::string fixed(double value, int decimals) {
    char text[64];
    formatInCLocale(text, sizeof text, "%.*f", decimals, value);
    return text;
}

}  // namespace

FileDialogRequest measurementFileDialog() {
    FileDialogRequest request;
    request.title = QStringLiteral("測定データを開く");
    request.filter = QStringLiteral("測定データ (*.csv *.txt *.tsv *.dat);;*.* (*.*)");
    return request;
}

bool openMeasurement(AppModel& model, DesktopServices& desktop) {
    const std::optional<QString> path = desktop.openFileName(measurementFileDialog());
    if (!path) return false;
    const MeasurementFile file = loadMeasurementFile(nativeName(*path), model.circuit().sweep);
    const std::string name = escapedForMessage(QFileInfo(*path).fileName().toStdString());
    if (!file.ok()) {
        showMessage(desktop, name + "\n" + file.message.japanese, MessageIcon::Error);
        return false;
    }
    model.setMeasurement(file.points, name);
    const std::string notice = measurementNotice(file.report);
    if (!notice.empty()) showMessage(desktop, name + "\n" + notice, MessageIcon::Information);
    return true;
}

Comparison windowComparison(const AppModel& model) {
    const MeasuredMarks& marks = model.extras().measured;
    return compareWithModel(model.circuit(), marks.comparedRatio, marks.points);
}

std::vector<std::vector<std::string>> comparisonTableRows(const Comparison& comparison) {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(comparison.rows.size());
    const std::string none = "—";
    for (const ComparisonRow& r : comparison.rows) {
        char hz[64];
        formatInCLocale(hz, sizeof hz, "%.4g", r.frequencyHz);
        rows.push_back({hz, fixed(r.measuredGainDb, 2), fixed(r.modelGainDb, 2), fixed(r.gainDifferenceDb, 2),
                        r.measuredPhaseDeg ? fixed(*r.measuredPhaseDeg, 1) : none, fixed(r.modelPhaseDeg, 1),
                        r.phaseDifferenceDeg ? fixed(*r.phaseDifferenceDeg, 1) : none});
    }
    return rows;
}

std::string comparisonSummaryText(const Comparison& comparison) {
    const ComparisonSummary& s = comparison.summary;
    std::string text = "帰還率 " + fixed(comparison.feedbackRatio * 100.0, 2) + " %、" + std::to_string(s.pointCount) +
                       " 点: 利得の差 最大 " + fixed(s.maxAbsGainDifferenceDb, 2) + " dB、RMS " +
                       fixed(s.rmsGainDifferenceDb, 2) + " dB";
    if (s.phasePointCount > 0)
        text += "; 位相の差 最大 " + fixed(s.maxAbsPhaseDifferenceDeg, 1) + " 度、RMS " +
                fixed(s.rmsPhaseDifferenceDeg, 1) + " 度";
    const std::string left = comparisonNotice(comparison);
    if (!left.empty()) text += "\n" + left;
    return text;
}

// The open explore panel follows the model's measurement by itself.
void MainWindow::openMeasurement() { morvant::openMeasurement(model_, desktop()); }

// The picture follows the model: nothing to repaint without one.
void MainWindow::removeMeasurement() { model_.removeMeasurement(); }

}  // namespace morvant
