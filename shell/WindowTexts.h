#pragma once
// The window's texts in the language installed (see QtTranslations.h). Each
// text is written in Japanese, in the code or in resources/, and that Japanese
// is its key in the translators' catalogue, under a context naming where it
// shows. A widget given its text here keeps the key, so that a change of
// language shows it again in the new one.

#include <string>

#include <QString>

#include "io/Message.h"

class QAction;
class QObject;
class QWidget;

namespace morvant {

// Where the texts show; the catalogue's contexts.
inline constexpr const char* kMenuTexts = "Menu";        // the menu bar and its items
inline constexpr const char* kDialogTexts = "Dialog";    // the classic dialogs and message boxes
inline constexpr const char* kPanelTexts = "Panel";      // the explore panel
inline constexpr const char* kWindowTexts = "Window";    // the captions, file dialogs and windows of the explorations

// `japanese` in the language installed.
QString windowText(const char* context, const QString& japanese);

// A refusal or failure from below the window, in the language installed.
const std::string& windowText(const Message& message);

// Shows `japanese` translated as the text of `action` (a menu's own action
// for its title), a label, a button, a check box or a group box; a top-level
// widget gets it as its title.
void setWindowText(QAction& action, const char* context, const QString& japanese);
void setWindowText(QWidget& widget, const char* context, const QString& japanese);

// Shows every text given with setWindowText under `root` (itself included)
// again in the language installed.
void retranslateWindowTexts(QObject& root);

}  // namespace morvant
