// The window in two languages: the language the locale picks, the
// translators' catalogue of the window's texts, every menu, dialog, message
// and the explore panel in English without a Japanese character left, the
// switch in the 探索 menu, and Japanese exactly as it always was.
#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>
#include <map>
#include <set>

#include "FakeDesktopServices.h"
#include "TestSupport.h"
#include "shell/Commands.h"
#include "shell/Dialogs.h"
#include "shell/ExploreMenu.h"
#include "shell/ExplorePanel.h"
#include "shell/MainWindow.h"
#include "shell/QtTranslations.h"
#include "shell/Resources.h"
#include "shell/WindowLanguage.h"
#include "text/ShiftJis.h"

namespace morvant::testing {
namespace {

// Kana, kanji, the Japanese punctuation and the full- and half-width forms.
bool hasJapanese(const QString& text) {
    // Working on UCS-4 code points tests characters beyond the Basic Multilingual Plane whole, not
    // as surrogate halves; the first match ends the scan.
    for (const char32_t c : text.toUcs4()) {
        if ((c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
            (c >= 0xFF00 && c <= 0xFFEF))
            return true;
    }
    return false;
}

// localeLanguage gets a lookup function instead of the process environment, so the cases never
// touch the real locale. The expectations fix the order: LC_ALL over LC_MESSAGES over LANG,
// LANGUAGE over all of them unless the locale is C or POSIX, and an empty value counts as unset.
TEST(LocaleLanguage, PicksTheLanguageAsGettextReadsTheLocale) {
    const struct {
        std::map<std::string, std::string> variables;
        Language expected;
    } cases[] = {
        {{}, Language::Japanese},  // no locale: the program's own language
        {{{"LANG", "ja_JP.UTF-8"}}, Language::Japanese},
        {{{"LANG", "ja"}}, Language::Japanese},
        {{{"LANG", "en_US.UTF-8"}}, Language::English},
        {{{"LANG", "de_DE.UTF-8"}}, Language::English},
        {{{"LANG", "jam_JM"}}, Language::English},  // not Japanese, though it starts with "ja"
        {{{"LANG", "C"}}, Language::Japanese},
        {{{"LANG", "POSIX"}}, Language::Japanese},
        {{{"LANG", "C.UTF-8"}}, Language::Japanese},
        {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}}, Language::English},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, Language::Japanese},
        {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LC_ALL", "en_GB.UTF-8"}}, Language::English},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", ""}}, Language::English},  // empty is unset
        {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "en:ja"}}, Language::English},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ja"}}, Language::Japanese},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ""}}, Language::English},
        {{{"LANG", "C"}, {"LANGUAGE", "en"}}, Language::Japanese},  // the C locale ignores LANGUAGE
        {{{"LANGUAGE", "en"}}, Language::Japanese},
        {{{"LC_ALL", "POSIX"}, {"LANG", "en_US.UTF-8"}}, Language::Japanese},
    };
    for (const auto& c : cases) {
        std::string shown;
        // Names the failing case's variables, for example "LANG=ja_JP.UTF-8 LC_ALL=en_US.UTF-8 ";
        // std::map keeps them in name order.
        for (const auto& [name, value] : c.variables) shown += name + "=" + value + " ";
        SCOPED_TRACE(shown);
        // Like getenv, the lambda returns nullptr for a variable the case lacks. The returned
        // pointer stays valid because the case outlives the call.
        EXPECT_EQ(localeLanguage([&c](const char* name) -> const char* {
                      const auto it = c.variables.find(name);
                      return it == c.variables.end() ? nullptr : it->second.c_str();
                  }),
                  c.expected);
    }
}

// One message element of the Qt Linguist .ts catalogue, keyed by its context and source text.
struct CatalogueMessage {
    QString context;
    QString source;
    QString translation;
    QString type;  // "unfinished", "obsolete", "vanished" or empty when finished
};

