/*
 * Writes trace lines on standard error when MORVANT_TRACE turns tracing on; each public trace
 * function checks windowTraceEnabled first and otherwise does nothing. One file-wide timer links
 * traceExploreChange to the next tracePaint. An event filter installed per menu logs the item
 * positions each time that menu is shown. The pixel helpers (ink box, odd runs) read the pictures
 * as RGB32 rows, and the checksum hashes each row's pixel bytes.
 */
#include "shell/WindowTrace.h"

#include <algorithm>
#include <cstdio>

#include <QAction>
#include <QElapsedTimer>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "pass/PaintPass.h"

namespace morvant {

namespace {

// Flushing after each line lets a script reading the pipe see the line at once, not only when a
// buffer fills.
void writeLine(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

// traceExploreChange starts it and the next tracePaint reads and invalidates it, so only the first
// paint after a change logs its time.
QElapsedTimer exploreChange;  // valid from a panel change to its paint

QString inkBox(const QImage& picture) {
    // The box starts inverted (left past the right edge, right at -1), so any ink pixel shrinks
    // it, and right still at -1 means none was found.
    int left = picture.width(), top = picture.height(), right = -1, bottom = -1;
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // Alpha is forced to opaque before comparing, so a white pixel counts as no ink
            // whatever its alpha.
            if ((row[x] | 0xff000000u) == white) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return "none";
    return QString("%1,%2,%3,%4").arg(left).arg(top).arg(right).arg(bottom);
}

// Logs where the items of a drop-down are once it is on screen.
class MenuShowLogger final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (menu && event->type() == QEvent::Show) logItems(*menu);
        // Returning false lets the Show event go on to the menu; the filter only watches.
        return false;
    }

private:
    static void logItems(const QMenu& menu) {
        for (QAction* action : menu.actions()) {
            // In the screen's device pixels, where a click from outside lands.
            const QPoint centre = menu.mapToGlobal(menu.actionGeometry(action).center()) * menu.devicePixelRatio();
            writeLine(QString("menu-item %1 %2 %3 %4")
                          .arg(action->data().toInt())
                          .arg(centre.x())
                          .arg(centre.y())
                          .arg(action->text()));
        }
    }
};

}  // namespace

bool windowTraceEnabled() {
    static const bool enabled = [] {
        const QByteArray value = qgetenv("MORVANT_TRACE");
        // Evaluated once per process, so a change to the variable after the first call is not
        // seen. Example: "1" or "yes" turn tracing on, while "" or "0" leave it off.
        return !value.isEmpty() && value != "0";
    }();
    return enabled;
}

void tracePaint(const char* kind, bool erase, const QImage& picture, const PassChoices& ds) {
    if (!windowTraceEnabled()) return;
    if (exploreChange.isValid()) {
        writeLine(QString("explore-step %1").arg(double(exploreChange.nsecsElapsed()) / 1e6, 0, 'f', 2));
        exploreChange.invalidate();
    }
    // Converting to RGB32 lets inkBox read each scanline as QRgb values, whatever format the
    // picture arrived in.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    writeLine(QString("paint %1 erase=%2 mapping=%3x%4 analysis=%5 picture=%6x%7 ink=%8")
                  .arg(kind)
                  .arg(erase ? 1 : 0)
                  .arg(static_cast<int>(kLogicalWidth * ds.displayMagnification))
                  .arg(static_cast<int>(kLogicalHeight * ds.displayMagnification))
                  .arg(static_cast<int>(ds.analysis) + 1)  // 1 gain and phase .. 4 locus
                  .arg(picture.width())
                  .arg(picture.height())
                  .arg(inkBox(rgb)));
}

int oddInkRuns(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width();) {
            int end = x + 1;
            while (end < rgb.width() && row[end] == row[x]) ++end;
            // Example: a grey run from x=2 to x=5 (length 4) is not counted, but one starting at
            // x=3, or one of length 3, is. White runs never count.
            if ((row[x] & 0xffffffu) != 0xffffffu && (x % 2 != 0 || (end - x) % 2 != 0)) ++count;
            x = end;
        }
    }
    return count;
}

void tracePictureResolution(const QImage& picture) {
    if (!windowTraceEnabled()) return;
    writeLine(QString("resolution ratio=%1 device=%2x%3 odd-runs=%4")
                  .arg(picture.devicePixelRatio())
                  .arg(picture.width())
                  .arg(picture.height())
                  .arg(oddInkRuns(picture)));
}

void traceMenuBar(const QMenuBar& bar) {
    if (!windowTraceEnabled()) return;
    int index = 0;
    for (QAction* action : bar.actions()) {
        const QPoint centre = bar.mapToGlobal(bar.actionGeometry(action).center()) * bar.devicePixelRatio();
        writeLine(QString("menu-title %1 %2 %3 %4").arg(index++).arg(centre.x()).arg(centre.y()).arg(action->text()));
    }
}

void traceMenuWhenShown(QMenu& menu) {
    if (!windowTraceEnabled()) return;
    // The filter is parented to the menu, so Qt deletes it along with the menu.
    menu.installEventFilter(new MenuShowLogger(&menu));
}

void traceMeasuredMarks(int count) {
    if (windowTraceEnabled()) writeLine(QString("measured-marks %1").arg(count));
}

void traceCommand(int id) {
    if (windowTraceEnabled()) writeLine(QString("command %1").arg(id));
}

void traceKey(unsigned char byte) {
    if (windowTraceEnabled()) writeLine(QString("key %1").arg(static_cast<int>(byte)));
}

void traceReadout(const QString& detail) {
    if (windowTraceEnabled()) writeLine("readout " + detail);
}

QString pictureChecksum(const QImage& picture) {
    quint64 hash = 14695981039346656037ull;
    // Per row, only the width times one pixel's whole bytes is hashed, so for a 32-bit picture the
    // padding at a scanline's end stays out.
    const qsizetype rowBytes = qsizetype(picture.width()) * ((picture.depth() + 7) / 8);
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* row = picture.constScanLine(y);
        // Each byte is XORed in and then multiplied, the FNV-1a step the header names.
        for (qsizetype i = 0; i < rowBytes; ++i) hash = (hash ^ row[i]) * 1099511628211ull;
    }
    return QString::number(hash, 16);
}

void traceExploreChange() {
    if (windowTraceEnabled()) exploreChange.start();
}

void traceWidget(const QString& name, const QWidget& widget) {
    if (!windowTraceEnabled()) return;
    // Unlike the menu lines, this centre is not multiplied by the device pixel ratio, so it stays
    // in Qt's logical pixels.
    const QPoint centre = widget.mapToGlobal(widget.rect().center());
    writeLine(QString("widget %1 %2 %3").arg(name).arg(centre.x()).arg(centre.y()));
}

void traceSpiceMarks(int count) {
    if (windowTraceEnabled()) writeLine(QString("spice-marks %1").arg(count));
}

}  // namespace morvant
