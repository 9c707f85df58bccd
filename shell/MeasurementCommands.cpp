/*
 * Opens a lab measurement file for the 探索 menu and loads it into the model, either as frequency
 * points read against the circuit's sweep or as an oscilloscope trace against time, and reports
 * refusals and notices in message boxes. openMeasurement picks the reader by the model's analysis:
 * a time analysis reads a trace at once. Otherwise the frequency reader runs first, and when it
 * finds no point on the sweep the trace reader gets a turn, switching the picture to the square
 * wave. windowComparison sets the loaded points against the circuit at the compared ratio.
 */
#include "shell/MeasurementCommands.h"

#include <cmath>

#include <QFileInfo>

#include "axes/NumberFormat.h"
#include "io/UntrustedText.h"
#include "measurement/ScopeTrace.h"
#include "shell/ExploreSession.h"
#include "shell/MainWindow.h"
#include "shell/QtFiles.h"
#include "shell/QtTranslations.h"
#include "shell/WindowTexts.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

// The message box takes Shift-JIS.
void showMessage(DesktopServices& desktop, const std::string& textUtf8, MessageIcon icon) {
    // The box's caption is the translated title, and both caption and text are converted to
    // Shift-JIS.
    desktop.messageBox(toSjis(textUtf8), toSjis(windowText(kWindowTexts, QStringLiteral("測定データ")).toStdString()),
                       icon);
}

}  // namespace

FileDialogRequest measurementFileDialog() {
    FileDialogRequest request;
    request.title = windowText(kWindowTexts, QStringLiteral("測定データを開く"));
    request.filter = windowText(kWindowTexts, QStringLiteral("測定データ (*.csv *.txt *.tsv *.dat);;*.* (*.*)"));
    return request;
}

namespace {

// A refused trace leaves the model's trace as it was. The notice is the one-line form when English
// is installed and the full notice otherwise; an empty notice shows no box.
bool openScopeTrace(AppModel& model, DesktopServices& desktop, const ScopeTrace& trace, const std::string& name) {
    if (!trace.ok()) {
        showMessage(desktop, name + "\n" + windowText(trace.message), MessageIcon::Error);
        return false;
    }
    model.setScopeTrace(trace.samples, name);
    const std::string notice =
        installedLanguage() == Language::English ? scopeNoticeLine(trace.report) : scopeNotice(trace.report);
    if (!notice.empty()) showMessage(desktop, name + "\n" + notice, MessageIcon::Information);
    return true;
}

}  // namespace

bool openMeasurement(AppModel& model, DesktopServices& desktop) {
    const std::optional<QString> path = desktop.openFileName(measurementFileDialog());
    if (!path) return false;
    // The file's bare name, escaped for a message box, heads every box this command shows.
    const std::string name = escapedForMessage(QFileInfo(*path).fileName().toStdString());
    if (isTimeAnalysis(model.choices().analysis))
        return openScopeTrace(model, desktop, loadScopeTrace(nativeName(*path)), name);
    // Read against the model's sweep, so that points outside it can be counted in the notice.
    const MeasurementFile file = loadMeasurementFile(nativeName(*path), model.circuit().sweep);
    if (!file.hasPointOnSweep()) {
        // Nothing a frequency picture can draw, but a trace against time: the
        // square wave is the picture it belongs to.
        const ScopeTrace trace = loadScopeTrace(nativeName(*path));
        // When the trace reader fails too, the frequency result still decides: its error is shown,
        // or its points are loaded even with none on the sweep.
        if (trace.ok()) {
            // The analysis is switched before the trace is set, so the square wave picture is the
            // one that draws it.
            model.setAnalysis(Analysis::SquareWave);
            return openScopeTrace(model, desktop, trace, name);
        }
    }
    if (!file.ok()) {
        showMessage(desktop, name + "\n" + windowText(file.message), MessageIcon::Error);
        return false;
    }
    // Replaces any earlier measurement; the repaint comes from the model's change, not from here.
    model.setMeasurement(file.points, name);
    const std::string notice = measurementNotice(file.report);
    if (!notice.empty()) showMessage(desktop, name + "\n" + notice, MessageIcon::Information);
    return true;
}

// Reads the compared ratio and the points from the model's extras.
Comparison windowComparison(const AppModel& model) {
    const MeasuredMarks& marks = model.extras().measured;
    return compareWithModel(model.circuit(), marks.comparedRatio, marks.points);
}

// The open explore panel follows the model's measurement by itself.
void MainWindow::openMeasurement() { morvant::openMeasurement(model_, desktop()); }

// The picture follows the model: nothing to repaint without one.
void MainWindow::removeMeasurement() { model_.removeMeasurement(); }

}  // namespace morvant
