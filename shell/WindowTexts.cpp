/*
 * Stores each text's Japanese key and context as dynamic properties on the Qt object it labels.
 * retranslateWindowTexts can then walk an object tree later and look every stored key up again in
 * the installed catalogue.
 */
#include "shell/WindowTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include "shell/QtTranslations.h"

namespace morvant {
namespace {

// The key and its context, kept on the object.
constexpr const char* kKeyProperty = "morvantTextKey";
constexpr const char* kContextProperty = "morvantTextContext";

// The context is copied into a QByteArray, so the object keeps its own copy and not the caller's
// pointer.
void keep(QObject& object, const char* context, const QString& japanese) {
    object.setProperty(kKeyProperty, japanese);
    object.setProperty(kContextProperty, QByteArray(context));
}

void show(QAction& action, const QString& text) { action.setText(text); }

// Check boxes are QAbstractButtons, so they take the button branch. Any other widget gets the text
// as its window title.
void show(QWidget& widget, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(&widget)) label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(&widget)) button->setText(text);
    else if (auto* box = qobject_cast<QGroupBox*>(&widget)) box->setTitle(text);
    else widget.setWindowTitle(text);
}

template <typename Shown>
void retranslate(Shown& shown) {
    const QVariant key = shown.property(kKeyProperty);
    // An object never given a text through setWindowText has no such property and keeps whatever
    // it shows.
    if (!key.isValid()) return;
    show(shown, windowText(shown.property(kContextProperty).toByteArray().constData(), key.toString()));
}

}  // namespace

QString windowText(const char* context, const QString& japanese) {
    // Qt's translate returns the source text itself when the catalogue has no entry, so an
    // untranslated text shows in Japanese.
    return QCoreApplication::translate(context, japanese.toUtf8().constData());
}

const std::string& windowText(const Message& message) {
    return installedLanguage() == Language::English ? message.english : message.japanese;
}

void setWindowText(QAction& action, const char* context, const QString& japanese) {
    keep(action, context, japanese);
    show(action, windowText(context, japanese));
}

void setWindowText(QWidget& widget, const char* context, const QString& japanese) {
    keep(widget, context, japanese);
    show(widget, windowText(context, japanese));
}

void retranslateWindowTexts(QObject& root) {
    if (auto* action = qobject_cast<QAction*>(&root)) retranslate(*action);
    if (auto* widget = qobject_cast<QWidget*>(&root)) retranslate(*widget);
    // findChildren searches recursively by default, so every descendant action and widget is
    // visited, not only direct children.
    for (QAction* action : root.findChildren<QAction*>()) retranslate(*action);
    for (QWidget* widget : root.findChildren<QWidget*>()) retranslate(*widget);
}

}  // namespace morvant
