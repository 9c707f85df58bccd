#include "shell/DialogFit.h"

#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSettings>
#include <QSpacerItem>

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

QString lastFileFolder() {
    const QString folder = QSettings().value(kLastFolderKey).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void rememberFileFolder(const QString& chosenFile) {
    const QString folder = QFileInfo(chosenFile).absolutePath();
    if (!folder.isEmpty()) QSettings().setValue(kLastFolderKey, folder);
}

}  // namespace morvant
