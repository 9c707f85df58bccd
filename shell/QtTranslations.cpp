/*
 * Switches the application between Japanese (Qt's qt_ja catalogue) and English (the program's
 * compiled-in catalogue). Each loader parents a new translator to the application and deletes it
 * again, returning null, when loading fails. installLanguage removes and deletes whatever it
 * installed before, then installs only the catalogue the language needs, kept in a QPointer.
 */
#include "shell/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace morvant {
namespace {

// The catalogues installed by installLanguage, owned by the application: a
// translator must outlive every text it serves.
QPointer<QTranslator> installedQtJapanese;
QPointer<QTranslator> installedProgramEnglish;
// Japanese until installLanguage runs; recorded even when the catalogue then fails to load.
Language installed = Language::Japanese;

QTranslator* loadQtJapanese(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), "qt", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    return translator;
}

QTranslator* loadProgramEnglish(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral(":/morvant/i18n/morvant_en.qm"))) {
        delete translator;
        return nullptr;
    }
    return translator;
}

void uninstall(QPointer<QTranslator>& translator) {
    if (translator.isNull()) return;
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

}  // namespace

// The translator is not kept in installedQtJapanese, so installLanguage does not remove this one.
bool installQtJapanese(QCoreApplication& app) {
    QTranslator* translator = loadQtJapanese(app);
    return translator != nullptr && QCoreApplication::installTranslator(translator);
}

bool installLanguage(QCoreApplication& app, Language language) {
    uninstall(installedQtJapanese);
    uninstall(installedProgramEnglish);
    installed = language;
    QPointer<QTranslator>& wanted = language == Language::Japanese ? installedQtJapanese : installedProgramEnglish;
    wanted = language == Language::Japanese ? loadQtJapanese(app) : loadProgramEnglish(app);
    return !wanted.isNull() && QCoreApplication::installTranslator(wanted);
}

Language installedLanguage() { return installed; }

}  // namespace morvant