// Reads the catalogue from the source tree, the file translators edit, not the compiled copy.
std::vector<CatalogueMessage> readCatalogue() {
    QFile file(QStringLiteral(MORVANT_SOURCE_DIR "/i18n/window/morvant_en.ts"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<CatalogueMessage> messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        // Only start elements count; text, comments and end elements are skipped.
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        // A context's name comes before its messages, so each message takes the latest context
        // read.
        if (xml.name() == QLatin1String("name")) context = xml.readElementText();
        if (xml.name() == QLatin1String("message")) messages.push_back({context, {}, {}, {}});
        // Relies on each source and translation element lying inside a message element, so
        // messages already holds the entry being filled.
        if (xml.name() == QLatin1String("source")) messages.back().source = xml.readElementText();
        if (xml.name() == QLatin1String("translation")) {
            // The type attribute must be read first, because readElementText leaves the reader on
            // the end element, which has no attributes.
            messages.back().type = xml.attributes().value("type").toString();
            messages.back().translation = xml.readElementText();
        }
    }
    // On a parse error atEnd turns true and the loop stops, so the error is reported here rather
    // than showing only as missing messages.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

// For each message this checks that its context/source pair is unique, that it is finished, and
// that its translation is non-blank and free of Japanese. The translation must carry a %1 exactly
// when the source does. The .qm file loaded from resources must give the same text.
TEST(WindowCatalogue, EveryTextHasAFinishedEnglishTranslationAndTheProgramCarriesIt) {
    const std::vector<CatalogueMessage> messages = readCatalogue();
    ASSERT_FALSE(messages.empty());
    QTranslator compiled;
    ASSERT_TRUE(compiled.load(QStringLiteral(":/morvant/i18n/morvant_en.qm")));
    std::set<std::pair<QString, QString>> keys;
    for (const CatalogueMessage& m : messages) {
        SCOPED_TRACE((m.context + " / " + m.source).toStdString());
        // insert gives false in .second for a pair already in the set, which is the duplicate.
        EXPECT_TRUE(keys.insert({m.context, m.source}).second) << "given twice";
        EXPECT_TRUE(m.type.isEmpty()) << m.type.toStdString();
        EXPECT_FALSE(m.translation.trimmed().isEmpty());
        EXPECT_FALSE(hasJapanese(m.translation)) << m.translation.toStdString();
        // Only presence is compared: a source using %1 twice passes with a translation using it
        // once.
        EXPECT_EQ(m.source.count(QStringLiteral("%1")) > 0, m.translation.count(QStringLiteral("%1")) > 0);
        // The build compiled this very catalogue into the program.
        EXPECT_EQ(compiled.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData()), m.translation);
    }
}

// Every text a user can read on `root` and its children: titles, menu items,
// labels, buttons, group boxes, tabs, table headings, tool tips. The panel's
// 解説 is left out: the teaching layer writes it in the model's language.
QStringList shownTexts(const QWidget& root) {
    // The root's own title comes first; empty texts from any source are dropped at the end.
    QStringList texts{root.windowTitle()};
    // findChildren searches recursively, so actions inside submenus and in the open panel are
    // included.
    for (const QAction* action : root.findChildren<QAction*>()) texts << action->text() << action->toolTip();
    for (const QLabel* label : root.findChildren<QLabel*>()) {
        // The explanation label is skipped by its object name alone; renaming it would bring the
        // model-language text into the checks.
        if (label->objectName() != QLatin1String("explanation")) texts << label->text() << label->toolTip();
    }
    for (const QAbstractButton* button : root.findChildren<QAbstractButton*>()) texts << button->text();
    for (const QGroupBox* box : root.findChildren<QGroupBox*>()) texts << box->title();
    // Child windows, such as dialogs parented to the root, add their titles too.
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        if (widget->isWindow()) texts << widget->windowTitle();
    }
    for (const QTabWidget* tabs : root.findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
    }
    for (const QTableWidget* table : root.findChildren<QTableWidget*>()) {
        for (int i = 0; i < table->columnCount(); ++i) texts << table->horizontalHeaderItem(i)->text();
    }
    // QString() compares equal to an empty string as well, so separators and actions without tool
    // tips add nothing.
    texts.removeAll(QString());
    return texts;
}

// Builds the three classic dialogs from their templates without a parent; the unique_ptrs own and
// destroy them.
std::vector<std::unique_ptr<QDialog>> classicDialogs() {
    std::vector<std::unique_ptr<QDialog>> dialogs;
    for (const char* name : {"DLG1", "DLG2", "DLG3"}) dialogs.push_back(buildDialog(*loadDialogTemplate(name), nullptr));
    return dialogs;
}

