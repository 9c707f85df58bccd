/*
 * Implements DesktopServices with Qt for the main window. Texts arrive in Shift-JIS and are
 * converted for the boxes. File dialogs start in the remembered folder. Repaint requests go to the
 * client widget, and print jobs come from the print dialog.
 */
#include "shell/QtDesktopServices.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "text/ShiftJis.h"
#include "shell/DialogFit.h"
#include "shell/Dialogs.h"
#include "shell/MainWindow.h"
#include "shell/QtPrintJob.h"

namespace morvant {

namespace {

QString fromSjis(std::string_view sjis) {
    return QString::fromStdString(sjisToUtf8(sjis));
}

// Any icon not listed, None included, shows no icon.
QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The dialog's mode comes only from `request.forSaving`: saving accepts new names and opening only
// existing files. A cancel or an empty selection returns nothing and leaves the remembered folder
// alone.
std::optional<QString> runFileDialog(const FileDialogRequest& request, QWidget* owner) {
    QFileDialog dialog(owner, request.title, lastFileFolder(), request.filter);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setAcceptMode(request.forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The first selected file's folder becomes the start of the next dialog.
    rememberFileFolder(dialog.selectedFiles().first());
    return dialog.selectedFiles().first();
}

}  // namespace

ClientSize QtDesktopServices::clientSize() const {
    const QSize size = window_.client().size();
    return {size.width(), size.height()};
}

void QtDesktopServices::beep() {
    QApplication::beep();
}

void QtDesktopServices::flashCaption() {
    window_.flashCaption();
}

void QtDesktopServices::messageBox(std::string_view textSjis, std::string_view captionSjis, MessageIcon icon) {
    QMessageBox box(boxIcon(icon), fromSjis(captionSjis), fromSjis(textSjis), QMessageBox::Ok, &window_);
    // Plain text, so a file name in the message is shown as typed and never read as markup.
    box.setTextFormat(Qt::PlainText);
    widenToFitCaption(box);
    box.exec();
}

int QtDesktopServices::runDialog(std::string_view name, std::map<int, std::string>& edits) {
    // The template dialog is owned by the client widget, and its name is passed as UTF-8.
    return runTemplateDialog(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())), edits,
                             &window_.client());
}

// Each request only marks the picture, and an erase asked for stays in force until the next paint.
void QtDesktopServices::invalidate(bool erase) {
    window_.client().invalidate(erase);
}

std::optional<QString> QtDesktopServices::openFileName(const FileDialogRequest& request) {
    return runFileDialog(request, &window_);
}

std::optional<QString> QtDesktopServices::saveFileName(const FileDialogRequest& request) {
    return runFileDialog(request, &window_);
}

std::unique_ptr<PrintJob> QtDesktopServices::startPrintJob(std::string_view documentName) {
    return runPrintDialog(&window_, documentName);
}

// Override cursors stack in Qt, so each call with true needs one with false, as printGraph pairs
// them.
void QtDesktopServices::setWaitCursor(bool on) {
    if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void QtDesktopServices::closeMainWindow() {
    window_.close();
}

}  // namespace morvant
