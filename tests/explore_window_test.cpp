// The explore panel wired to the window: changes become the window's circuit
// and its picture at once, scenario files come and go through the desktop's
// file dialogs, and the last session's values come back only when asked for.
#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include <QCheckBox>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "FakeDesktopServices.h"
#include "SettingsSandbox.h"
#include "TestSupport.h"
#include "teaching/Explanation.h"
#include "pass/TeachingMarks.h"
#include "shell/MeasurementCommands.h"
#include "scenario/ScenarioFile.h"
#include "shell/Commands.h"
#include "shell/DialogFit.h"
#include "shell/ExploreMenu.h"
#include "draw/RecordingSurface.h"
#include "shell/Printing.h"
#include "shell/ExplorePanel.h"
#include "shell/ExploreSession.h"
#include "shell/MainWindow.h"
#include "shell/ModelRepaints.h"
#include "shell/WindowState.h"

namespace morvant::testing {
namespace {

// Stands in for a user editing one field. selectAll and setText replace the whole old text, and
// the Return key press makes the panel accept or refuse the value as it would for typing. A null
// editor is a fatal assertion, but it returns only from this helper, so the calling test goes on
// and reports its own failures as well.
void typeInto(ExplorePanel& panel, const QString& key, const QString& text) {
    QLineEdit* edit = panel.editor(key);
    ASSERT_NE(edit, nullptr) << key.toStdString();
    edit->selectAll();
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Builds a panel, its session and a ModelRepaints on the fixture's model, all talking to a fake
// desktop, so tests can read repaints and file dialogs as recorded values without a window.
// Members are built in declaration order: the desktop exists before repaints takes it, and the
// panel exists before the session takes *panel.
class ExploreSessionTest : public ProgramStateTest {
protected:
    // Comes before everything that touches QSettings. The session writes kLastSessionKey on each
    // accepted change, and one test expects to find no stored values at its start.
    SettingsSandbox settings;
    QTemporaryDir dir;
    FakeDesktopServices desktop;
    // Records each repaint in desktop.invalidations as one bool: true means the picture is erased,
    // false means new curves are drawn over it.
    ModelRepaints repaints{model(), desktop};  // as the window follows its model
    std::unique_ptr<ExplorePanel> panel = std::make_unique<ExplorePanel>();
    // Bound to the fixture's model, so after every accepted edit model().circuit() and
    // panel->circuit() agree, and the model's listeners (repaints, the explanation, the stored
    // last values) follow.
    ExploreSession* session = new ExploreSession(*panel, desktop, model());

    // Writes content to a file in the temporary dir and returns its full path. An open failure is
    // only EXPECT, so the path is still returned and the caller's checks then fail on the bad
    // file.
    QString file(const QString& name, const QByteArray& content) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    }
};

TEST_F(ExploreSessionTest, AnAcceptedChangeIsTheWindowsCircuitAndRepaintsByTheDrawMode) {
    typeInto(*panel, "couplingCapacitance", "100n");
    // The n suffix scales by 1e-9, so the typed "100n" reaches the model as 100e-9.
    EXPECT_EQ(model().circuit().amplifier.couplingCapacitance, 100e-9);
    EXPECT_EQ(model().circuit(), panel->circuit());
    // ASSERT, because the next expectations append to this list. One entry with true means the
    // redraw mode erases before painting the new circuit.
    ASSERT_EQ(desktop.invalidations, (std::vector<bool>{true}));  // redraw mode erases

    model().setOverlayMode();  // the new curves pile on the old
    typeInto(*panel, "feedback[1]", "-5");
    EXPECT_EQ(desktop.invalidations, (std::vector<bool>{true, false}));

    // A negative capacitance is refused. The model keeps 100e-9 and no third invalidation is
    // recorded.
    typeInto(*panel, "couplingCapacitance", "-1");  // refused: nothing changes, nothing repaints
    EXPECT_EQ(model().circuit().amplifier.couplingCapacitance, 100e-9);
    EXPECT_EQ(desktop.invalidations.size(), 2u);
}

// What each change of the model asks of the window: one repaint for what
// shows in the picture, erased but for a new circuit in overlay mode; nothing
// for the classic commands' choices, which repaint by their own rule.
TEST(ModelRepaints, EachChangeInThePictureRepaintsOnceAndOnlyItsOwnModels) {
    // Two models, each with its own repainter and desktop, show that a ModelRepaints hears only
    // its own model.
    AppModel model, other;
    FakeDesktopServices desktop, otherDesktop;
    ModelRepaints repaints{model, desktop};
    ModelRepaints otherRepaints{other, otherDesktop};
    Circuit changed = designCircuit();
    changed.amplifier.couplingCapacitance = 100e-9;
    // Each step holds a name, a change, and the erase flags that this change alone must produce.
    // An empty list means no repaint.
    const struct {
        const char* name;
        std::function<void()> change;
        std::vector<bool> erases;
    } steps[] = {
        {"a circuit in redraw mode", [&] { model.setCircuit(changed); }, {true}},
        {"overlay mode", [&] { model.setOverlayMode(); }, {}},
        {"a circuit in overlay mode piles", [&] { model.setCircuit(designCircuit()); }, {false}},
        {"clear", [&] { model.requestClear(); }, {}},
        {"a circuit after a clear", [&] { model.setCircuit(changed); }, {true}},
        {"the analysis, magnification and key", [&] {
             // These three choices belong to the classic commands, which repaint by their own
             // rule, so all of them together expect no invalidation.
             model.setAnalysis(Analysis::Gain);
             model.setDisplayMagnification(1.2);
             model.setKeyEcho('a');
         }, {}},
        {"annotations on", [&] { model.setAnnotationsShown(true); }, {true}},
        {"annotations on again", [&] { model.setAnnotationsShown(true); }, {}},
        {"the accessible palette", [&] { model.setAccessiblePalette(true); }, {true}},
        {"a compared ratio with no measurement", [&] { model.setComparedRatio(0.05); }, {}},
        {"a measurement", [&] { model.setMeasurement({{1, 1e3, 20.0, std::nullopt}}, "lab.csv"); }, {true}},
        {"its compared ratio", [&] { model.setComparedRatio(0.03); }, {true}},
        {"the same ratio", [&] { model.setComparedRatio(0.03); }, {}},
        {"the measurement removed", [&] { model.removeMeasurement(); }, {true}},
        {"removed again", [&] { model.removeMeasurement(); }, {}},
        {"SPICE marks", [&] { model.setSpiceMarks({}); }, {true}},
    };
    // The list is cleared before each step, so each expectation covers one step only. The steps
    // depend on their order. The ratio 0.05 repaints nothing because no measurement is loaded yet,
    // and 0.03 repaints only after the measurement step. A repeat of the same value (annotations,
    // ratio, removal) repaints nothing.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        desktop.invalidations.clear();
        step.change();
        EXPECT_EQ(desktop.invalidations, step.erases);
    }
    // Every step above changed only `model`, so the second desktop must have recorded nothing.
    EXPECT_TRUE(otherDesktop.invalidations.empty());  // the other model never changed
    other.setCircuit(changed);
    // A new circuit on a model in redraw mode erases, exactly as it did for the first model.
    EXPECT_EQ(otherDesktop.invalidations, std::vector<bool>{true});
}

TEST_F(ExploreSessionTest, ScenarioFilesRoundTripThroughTheFileDialogs) {
    typeInto(*panel, "transconductance", "2.5m");
    typeInto(*panel, "sweep.pointCount", "500");
    // Holds both edits, so the round trip checks more than one field.
    const Circuit saved = panel->circuit();
    // Queues the path the next file dialog will answer with. The request itself is recorded in
    // fileRequests, so the filter and the save flag can be checked.
    desktop.fileAnswers = {dir.filePath("mine.json")};
    session->saveScenario();
    ASSERT_EQ(desktop.fileRequests.size(), 1u);
    EXPECT_EQ(desktop.fileRequests[0].filter, QString("Scenario (*.json)"));
    EXPECT_TRUE(desktop.fileRequests[0].forSaving);

    // Resetting the panel also resets the model, which is checked next. That shows the later open
    // really restores something.
    panel->resetToDesign();
    EXPECT_EQ(model().circuit(), designCircuit());
    desktop.fileAnswers = {dir.filePath("mine.json")};
    session->openScenario();
    // The second request is the open dialog, not a save dialog.
    EXPECT_FALSE(desktop.fileRequests[1].forSaving);
    EXPECT_EQ(panel->circuit(), saved);
    EXPECT_EQ(model().circuit(), saved);
    // The editor shows the value in the same engineering form it was typed in, "2.5m" for 2.5e-3.
    EXPECT_EQ(panel->editor("transconductance")->text(), QString("2.5m"));
}

TEST_F(ExploreSessionTest, ABadFileShowsWhyAndChangesNothing) {
    typeInto(*panel, "couplingCapacitance", "22n");
    const Circuit before = model().circuit();
    // The current circuit serialized correctly; the truncated case keeps its first half.
    const QByteArray good = QByteArray::fromStdString(writeScenario(before));
    // A named pipe nobody writes to: refused at once, the window never waits.
    const QString fifo = dir.filePath("pipe.json");
    // A named pipe with no writer. Opening it for reading would block, so the session must refuse
    // it before reading. mkfifo returns 0 on success.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Each case is refused for a different reason: broken JSON, a cut-off file, another format, a
    // newer version, one byte over kMaxScenarioBytes, an unknown key, a path that does not exist,
    // a directory, and the pipe.
    const QString cases[] = {
        file("broken.json", "{\"format\": \"morvant-scenario\", \"version\": 1, "),
        file("truncated.json", good.left(good.size() / 2)),
        file("foreign.json", R"({"format":"other-program","version":1})"),
        file("newer.json", R"({"format":"morvant-scenario","version":7})"),
        file("huge.json", QByteArray(kMaxScenarioBytes + 1, ' ')),
        file("unknown-key.json", R"({"format":"morvant-scenario","version":1,"Ccc":"1n"})"),
        dir.filePath("missing.json"),
        dir.path(),
        fifo,
    };
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        // Taken before each attempt, so each refused open must add no repaint of its own.
        const size_t repaints = desktop.invalidations.size();
        desktop.fileAnswers = {path};
        session->openScenario();
        // Every refusal leaves a reason in the panel's status line.
        EXPECT_FALSE(panel->statusText().isEmpty());
        EXPECT_EQ(panel->circuit(), before);
        EXPECT_EQ(model().circuit(), before);
        EXPECT_EQ(desktop.invalidations.size(), repaints);
        // Only the pipe case checks the wording, because it needs a message of its own.
        if (path == fifo) {
            EXPECT_TRUE(panel->statusText().contains("名前付きパイプ")) << panel->statusText().toStdString();
        }
    }
    // A nullopt answer is a cancelled dialog. It must change nothing and is not required to show a
    // status.
    desktop.fileAnswers = {std::nullopt};  // cancelled: nothing at all
    session->openScenario();
    EXPECT_EQ(model().circuit(), before);
}

