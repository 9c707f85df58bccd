#include "shell/DialogFit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QSpacerItem>
#include <algorithm>

namespace morvant {
namespace {

constexpr const char* kLastFolderKey = "files/lastFolder";

// Room a title bar keeps for its icon and its buttons (close, minimise, maximise)
// around the caption, in units of the title font's height.
constexpr int kTitleBarAllowanceInLines = 6;

}  // namespace

void widenToFitCaption(QMessageBox& box) {
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    const int wanted = title.horizontalAdvance(box.windowTitle()) + kTitleBarAllowanceInLines * title.height();
    // QMessageBox lays itself out afresh on every show and ignores a minimum
    // width; a spacer across its grid is what its layout respects.
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr || box.sizeHint().width() >= wanted) return;
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

void keepWindowOnScreen(QWidget& window) {
    QRect frame = window.frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (screen == nullptr) screen = window.screen();
    if (screen == nullptr) return;
    const QRect room = screen->availableGeometry();
    const QRect inside = window.geometry();
    const QMargins frameMargins(inside.left() - frame.left(), inside.top() - frame.top(),
                                frame.right() - inside.right(), frame.bottom() - inside.bottom());
    const QSize largest = room.size().shrunkBy(frameMargins);
    if (inside.width() > largest.width() || inside.height() > largest.height()) {
        window.resize(window.size().boundedTo(largest));
        frame = window.frameGeometry();
    }
    // The frame's top left corner, so that its right and bottom edges stay in
    // and, before them, its left and top edges (the title bar).
    const int x = std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width()));
    const int y = std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height()));
    if (QPoint(x, y) != frame.topLeft()) window.move(x, y);
}

void nameProgramSettings() {
    QCoreApplication::setOrganizationName(QStringLiteral("morvant"));
    QCoreApplication::setApplicationName(QStringLiteral("morvant"));
    QSettings settings;
    if (!settings.allKeys().isEmpty()) return;
    // <config>/Unknown Organization/morvant.conf beside <config>/morvant/.
    const QString config = QFileInfo(QFileInfo(settings.fileName()).absolutePath()).absolutePath();
    const QString earlier = config + QStringLiteral("/Unknown Organization/morvant.conf");
    if (!QFileInfo(earlier).isFile()) return;
    const QSettings old(earlier, QSettings::IniFormat);
    for (const QString& key : old.allKeys()) settings.setValue(key, old.value(key));
}

QString lastFileFolder() {
    const QString folder = QSettings().value(kLastFolderKey).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void rememberFileFolder(const QString& chosenFile) {
    const QString folder = QFileInfo(chosenFile).absolutePath();
    if (!folder.isEmpty()) QSettings().setValue(kLastFolderKey, folder);
}

}  // namespace morvant
