// 回路図 in the window: the 探索 item shows the diagram; the panel's field
// being edited lights its part there (and repaints nothing else); a click on a
// part opens the panel with the keyboard in the part's field.
#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

#include "FakeDesktopServices.h"
#include "SettingsSandbox.h"
#include "TestSupport.h"
#include "pass/Schematic.h"
#include "shell/ExploreMenu.h"
#include "shell/ExplorePanel.h"
#include "shell/ExploreSession.h"
#include "shell/MainWindow.h"
#include "shell/ModelRepaints.h"

namespace morvant::testing {
namespace {

// The panel's focus against the model, with a desktop that records repaints.
class SchematicHighlightTest : public ProgramStateTest {
protected:
    SettingsSandbox settings;
    FakeDesktopServices desktop;
    ModelRepaints repaints{model(), desktop};
    std::unique_ptr<ExplorePanel> panel = std::make_unique<ExplorePanel>();
    ExploreSession* session = new ExploreSession(*panel, desktop, model());
};

TEST_F(SchematicHighlightTest, TheFocusedFieldLightsItsPartAndRepaintsOnlyTheDiagram) {
    struct Case {
        const char* key;
        SchematicPart part;
    };
    const Case cases[] = {
        {"drainResistor", SchematicPart::DrainResistor},
        {"transconductance", SchematicPart::Fet},
        {"feedback[3]", SchematicPart::Feedback},
        {"sweep.freqMin", SchematicPart::None},  // no part of the diagram
        {"couplingCapacitance", SchematicPart::CouplingCapacitor},
    };
    // On the Bode picture the part is kept but nothing is repainted.
    ASSERT_TRUE(panel->focusField("drainResistor"));
    EXPECT_EQ(model().choices().highlightedPart, SchematicPart::DrainResistor);
    EXPECT_TRUE(desktop.invalidations.empty());
    model().setAnalysis(Analysis::Schematic);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        desktop.invalidations.clear();
        const SchematicPart before = model().choices().highlightedPart;
        ASSERT_TRUE(panel->focusField(c.key));
        EXPECT_EQ(panel->focusedField(), c.key);
        EXPECT_EQ(model().choices().highlightedPart, c.part);
        // One erased repaint when the lit part changes, none when it does not.
        EXPECT_EQ(desktop.invalidations, before == c.part ? std::vector<bool>{} : std::vector<bool>{true});
    }
    EXPECT_FALSE(panel->focusField("noSuchField"));
    // Without the panel no field is edited.
    panel.reset();
    EXPECT_EQ(model().choices().highlightedPart, SchematicPart::None);
}

class SchematicWindowTest : public ProgramStateTest {
protected:
    SettingsSandbox settings;
    std::unique_ptr<MainWindow> window;

    void SetUp() override {
        ProgramStateTest::SetUp();
        window = std::make_unique<MainWindow>();
        window->showWithFirstDrawing();
    }
    PictureWidget& client() { return window->client(); }
    QAction* exploreItem(ExploreCommand command) {
        for (QAction* item : window->menuBar()->actions()[7]->menu()->actions())
            if (item->data().toInt() == int(command)) return item;
        return nullptr;
    }
    template <typename Action>
    void waitForPaint(Action action) {
        const int before = client().passesDrawn();
        action();
        ASSERT_TRUE(QTest::qWaitFor([&] { return client().passesDrawn() > before; }, 10000));
    }
    // Pixels of `colour` inside the logical box (the picture at magnification 1.5).
    int pixelsOf(QRgb colour, const SchematicBox& box) {
        const QImage picture = client().picture();
        int count = 0;
        for (int y = int(box.top * 1.5); y < int(box.bottom * 1.5); ++y)
            for (int x = int(box.left * 1.5); x < int(box.right * 1.5); ++x)
                if ((picture.pixel(x, y) & 0xffffffu) == (colour & 0xffffffu)) ++count;
        return count;
    }
    QPoint widgetPointOf(const SchematicBox& box) {
        return {int((box.left + box.right) / 2 * 1.5), int((box.top + box.bottom) / 2 * 1.5)};
    }
};

// The square wave, the other analysis of its own in 探索, is drawn as soon as it is chosen.
TEST_F(SchematicWindowTest, TheSquareWaveItemIsDrawnAtOnce) {
    waitForPaint([&] { exploreItem(ExploreCommand::SquareWave)->trigger(); });
    EXPECT_EQ(window->model().choices().analysis, Analysis::SquareWave);
}

TEST_F(SchematicWindowTest, TheMenuItemShowsTheDiagramAndTheEditedFieldIsLit) {
    QAction* item = exploreItem(ExploreCommand::Schematic);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QString("回路図"));
    waitForPaint([&] { item->trigger(); });
    EXPECT_EQ(window->model().choices().analysis, Analysis::Schematic);
    const QRgb red = classicPalette()[ColourSlot::Red];
    const SchematicBox rd = schematicHitBox(SchematicPart::DrainResistor);
    EXPECT_EQ(pixelsOf(red, {0, 0, 640, 480}), 0);

    ExplorePanel* panel = nullptr;
    waitForPaint([&] {
        exploreItem(ExploreCommand::Panel)->trigger();
        panel = window->findChild<ExplorePanel*>();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->focusField("drainResistor"));
    });
    EXPECT_GT(pixelsOf(red, rd), 20);
    EXPECT_EQ(pixelsOf(red, {0, 0, 640, 480}), pixelsOf(red, rd));  // nothing else lit
}

TEST_F(SchematicWindowTest, AClickOnAPartPutsTheKeyboardInItsField) {
    waitForPaint([&] { exploreItem(ExploreCommand::Schematic)->trigger(); });
    struct Case {
        SchematicPart part;
        const char* key;
    };
    const Case cases[] = {
        {SchematicPart::DrainResistor, "drainResistor"},
        {SchematicPart::GateDrainCapacitance, "gateDrainCapacitance"},
        {SchematicPart::Feedback, "feedback[0]"},
        {SchematicPart::Fet, "transconductance"},
    };
    // C_in is worked out, not typed: its click opens nothing.
    QTest::mouseClick(&client(), Qt::LeftButton, {}, widgetPointOf(schematicHitBox(SchematicPart::NextInputCapacitance)));
    EXPECT_EQ(window->findChild<ExplorePanel*>(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(client().partAt(widgetPointOf(schematicHitBox(c.part))), c.part);
        QTest::mouseClick(&client(), Qt::LeftButton, {}, widgetPointOf(schematicHitBox(c.part)));
        ExplorePanel* panel = window->findChild<ExplorePanel*>();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->focusedField(), c.key);
        EXPECT_EQ(panel->focusWidget(), panel->editor(c.key));
        EXPECT_EQ(window->model().choices().highlightedPart, c.part);
    }
    // On a Bode picture a click there finds no part.
    window->model().setAnalysis(Analysis::GainPhase);
    EXPECT_EQ(client().partAt(widgetPointOf(schematicHitBox(SchematicPart::DrainResistor))), SchematicPart::None);
}

}  // namespace
}  // namespace morvant::testing