TEST_F(ExploreSessionTest, TheLastSessionComesBackOnlyWhenAskedFor) {
    // With nothing stored yet, restoring leaves the design's values and says so in the status
    // line.
    session->restoreLastSession();
    EXPECT_EQ(panel->statusText(), QString("前回の値はありません。"));
    EXPECT_EQ(model().circuit(), designCircuit());

    typeInto(*panel, "gateDrainCapacitance", "10p");
    typeInto(*panel, "axes.gainMax", "60");
    const Circuit last = model().circuit();

    // The next run: the program starts with the design's values.
    AppModel nextModel;
    FakeDesktopServices nextDesktop;
    ModelRepaints nextRepaints{nextModel, nextDesktop};
    ExplorePanel nextPanel;
    ExploreSession* next = new ExploreSession(nextPanel, nextDesktop, nextModel);
    // A new session starts from the design's values; the stored ones apply only on request.
    EXPECT_EQ(nextPanel.circuit(), designCircuit());
    next->restoreLastSession();
    EXPECT_EQ(nextPanel.circuit(), last);
    EXPECT_EQ(nextModel.circuit(), last);
    // Restoring is one circuit change, so exactly one repaint, an erase.
    EXPECT_EQ(nextDesktop.invalidations.size(), 1u);
}

// The 解説 and the last session's values follow changes of the circuit, once
// each, whoever made them; showing the panel again works nothing out anew.
TEST_F(ExploreSessionTest, TheExplanationAndTheLastValuesFollowEachChangeOnce) {
    // The count of explanations computed by the model. Building the panel computed one.
    const int atStart = model().explanationsComputed();
    EXPECT_EQ(atStart, 1);  // the panel opened with it
    // Showing the window state five times reads the current explanation and must not add to the
    // count.
    for (int i = 0; i < 5; ++i) session->showWindowState();
    EXPECT_EQ(model().explanationsComputed(), atStart);

    typeInto(*panel, "couplingCapacitance", "100n");
    EXPECT_EQ(model().explanationsComputed(), atStart + 1);
    // After an accepted edit, the stored last values are exactly the scenario text of the model's
    // circuit.
    EXPECT_EQ(QSettings().value(kLastSessionKey).toByteArray().toStdString(), writeScenario(model().circuit()));

    // A change the panel did not make: the fields, the 解説 and the last values follow it.
    Circuit other = model().circuit();
    other.amplifier.transconductance = 2.5e-3;
    // The change goes to the model directly, as another face of the model would make it.
    model().setCircuit(other);
    EXPECT_EQ(panel->circuit(), other);
    EXPECT_EQ(panel->editor("transconductance")->text(), QString("2.5m"));
    // The shown explanation is the explanation text built from the new circuit's annotations.
    EXPECT_EQ(panel->explanationShown().toStdString(), explanationText(other, annotateCircuit(other)));
    EXPECT_EQ(QSettings().value(kLastSessionKey).toByteArray().toStdString(), writeScenario(other));
    // Two changes in all, one computation each.
    EXPECT_EQ(model().explanationsComputed(), atStart + 2);
}

