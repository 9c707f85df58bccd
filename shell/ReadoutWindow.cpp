// 読み取り and 注釈 in the window. The readout is painted over the picture by
// the widget and never into the picture: a mouse move, leaving the window or
// switching it off repaints the widget from the picture it keeps, without a
// pass, so nothing of it reaches paper, the picture or overlay piles.
#include <cmath>

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>

#include "qtdraw/QtSurface.h"
#include "measurement/Comparison.h"
#include "pass/PaintPass.h"
#include "pass/Schematic.h"
#include "pass/TeachingMarks.h"
#include "shell/MainWindow.h"
#include "shell/WindowTrace.h"

namespace morvant {
namespace {

// Widget pixels per logical unit of the screen mapping (isotropic: the
// smaller of the two ratios, as the surface maps).
double screenScale(double magnification) {
    const double sx = saturateLogical(kLogicalWidth * magnification) / double(kLogicalWidth);
    const double sy = saturateLogical(kLogicalHeight * magnification) / double(kLogicalHeight);
    return std::min(sx, sy);
}

PointReadout readoutUnder(const AppModel& model, const QPoint& at) {
    const double scale = screenScale(model.choices().displayMagnification);
    if (!(scale > 0.0)) return {};
    return readoutAtPoint(model.circuit(), model.passState().viewports, *analysisInfo(model.choices().analysis).kind,
                          at.x() / scale, at.y() / scale, model.drawn());
}

// The measured point the readout at `hz` names, its phase on its mark's turn.
std::optional<MeasuredPoint> measuredUnder(const AppModel& model, double hz) {
    const MeasuredMarks& measured = model.extras().measured;
    return nearestMeasuredAsDrawn(measured, model.circuit(),
                                  comparedCurveAsDrawn(measured, model.circuit(), model.drawn()), hz);
}

}  // namespace

void PictureWidget::setReadoutEnabled(bool on) {
    readoutOn_ = on;
    setMouseTracking(on);
    if (!on) hideReadout();
    const QPoint origin = mapToGlobal(QPoint(0, 0));
    traceReadout(QString("%1 origin=%2,%3 picture=%4 passes=%5")
                     .arg(on ? "on" : "off")
                     .arg(origin.x())
                     .arg(origin.y())
                     .arg(pictureChecksum(picture_))
                     .arg(passes_));
}

void PictureWidget::showReadoutAt(const QPoint& at) {
    if (!readoutOn_) return;
    readoutAt_ = at;
    updateReadoutOnly();
    tellReadoutListener();
}

void PictureWidget::setReadoutListener(ReadoutListener listener) {
    readoutListener_ = std::move(listener);
    tellReadoutListener();
}

void PictureWidget::tellReadoutListener() {
    if (!readoutListener_) return;
    const PointReadout r = readoutAt_ ? readoutUnder(face_.model, *readoutAt_) : PointReadout{};
    if (!r.found) {
        readoutListener_(0.0, {}, {});
        return;
    }
    std::vector<QStringList> rows;
    for (const ReadoutRow& row : readoutRows(r.readout))
        rows.push_back({QString::fromStdString(row.ratio), QString::fromStdString(row.gainDb),
                        QString::fromStdString(row.phaseDeg)});
    readoutListener_(r.readout.hz, QString::fromStdString(readoutFrequencyText(r.readout.hz)), rows);
}

void PictureWidget::hideReadout() {
    if (!readoutAt_) return;
    readoutAt_.reset();
    updateReadoutOnly();
    tellReadoutListener();
    traceReadout("leave picture=" + pictureChecksum(picture_) + " passes=" + QString::number(passes_));
}

void PictureWidget::updateReadoutOnly() {
    if (!pendingFull_) overlayOnly_ = true;
    update();
}

void PictureWidget::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    if (!readoutOn_) return;
    QElapsedTimer timer;
    timer.start();
    showReadoutAt(event->position().toPoint());
    // us= times the move's own work (finding the readout, telling the panel);
    // the paint follows from the event loop and logs "readout frame us=", the
    // time from this move to the widget painted with it.
    if (windowTraceEnabled()) {
        if (!readoutMoved_.isValid()) readoutMoved_ = timer;
        const PointReadout r = readoutUnder(face_.model, *readoutAt_);
        // measured= the file line of the measured point the box shows (0: none).
        const std::optional<MeasuredPoint> nearest = r.found ? measuredUnder(face_.model, r.readout.hz) : std::nullopt;
        traceReadout(QString("move %1 %2 found=%3 hz=%4 us=%5 measured=%6 picture=%7 passes=%8")
                         .arg(readoutAt_->x())
                         .arg(readoutAt_->y())
                         .arg(r.found ? 1 : 0)
                         .arg(r.found ? r.readout.hz : 0.0, 0, 'g', 6)
                         .arg(timer.nsecsElapsed() / 1000)
                         .arg(nearest ? nearest->line : 0)
                         .arg(pictureChecksum(picture_))
                         .arg(passes_));
    }
}

SchematicPart PictureWidget::partAt(const QPoint& at) const {
    const AppModel& model = face_.model;
    if (!isSchematicAnalysis(model.choices().analysis)) return SchematicPart::None;
    const double scale = screenScale(model.choices().displayMagnification);
    if (!(scale > 0.0)) return SchematicPart::None;
    return schematicPartAt(static_cast<int>(std::floor(at.x() / scale)), static_cast<int>(std::floor(at.y() / scale)));
}

void PictureWidget::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !partListener_) return;
    const SchematicPart part = partAt(event->position().toPoint());
    if (part != SchematicPart::None) partListener_(part);
}

void PictureWidget::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    hideReadout();
}

void PictureWidget::paintReadout(QPainter& painter) {
    if (!readoutAt_) return;
    const AppModel& model = face_.model;
    const PointReadout r = readoutUnder(model, *readoutAt_);
    if (!r.found) return;
    const PassChoices& choices = model.choices();
    painter.save();
    QtSurface surface(painter);
    // The curves' dots in the picture's colours: the accessible ones when chosen.
    const DrawContext dc = screenContext(surface, choices, model.palette(), face_.window);
    const std::optional<MeasuredPoint> measured = measuredUnder(model, r.readout.hz);
    drawReadout(dc, model.passState().viewports, *analysisInfo(choices.analysis).kind, r.readout, r.locusCurve,
                measured ? &*measured : nullptr);
    painter.restore();
}

void MainWindow::setReadoutShown(bool on) { client_->setReadoutEnabled(on); }

void MainWindow::setAnnotationsShown(bool on) {
    // The annotations are part of the picture: it is drawn again, erased, when
    // they come or go (see ModelRepaints).
    model_.setAnnotationsShown(on);
}

}  // namespace morvant