class WindowLanguageTest : public ::testing::Test {
protected:
    // QSettings points at a fresh temporary directory and is cleared, so no remembered language
    // from the user or another test applies. The window then starts in Japanese whatever the
    // locale.
    void SetUp() override {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        QSettings().clear();
        window = std::make_unique<MainWindow>();
        window->startInLanguage(Language::Japanese);
        window->showWithFirstDrawing();
    }
    // The window goes before the application's translators are set back to Japanese, so a test
    // that switched to English leaves no English Qt texts for the next test.
    void TearDown() override {
        window.reset();
        installLanguage(*QCoreApplication::instance(), Language::Japanese);
    }

    // Returns the first action whose data matches. Actions that open a submenu are skipped, so
    // only a menu item matches; nullptr when none does.
    QAction* action(int data) const {
        for (QAction* a : window->findChildren<QAction*>())
            if (a->data().toInt() == data && !a->menu()) return a;
        return nullptr;
    }
    // The explore menu is found by its text-key property, not its shown title, so the lookup works
    // in either language. Inside it, the item whose data equals the language's enum value is the
    // switch.
    QAction* languageAction(Language language) const {
        QMenu* explore = nullptr;
        for (QMenu* menu : window->menuBar()->findChildren<QMenu*>())
            if (menu->menuAction()->property("morvantTextKey").toString() == QString::fromUtf8(kLanguageMenuTitle))
                explore = menu;
        if (explore == nullptr) return nullptr;
        for (QAction* a : explore->actions())
            if (a->data().toInt() == static_cast<int>(language)) return a;
        return nullptr;
    }
    // An ASSERT in a void helper returns only from the helper; the calling test carries on.
    void openPanel() {
        QAction* panel = action(static_cast<int>(ExploreCommand::Panel));
        ASSERT_NE(panel, nullptr);
        panel->trigger();
        ASSERT_NE(window->findChild<ExplorePanel*>(), nullptr);
    }
    // What the shell says in message boxes for the help, the version, a refused
    // magnification and the data file's failures, as UTF-8 captions and texts.
    QStringList messageTexts() {
        // Each command reports through the fake desktop. Its queued dialog and file answers are
        // used in order by the commands that ask.
        FakeDesktopServices desktop;
        handleCommand(window->face(), kCmdHelp, desktop);
        handleCommand(window->face(), kCmdVersion, desktop);
        // The answer sets every edit field to "99" and returns 1, accepting the magnification
        // dialog with a value the shell refuses.
        desktop.dialogAnswers.push_back([](std::map<int, std::string>& edits) {
            for (auto& [id, text] : edits) text = "99";
            return 1;
        });
        handleCommand(window->face(), kCmdMagnification, desktop);
        // With no file answer queued, the picker returns nothing and the open is cancelled.
        handleCommand(window->face(), kCmdOpenData, desktop);  // cancelled
        desktop.fileAnswers.push_back(settingsDir.filePath("missing.dat"));
        handleCommand(window->face(), kCmdOpenData, desktop);
        desktop.fileAnswers.push_back(settingsDir.filePath("graph.txt"));
        handleCommand(window->face(), kCmdSaveData, desktop);
        desktop.fileAnswers.push_back(settingsDir.filePath("no/such/folder/graph.dat"));
        handleCommand(window->face(), kCmdSaveData, desktop);
        // The count pins how many boxes the commands above produce, so a box that goes silent
        // fails here.
        EXPECT_EQ(desktop.messages.size(), 8u);
        QStringList texts;
        for (const ShownMessage& m : desktop.messages)
            texts << QString::fromStdString(sjisToUtf8(m.caption)) << QString::fromStdString(sjisToUtf8(m.text));
        texts.removeAll(QString());
        return texts;
    }
    // Everything above: the window with its menus and open panel, the classic
    // dialogs and the message boxes.
    QStringList everyText() {
        // The window's texts come first, then each dialog's, then the messages. Two calls in the
        // same state therefore give equal lists in the same order, which the switching test relies
        // on.
        QStringList texts = shownTexts(*window);
        for (const auto& dialog : classicDialogs()) texts << shownTexts(*dialog);
        return texts << messageTexts();
    }

    // Also holds the files that messageTexts names; being declared first, it is destroyed after
    // the window.
    QTemporaryDir settingsDir;
    std::unique_ptr<MainWindow> window;
};