// The printed page of changed values carries their list too; the design's
// page has none.
TEST_F(ExploreSessionTest, ThePrintedPageOfChangedValuesSaysSo) {
    // Prints the window through a queued print answer onto a recording surface, then joins every
    // text it drew, one per line, so a test can search the page.
    const auto printedText = [this] {
        RecordingSurface paper;
        desktop.printAnswers.push_back([&paper] { return std::make_unique<RecordingPrintJob>(600, &paper); });
        printGraph(face(), desktop);
        std::string text;
        for (const DrawOp& op : paper.ops())
            if (const auto* t = std::get_if<TextOp>(&op)) text += t->text + "\n";
        return text;
    };
    // The design's own circuit prints with no line of changed values.
    EXPECT_EQ(printedText().find("設計値から変更"), std::string::npos);
    typeInto(*panel, "couplingCapacitance", "1u");
    // After one edit, the page lists that value with its unit, here "1u F".
    EXPECT_NE(printedText().find("設計値から変更: C_c = 1u F"), std::string::npos);
}

// Overlay mode piles circuits on one picture: each changed one gets a
// numbered line of the changed values and its number beside its curves, the
// same circuit again keeps its number, and an erased picture starts afresh.
TEST_F(ExploreSessionTest, OverlaidCircuitsAreNumberedUntilThePictureIsErased) {
    // Paints the window face onto a recording surface and collects its texts in order.
    const auto paintedTexts = [this] {
        RecordingSurface screen;
        paintWindow(face(), screen);
        std::vector<std::string> texts;
        for (const DrawOp& op : screen.ops())
            if (const auto* t = std::get_if<TextOp>(&op)) texts.push_back(t->text);
        return texts;
    };
    // On failure, lists every painted text separated by '|', so the message shows what was drawn
    // instead.
    const auto has = [](const std::vector<std::string>& texts, const std::string& text) -> ::testing::AssertionResult {
        if (std::find(texts.begin(), texts.end(), text) != texts.end()) return ::testing::AssertionSuccess();
        std::string all;
        for (const std::string& t : texts) all += t + "|";
        return ::testing::AssertionFailure() << all;
    };
    // Starts from the design in overlay mode, so the first changed circuit gets number 1.
    panel->resetToDesign();
    model().setOverlayMode();
    typeInto(*panel, "transconductance", "1m");
    std::vector<std::string> texts = paintedTexts();
    EXPECT_TRUE(has(texts, "[1] 設計値から変更: gm = 1m S"));
    EXPECT_TRUE(has(texts, "[1]"));

    typeInto(*panel, "couplingCapacitance", "100n");
    // Painting twice must give the same numbers. Numbers belong to circuits on the picture, not to
    // paint passes.
    for (int again = 0; again < 2; ++again) {
        texts = paintedTexts();
        EXPECT_TRUE(has(texts, "[1] 設計値から変更: gm = 1m S"));
        // The second circuit's line lists every value that differs from the design, not only the
        // newest edit. The typed "100n" shows as "0.1u F".
        EXPECT_TRUE(has(texts, "[2] 設計値から変更: C_c = 0.1u F, gm = 1m S"));
        EXPECT_TRUE(has(texts, "[2]"));
        EXPECT_FALSE(has(texts, "[3]"));
    }

    // Erasing the picture and going back to redraw mode drops the numbering. The current circuit's
    // line comes back without a number and no text starts with '['.
    model().pictureErased();
    model().setRedrawMode();
    texts = paintedTexts();
    EXPECT_TRUE(has(texts, "設計値から変更: C_c = 0.1u F, gm = 1m S"));
    for (const std::string& text : texts) EXPECT_TRUE(text.empty() || text.front() != '[') << text;
}

