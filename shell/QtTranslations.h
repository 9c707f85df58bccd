#pragma once
// Qt's own dialogs (file, print, message boxes) in Japanese, like the rest of
// the program, whatever the user's locale.

class QCoreApplication;

namespace morvant {

// Loads Qt's Japanese catalogue (qt_ja: qtbase and the modules it names) from
// Qt's translation folder and installs it. False when the catalogue is not
// installed (Debian's qt6-translations-l10n); Qt's texts then stay English.
bool installQtJapanese(QCoreApplication& app);

}  // namespace morvant
