#pragma once
// Small courtesies of the system dialogs: a message box wide enough for its
// whole caption, and file dialogs that open where the user last was.

#include <QString>

class QMessageBox;

namespace morvant {

// Widens `box` so that its caption shows whole in a window manager's title bar
// (the caption's width in the title font, plus room for the bar's buttons), as
// the program's original platform widened its boxes to fit. Never narrows it.
void widenToFitCaption(QMessageBox& box);

// The folder of the file last chosen in a file dialog (QSettings), or an empty
// string when none was chosen yet or that folder is gone.
QString lastFileFolder();

// Remembers the folder holding `chosenFile` for the next file dialog.
void rememberFileFolder(const QString& chosenFile);

}  // namespace morvant