// Masks off the alpha byte, so any colour other than pure white counts as ink. For example,
// 0xff000000 masks to 0, which differs from 0xffffff, so it is ink.
bool isInk(QRgb pixel) { return (pixel & 0xffffffu) != 0xffffffu; }

// Counts pixels inked in `picture` but white at the same place in `reference`. The count is
// one-sided: ink that exists only in the reference is not counted. The reference must be at least
// as large as the picture.
int extraInk(const QImage& picture, const QImage& reference) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (isInk(picture.pixel(x, y)) && !isInk(reference.pixel(x, y))) ++count;
    return count;
}

// Runs a real MainWindow. Tests read its picture, its menus and the panel it opens, not a
// fixture's fakes.
class ExploreWindowTest : public ProgramStateTest {
protected:
    SettingsSandbox settings;
    std::unique_ptr<MainWindow> window;

    // Shows the window with its first drawing done, so client().picture() already holds the
    // classic picture when a test starts.
    void SetUp() override {
        ProgramStateTest::SetUp();
        window = std::make_unique<MainWindow>();
        window->showWithFirstDrawing();
    }
    PictureWidget& client() { return window->client(); }
    // The window's own model and face, not the fixture's.
    AppModel& model() { return window->model(); }
    WindowFace& face() { return window->face(); }
    ExplorePanel* openPanel() {
        // The explore command is the first item of the eighth menu. The data check makes a moved
        // item fail visibly rather than trigger something else.
        QAction* item = window->menuBar()->actions()[7]->menu()->actions()[0];
        EXPECT_EQ(item->data().toInt(), int(ExploreCommand::Panel));
        item->trigger();
        // The panel is a child of the window, so findChild returns the one instance that was
        // opened.
        return window->findChild<ExplorePanel*>();
    }
    template <typename Action>
    void waitForPaint(Action action) {
        const int before = client().passesDrawn();
        action();
        ASSERT_TRUE(QTest::qWaitFor([&] { return client().passesDrawn() > before; }, 10000));
    }
};

