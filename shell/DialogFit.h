#pragma once
// Small courtesies of the system dialogs: a message box wide enough for its
// whole caption, file dialogs that open where the user last was, windows kept
// on the screen, and settings kept under the program's own name.

#include <QString>

class QMessageBox;
class QWidget;

namespace morvant {

// Widens `box` so that its caption shows whole in a window manager's title bar
// (the caption's width in the title font, plus room for the bar's buttons), as
// the program's original platform widened its boxes to fit. Never narrows it.
void widenToFitCaption(QMessageBox& box);

// Moves the window `window` (shown, so that its frame is known) wholly inside
// the available area of the screen it is mostly on, shrinking it first when it
// is larger: a remembered place from another screen or from a window manager
// that let the title bar leave the screen never hides part of it.
void keepWindowOnScreen(QWidget& window);

// Names the program for QSettings, so that its settings are kept in
// <config>/morvant/morvant.conf. Settings an earlier version left under Qt's
// "Unknown Organization" folder are taken over once, when there are none yet;
// the old file stays as it was.
void nameProgramSettings();

// The folder of the file last chosen in a file dialog (QSettings), or an empty
// string when none was chosen yet or that folder is gone.
QString lastFileFolder();

// Remembers the folder holding `chosenFile` for the next file dialog.
void rememberFileFolder(const QString& chosenFile);

}  // namespace morvant