// Switches to English before opening the panel, then makes the panel show a latch warning and
// refused-value messages, so those texts are checked too.
TEST_F(WindowLanguageTest, InEnglishNoJapaneseIsLeftInMenusDialogsMessagesOrThePanel) {
    window->startInLanguage(Language::English);
    openPanel();
    // A curve that latches, and a refused value: their warnings show too.
    Circuit latching = designCircuit();
    latching.curves[2].ratio = -0.05;
    window->model().setCircuit(latching);
    auto* panel = window->findChild<ExplorePanel*>();
    panel->editor("couplingCapacitance")->setText("-1");
    // Return commits each edit; -1 for the capacitance and "x" for the compared ratio are both
    // refused.
    QTest::keyClick(panel->editor("couplingCapacitance"), Qt::Key_Return);
    panel->comparedRatioEditor()->setText("x");
    QTest::keyClick(panel->comparedRatioEditor(), Qt::Key_Return);
    EXPECT_FALSE(panel->latchWarningShown().isEmpty());
    EXPECT_FALSE(panel->messageFor("couplingCapacitance").isEmpty());
    const QStringList texts = everyText();
    // The two positive checks keep an empty or wrong list from passing the no-Japanese loop with
    // nothing to check.
    EXPECT_TRUE(texts.contains(QStringLiteral("File")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Explore Panel")));
    for (const QString& text : texts) EXPECT_FALSE(hasJapanese(text)) << text.toStdString();
    // Qt's own translations follow the window's language too.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));  // Qt's own English
}

// In Japanese, no text may equal an English translation that differs from every source text.
TEST_F(WindowLanguageTest, InJapaneseNoEnglishTranslationShowsAndQtSpeaksJapanese) {
    openPanel();
    // The English texts, but those the classic window shows as they are
    // (its "OK", the data file's "File" caption).
    std::set<QString> english, sources;
    for (const CatalogueMessage& m : readCatalogue()) {
        english.insert(m.translation);
        sources.insert(m.source);
    }
    // Erasing every source leaves only strings that could appear solely through translation.
    for (const QString& source : sources) english.erase(source);
    const QStringList texts = everyText();
    // The two trailing spaces belong to the menu title as the window shows it.
    EXPECT_TRUE(texts.contains(QStringLiteral("ファイル  ")));
    EXPECT_TRUE(texts.contains(QStringLiteral("電子回路解析（Ｍｏｒｖａｎｔ）")));
    for (const QString& text : texts) EXPECT_FALSE(english.count(text)) << text.toStdString();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
}

// Nothing is remembered at first. The English item then switches the model and redraws the
// picture, stores the choice and checks the items. Switching back must restore the first Japanese
// texts exactly.
TEST_F(WindowLanguageTest, TheMenuSwitchesAtOnceIsRememberedAndComesBackToTheSameJapanese) {
    openPanel();
    const QStringList japanese = everyText();
    EXPECT_EQ(rememberedLanguage(), std::nullopt);

    // The number of drawings before the switch; waiting up to 10 seconds for it to grow shows the
    // picture was redrawn.
    const int passes = window->client().passesDrawn();
    ASSERT_NE(languageAction(Language::English), nullptr);
    languageAction(Language::English)->trigger();
    EXPECT_EQ(window->model().language(), Language::English);  // the picture's texts
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->client().passesDrawn() > passes; }, 10000));
    EXPECT_EQ(rememberedLanguage(), Language::English);
    EXPECT_EQ(startupLanguage(), Language::English);  // the choice wins over any locale
    EXPECT_TRUE(languageAction(Language::English)->isChecked());
    EXPECT_FALSE(languageAction(Language::Japanese)->isChecked());
    // Only the window is checked here; the dialogs and messages in English are covered by the
    // first window test.
    const QStringList english = shownTexts(*window);
    EXPECT_TRUE(english.contains(QStringLiteral("Circuit Analysis (Morvant)")));
    EXPECT_TRUE(english.contains(QStringLiteral("Graph Constants (Axis Ranges)")));  // the open panel
    EXPECT_TRUE(english.contains(QStringLiteral("Curve 1")));
    EXPECT_TRUE(english.contains(QStringLiteral("Against Measurement")));
    for (const QString& text : english) EXPECT_FALSE(hasJapanese(text)) << text.toStdString();

    languageAction(Language::Japanese)->trigger();
    EXPECT_EQ(rememberedLanguage(), Language::Japanese);
    EXPECT_EQ(window->model().language(), Language::Japanese);
    // Comparing whole lists, order included, shows the round trip left no English and no changed
    // text.
    EXPECT_EQ(everyText(), japanese);
}

}  // namespace
}  // namespace morvant::testing