TEST_F(ExploreWindowTest, ThePanelOpensBesideTheWindowWhichKeepsItsPlace) {
    const QRect frame = window->frameGeometry();
    ExplorePanel* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isModal());
    EXPECT_TRUE(panel->isWindow());
    EXPECT_EQ(panel->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    // Right of the window's frame, top edges level, as far right as the screen
    // lets it stay whole (the test's screen is narrower than the two).
    const QRect room = window->screen()->availableGeometry();
    // The panel goes just right of the frame unless that would push it off the screen, in which
    // case its right edge meets the screen's. For example, with frame.right() 999, room.right()
    // 1279 and a panel 400 wide: min(1000, 880) = 880.
    const int besideX = std::min(frame.right() + 1, room.right() + 1 - panel->frameGeometry().width());
    EXPECT_EQ(panel->frameGeometry().topLeft(), QPoint(besideX, frame.top()));
    EXPECT_TRUE(room.contains(panel->frameGeometry()));
    // Opening the panel must not move or resize the window.
    EXPECT_EQ(window->frameGeometry(), frame);
    EXPECT_EQ(panel->circuit(), designCircuit());
    // A second open returns the same panel and makes no new one.
    EXPECT_EQ(openPanel(), panel);  // once; the second time it is raised

    // Its place is remembered for the next run.
    panel->move(50, 60);  // on the screen (a remembered place off every screen is not used)
    // Lets the move be delivered, so the new place is stored before the window is destroyed.
    QCoreApplication::processEvents();
    const QPoint moved = panel->frameGeometry().topLeft();
    // The window is destroyed and the program state reset, but the settings sandbox stays, so the
    // new window reads the stored place.
    window.reset();
    resetProgramState();
    window = std::make_unique<MainWindow>();
    window->showWithFirstDrawing();
    EXPECT_EQ(openPanel()->frameGeometry().topLeft(), moved);
}

TEST_F(ExploreWindowTest, TheCurveLabelsTakeThePalettesColoursOnWhiteSwatches) {
    ExplorePanel* panel = openPanel();
    // The colour a curve label's text is drawn in.
    const auto labelColour = [panel](int i) { return panel->curveSwitch(i)->palette().color(QPalette::WindowText).rgb(); };
    QAction* accessible = nullptr;
    for (QAction* item : window->menuBar()->actions()[7]->menu()->actions())
        if (item->data().toInt() == int(ExploreCommand::AccessiblePalette)) accessible = item;
    ASSERT_NE(accessible, nullptr);
    for (const Palette* palette : {&accessiblePalette(), &classicPalette()}) {
        // Triggers the palette item only when its check state differs from the wanted palette, so
        // each pass selects the right palette whatever state it started in.
        if (accessible->isChecked() != (palette == &accessiblePalette())) accessible->trigger();
        for (int i = 0; i < kCurveCount; ++i) {
            EXPECT_EQ(labelColour(i), QColor::fromRgb(QRgb((*palette)[curveColour(i)])).rgb()) << i;
            // The label's right end, past its text, is white.
            const QImage shown = panel->curveSwitch(i)->grab().toImage();
            // Two pixels in from the right edge, at mid-height, past the label's text, the swatch
            // is white, with alpha masked off.
            EXPECT_EQ(shown.pixel(shown.width() - 2, shown.height() / 2) & 0xffffffu, 0xffffffu) << i;
        }
    }
}

TEST(ProgramSettings, AreKeptUnderTheProgramsNameAndTakeOverTheEarlierOnesOnce) {
    // The program's names are saved here and put back at the end, so later tests keep their
    // settings paths.
    const QString organisation = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    QTemporaryDir dir;
    // Points native user-scope settings at the temporary dir, so both the earlier file and the new
    // one live there.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    ASSERT_TRUE(QDir(dir.path()).mkpath("Unknown Organization"));
    // An earlier settings file under the default organisation name, holding one panel place to
    // take over.
    QSettings(dir.path() + "/Unknown Organization/morvant.conf", QSettings::IniFormat)
        .setValue(kPanelPlaceKey, QPoint(40, 50));

    nameProgramSettings();
    // After naming, the settings file sits in a folder named after the program.
    EXPECT_EQ(QSettings().fileName(), dir.path() + "/morvant/morvant.conf");
    // The earlier value was copied over.
    EXPECT_EQ(QSettings().value(kPanelPlaceKey).toPoint(), QPoint(40, 50));
    QSettings().setValue(kPanelPlaceKey, QPoint(1, 2));
    // A second call copies nothing again, so the value written since, (1, 2), is kept.
    nameProgramSettings();  // once only: the newer value stays
    EXPECT_EQ(QSettings().value(kPanelPlaceKey).toPoint(), QPoint(1, 2));

    QCoreApplication::setOrganizationName(organisation);
    QCoreApplication::setApplicationName(application);
}

