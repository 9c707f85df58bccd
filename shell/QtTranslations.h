#pragma once
// The window's texts and Qt's own dialogs (file, print, message boxes) in the
// language chosen. The program's texts are written in Japanese; English comes
// from the translators' catalogue (i18n/window/morvant_en.ts, compiled into
// the program), Qt's Japanese from Qt's own catalogue (qt_ja).

#include "text/Language.h"

class QCoreApplication;

namespace morvant {

// Loads Qt's Japanese catalogue (qt_ja: qtbase and the modules it names) from
// Qt's translation folder and installs it. False when the catalogue is not
// installed (Debian's qt6-translations-l10n); Qt's texts then stay English.
bool installQtJapanese(QCoreApplication& app);

// Puts the application in `language`: for Japanese Qt's Japanese and none of
// the program's catalogue (its texts are Japanese already), for English the
// program's English and Qt's own English. Every widget hears a
// QEvent::LanguageChange when the catalogues change. False when a catalogue
// it needs is missing.
bool installLanguage(QCoreApplication& app, Language language);

// The language installLanguage last put the application in; Japanese before.
Language installedLanguage();

}  // namespace morvant
