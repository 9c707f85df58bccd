#include "shell/WindowTrace.h"

#include <algorithm>
#include <cstdio>

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>

#include "shell/WindowState.h"

namespace morvant {

namespace {

void writeLine(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

QString inkBox(const QImage& picture) {
    int left = picture.width(), top = picture.height(), right = -1, bottom = -1;
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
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
        return false;
    }

private:
    static void logItems(const QMenu& menu) {
        for (QAction* action : menu.actions()) {
            const QPoint centre = menu.mapToGlobal(menu.actionGeometry(action).center());
            writeLine(QString("menu-item %1 %2 %3").arg(action->data().toInt()).arg(centre.x()).arg(centre.y()));
        }
    }
};

}  // namespace

bool windowTraceEnabled() {
    static const bool enabled = [] {
        const QByteArray value = qgetenv("MORVANT_TRACE");
        return !value.isEmpty() && value != "0";
    }();
    return enabled;
}

void tracePaint(const char* kind, bool erase, const QImage& picture) {
    if (!windowTraceEnabled()) return;
    const WindowChoices& ds = mainWindowState.choices;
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

void traceMenuBar(const QMenuBar& bar) {
    if (!windowTraceEnabled()) return;
    int index = 0;
    for (QAction* action : bar.actions()) {
        const QPoint centre = bar.mapToGlobal(bar.actionGeometry(action).center());
        writeLine(QString("menu-title %1 %2 %3").arg(index++).arg(centre.x()).arg(centre.y()));
    }
}

void traceMenuWhenShown(QMenu& menu) {
    if (!windowTraceEnabled()) return;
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

}  // namespace morvant