TEST_F(ExploreWindowTest, TheChangedPictureIsMarkedAndTheDesignGivesTheClassicOneBack) {
    const QImage classic = client().picture();
    ExplorePanel* panel = openPanel();
    waitForPaint([&] { typeInto(*panel, "couplingCapacitance", "100n"); });
    const QImage changed = client().picture();
    // More than 500 pixels that were white in the classic picture now carry ink.
    EXPECT_GT(extraInk(changed, classic), 500);
    // The mark sits in the band over the print hint, empty in the classic picture.
    const QRect band(0, int(368 * 1.5), changed.width(), int(28 * 1.5));
    EXPECT_GT(extraInk(changed.copy(band), classic.copy(band)), 100);

    // The reset button is found by its object name. Resetting gives back the classic picture pixel
    // for pixel.
    waitForPaint([&] { panel->findChild<QPushButton*>("resetToDesign")->click(); });
    EXPECT_EQ(client().picture(), classic);
    EXPECT_EQ(model().circuit(), designCircuit());
}

TEST_F(ExploreWindowTest, InOverlayModeTheNewCurvesPileOnTheOld) {
    const QImage classic = client().picture();
    // Overlay mode is switched on through the classic command path, which draws once.
    waitForPaint([&] { handleCommand(face(), kCmdOverlay, window->desktop()); });
    ExplorePanel* panel = openPanel();
    waitForPaint([&] { typeInto(*panel, "transconductance", "1m"); });
    const QImage piled = client().picture();
    // docs/explore-overlay.png is this picture: MORVANT_EXPLORE_PICTURE=docs/explore-overlay.png
    if (const QString out = qEnvironmentVariable("MORVANT_EXPLORE_PICTURE"); !out.isEmpty()) piled.save(out);
    // The classic picture is still there: fewer than 20 of its ink pixels are missing, where new
    // text covers them.
    EXPECT_LT(extraInk(classic, piled), 20);  // the classic picture is still there (but where text covers it)
    EXPECT_GT(extraInk(piled, classic), 500);
    // A feedback of -2 also adds curves to the pile.
    waitForPaint([&] { typeInto(*panel, "feedback[0]", "-2"); });  // positive feedback draws too
    EXPECT_GT(extraInk(client().picture(), piled), 100);
}

// A change of the model repaints the window whoever made it: here no panel
// and no menu, as a second face of the model would change it.
TEST_F(ExploreWindowTest, AChangeOfTheModelFromAnyFaceRepaintsTheWindow) {
    const QImage classic = client().picture();
    Circuit changed = designCircuit();
    changed.amplifier.couplingCapacitance = 100e-9;
    // The change goes straight to the model, with no panel and no menu, and still repaints the
    // window.
    waitForPaint([&] { model().setCircuit(changed); });
    EXPECT_GT(extraInk(client().picture(), classic), 500);
    // Setting the design's circuit back gives the classic picture exactly.
    waitForPaint([&] { model().setCircuit(designCircuit()); });
    EXPECT_EQ(client().picture(), classic);
    // Annotations alone repaint and add ink.
    waitForPaint([&] { model().setAnnotationsShown(true); });
    EXPECT_GT(extraInk(client().picture(), classic), 100);
}

// The tabs below the panel's buttons: each shows the window's own numbers,
// follows the circuit, and shows nothing while its feature is off.
class ExploreTabsTest : public ExploreWindowTest {
protected:
    // Returns the explore menu item whose data is `command`, or nullptr when none has it.
    QAction* exploreItem(ExploreCommand command) {
        for (QAction* item : window->menuBar()->actions()[7]->menu()->actions())
            if (item->data().toInt() == static_cast<int>(command)) return item;
        return nullptr;
    }
    // Sends a button-less mouse move straight to the picture widget, with the global position
    // mapped from the widget point.
    void moveMouse(const QPoint& at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), client().mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&client(), &move);
    }
    // The widget's pixel over the upper (gain) plot, at 60 % of its width.
    QPoint overGainPlot() {
        // Viewport units times 1.5 give widget pixels. The point is at 60 % of the plot's width
        // and at its vertical middle, bottom minus half the height. Readout tests divide by 1.5 to
        // go back.
        const PlotViewport& v = model().passState().viewports.upper;
        return QPoint(int((v.left + v.width * 0.6) * 1.5), int((v.bottom - v.height / 2) * 1.5));
    }
    // Reads every cell's text, row by row, so whole rows can be compared as lists.
    static std::vector<QStringList> tableRows(const QTableWidget& table) {
        std::vector<QStringList> rows;
        for (int r = 0; r < table.rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < table.columnCount(); ++c) row << table.item(r, c)->text();
            rows.push_back(row);
        }
        return rows;
    }
    // Gain in dB is 20·log10 of the magnitude of the complex closed-loop gain. For example, a
    // magnitude of 10 gives 20 dB.
    static double gainDb(const Circuit& circuit, double beta, double hz) {
        const Complex g = closedLoopGain(circuit, beta, hz);
        return 20.0 * std::log10(std::hypot(g.re, g.im));
    }
    // The explanation the panel should show for a circuit, built the same way the model builds it.
    static QString explanationFor(const Circuit& circuit) {
        return QString::fromStdString(explanationText(circuit, annotateCircuit(circuit)));
    }
};

