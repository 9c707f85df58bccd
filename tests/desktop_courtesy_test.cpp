// What a Linux desktop user expects of the system dialogs: Qt's own texts in
// Japanese like the rest of the program, message boxes as wide as their
// captions, and file dialogs that open in the folder last used.
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "shell/DialogFit.h"
#include "shell/QtTranslations.h"

namespace morvant {
namespace {

TEST(QtJapanese, DialogTextsOfQtAreTranslated) {
    ASSERT_TRUE(installQtJapanese(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("キャンセル"));
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QString("Look in:"));
    EXPECT_NE(QCoreApplication::translate("QPrintDialog", "Print"), QString("Print"));
}

TEST(MessageBoxWidth, TheWholeCaptionFitsTheTitleBar) {
    for (const char* caption : {"回路と使い方の説明", "電子回路解析シミュレーション（Ｍｏｒｖａｎｔ）"}) {
        SCOPED_TRACE(caption);
        QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(caption), QString(), QMessageBox::Ok);
        const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
        const int captionWidth = title.horizontalAdvance(box.windowTitle());
        // Qt's box sizes itself by its text alone.
        EXPECT_LT(box.sizeHint().width(), captionWidth + 3 * title.height());
        widenToFitCaption(box);
        // The caption plus at least three title-bar buttons of the title's height.
        EXPECT_GE(box.sizeHint().width(), captionWidth + 3 * title.height());
    }
    QMessageBox wide(QMessageBox::NoIcon, "x", QString(300, QChar('m')), QMessageBox::Ok);
    const int before = wide.sizeHint().width();
    widenToFitCaption(wide);
    EXPECT_EQ(wide.sizeHint().width(), before);
}

TEST(FileDialogFolder, RemembersTheFolderOfTheLastChosenFile) {
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir folder;
    QDir(folder.path()).mkdir("lab");
    rememberFileFolder(folder.filePath("lab/run1.dat"));
    EXPECT_EQ(lastFileFolder(), QDir(folder.filePath("lab")).absolutePath());
    // A folder removed since is not offered.
    QDir(folder.filePath("lab")).removeRecursively();
    EXPECT_EQ(lastFileFolder(), QString());
}

}  // namespace
}  // namespace morvant