TEST_F(ExploreTabsTest, EverythingOffShowsNothingButTheExplanationAndLeavesThePicture) {
    // copy() detaches the image, so later paints cannot change the reference.
    const QImage classic = client().picture().copy();
    ExplorePanel* panel = openPanel();
    // Lets queued events run before the tabs are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->readoutTable()->rowCount(), 0);
    EXPECT_TRUE(panel->readoutFrequencyShown().isEmpty());
    EXPECT_TRUE(panel->spiceVerdictShown().isEmpty());
    // Tab 3 is the comparison tab. It stays disabled until a measurement is loaded.
    EXPECT_FALSE(panel->explorationTabs()->isTabEnabled(3));
    EXPECT_EQ(panel->comparisonTable()->rowCount(), 0);
    EXPECT_TRUE(panel->comparisonSummaryShown().isEmpty());
    EXPECT_EQ(panel->explanationShown(), explanationFor(designCircuit()));
    EXPECT_FALSE(panel->explanationShown().isEmpty());
    // A mouse move with the readout off fills nothing.
    moveMouse(overGainPlot());
    EXPECT_EQ(panel->readoutTable()->rowCount(), 0);
    EXPECT_EQ(client().picture(), classic);
}

TEST_F(ExploreTabsTest, TheReadoutTableIsTheReadoutAtTheMouseAndGoesWithIt) {
    ExplorePanel* panel = openPanel();
    QAction* readout = exploreItem(ExploreCommand::Readout);
    ASSERT_NE(readout, nullptr);
    readout->trigger();
    const QImage picture = client().picture().copy();
    moveMouse(overGainPlot());
    ASSERT_TRUE(client().readoutVisible());
    // Computes the expected readout at the same point, converted back to viewport units by /1.5,
    // from the model's circuit and what is drawn.
    const PointReadout expected = readoutAtPoint(model().circuit(), model().passState().viewports,
                                                 *analysisInfo(model().choices().analysis).kind,
                                                 overGainPlot().x() / 1.5, overGainPlot().y() / 1.5,
                                                 model().drawn());
    ASSERT_TRUE(expected.found);
    const std::vector<ReadoutRow> rows = readoutRows(expected.readout);
    const std::vector<QStringList> shown = tableRows(*panel->readoutTable());
    ASSERT_EQ(shown.size(), rows.size());
    // One row per curve.
    ASSERT_EQ(shown.size(), size_t(kCurveCount));
    EXPECT_TRUE(panel->readoutFrequencyShown().contains(QString::fromStdString(readoutFrequencyText(expected.readout.hz))));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(shown[i], (QStringList{QString::fromStdString(rows[i].ratio), QString::fromStdString(rows[i].gainDb),
                                        QString::fromStdString(rows[i].phaseDeg)}));
        // The model itself at that frequency, to the table's two decimals.
        const double beta = model().circuit().curves[size_t(rows[i].curveIndex)].ratio;
        // The tolerance is half of 0.01 plus a little, enough for a value rounded to two decimals.
        EXPECT_NEAR(shown[i][1].toDouble(), gainDb(model().circuit(), beta, expected.readout.hz), 0.0051) << i;
    }
    // The readout table lives only in the panel; the picture stays pixel for pixel the same.
    EXPECT_EQ(client().picture(), picture);  // the table never reaches the picture

    // The mouse leaving the widget empties the table and the frequency. A new move fills them
    // again, and turning the readout off empties them.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&client(), &leave);
    EXPECT_EQ(panel->readoutTable()->rowCount(), 0);
    EXPECT_TRUE(panel->readoutFrequencyShown().isEmpty());
    moveMouse(overGainPlot());
    EXPECT_EQ(panel->readoutTable()->rowCount(), kCurveCount);
    readout->trigger();  // off
    EXPECT_EQ(panel->readoutTable()->rowCount(), 0);
}

TEST_F(ExploreTabsTest, TheExplanationAndTheVerdictFollowTheCircuit) {
    ExplorePanel* panel = openPanel();
    QAction* spice = exploreItem(ExploreCommand::SpiceCheck);
    ASSERT_NE(spice, nullptr);
    spice->trigger();
    // The check runs in the background, so the test waits up to 20 s for a verdict to appear.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->spiceVerdictShown().isEmpty(); }, 20000));
    const QString verdict = panel->spiceVerdictShown();
    EXPECT_EQ(verdict, window->spiceVerdict());
    EXPECT_TRUE(verdict.startsWith("SPICE照合: 一致")) << verdict.toStdString();

    const QString before = panel->explanationShown();
    const SpiceMarks marksBefore = model().extras().spiceMarks;
    waitForPaint([&] { typeInto(*panel, "couplingCapacitance", "100n"); });
    EXPECT_EQ(panel->explanationShown(), explanationFor(model().circuit()));
    EXPECT_NE(panel->explanationShown(), before);
    // The new circuit's check (C_c moves the simulated low-frequency points).
    ASSERT_TRUE(QTest::qWaitFor([&] { return model().extras().spiceMarks != marksBefore; }, 20000));
    EXPECT_EQ(panel->spiceVerdictShown(), window->spiceVerdict());
    EXPECT_FALSE(panel->spiceVerdictShown().isEmpty());

    // Turning the check off repaints and clears the verdict.
    waitForPaint([&] { spice->trigger(); });  // off
    EXPECT_TRUE(panel->spiceVerdictShown().isEmpty());
}

TEST_F(ExploreTabsTest, TheComparisonIsTheModelAtEachMeasuredFrequency) {
    ExplorePanel* panel = openPanel();
    FakeDesktopServices fake;
    // The fake desktop answers the measurement dialog with the sample CSV.
    fake.fileAnswers.push_back(QStringLiteral(MORVANT_SOURCE_DIR "/docs/measurement-sample.csv"));
    ASSERT_TRUE(openMeasurement(model(), fake));
    // The measurement was loaded on the model directly, so the panel is refreshed by hand before
    // it is checked.
    refreshExplorePanel(*window);
    ASSERT_TRUE(panel->explorationTabs()->isTabEnabled(3));
    // The ratio editor shows percent: "1" here is a compared ratio of 0.01, and the typed "3"
    // becomes 0.03 below.
    EXPECT_EQ(panel->comparedRatioEditor()->text(), "1");

    // Compares every table cell with the comparison rows, column 2 with the model's gain at each
    // measured frequency, and column 3 with the measured minus the model gain. Column 3 gets twice
    // the tolerance because both of its inputs are rounded.
    const auto check = [&](double beta) {
        SCOPED_TRACE(beta);
        const Comparison comparison = windowComparison(model());
        const auto rows = comparisonTableRows(comparison);
        const std::vector<QStringList> shown = tableRows(*panel->comparisonTable());
        ASSERT_EQ(shown.size(), rows.size());
        ASSERT_EQ(shown.size(), model().extras().measured.points.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            for (size_t c = 0; c < 7; ++c) EXPECT_EQ(shown[i][int(c)].toStdString(), rows[i][c]) << i << "," << c;
            const MeasuredPoint& p = model().extras().measured.points[i];
            const double modelGain = gainDb(model().circuit(), beta, p.frequencyHz);
            EXPECT_NEAR(shown[i][2].toDouble(), modelGain, 0.0051) << i;
            EXPECT_NEAR(shown[i][3].toDouble(), p.gainDb - modelGain, 0.0101) << i;
        }
        EXPECT_EQ(panel->comparisonSummaryShown().toStdString(), comparisonSummaryText(comparison));
    };
    check(0.01);

    // Another ratio typed in the panel.
    QLineEdit* ratio = panel->comparedRatioEditor();
    ratio->selectAll();
    ratio->setText("3");
    QTest::keyClick(ratio, Qt::Key_Return);
    EXPECT_EQ(model().extras().measured.comparedRatio, 0.03);
    check(0.03);
    ratio->selectAll();
    // An out-of-range ratio is refused, and the ratio stays 0.03.
    ratio->setText("150");  // refused, the ratio stays
    QTest::keyClick(ratio, Qt::Key_Return);
    EXPECT_EQ(model().extras().measured.comparedRatio, 0.03);

    // The circuit's current values.
    waitForPaint([&] { typeInto(*panel, "transconductance", "1m"); });
    check(0.03);

    // The readout's tab names the measured point nearest the mouse's frequency.
    EXPECT_TRUE(panel->nearestMeasuredShown().isEmpty());
    exploreItem(ExploreCommand::Readout)->trigger();
    moveMouse(overGainPlot());
    ASSERT_TRUE(client().readoutVisible());
    const double hz = readoutAtPoint(model().circuit(), model().passState().viewports,
                                     *analysisInfo(model().choices().analysis).kind, overGainPlot().x() / 1.5,
                                     overGainPlot().y() / 1.5, model().drawn())
                          .readout.hz;
    const auto& points = model().extras().measured.points;
    // Nearest by distance on a log scale, |log10(f/hz)|. With hz 1000, points at 500 and 2000 tie
    // at about 0.301; the strict < keeps the earlier one.
    size_t nearest = 0;
    for (size_t i = 1; i < points.size(); ++i)
        if (std::fabs(std::log10(points[i].frequencyHz / hz)) < std::fabs(std::log10(points[nearest].frequencyHz / hz)))
            nearest = i;
    const QString text = panel->nearestMeasuredShown();
    EXPECT_TRUE(text.contains(QString::fromStdString(readoutFrequencyText(points[nearest].frequencyHz))))
        << text.toStdString();
    // The nearest point's measured gain is shown to two decimals.
    EXPECT_TRUE(text.contains(QString::number(points[nearest].gainDb, 'f', 2))) << text.toStdString();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&client(), &leave);
    EXPECT_TRUE(panel->nearestMeasuredShown().isEmpty());

    // Removing the measurement and refreshing the panel disables the tab and empties the table.
    model().removeMeasurement();
    refreshExplorePanel(*window);
    EXPECT_FALSE(panel->explorationTabs()->isTabEnabled(3));
    EXPECT_EQ(panel->comparisonTable()->rowCount(), 0);
}

}  // namespace
}  // namespace morvant::testing
