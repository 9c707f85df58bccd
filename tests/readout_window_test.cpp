// 読み取り and 注釈 in the real main window on the offscreen platform: the
// readout is painted over the picture and never into it (nor into a print),
// leaving removes it without a pass, and the annotations come and go with the
// picture.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <set>

#include "TestSupport.h"
#include "draw/RecordingSurface.h"
#include "shell/ExploreMenu.h"
#include "shell/MainWindow.h"
#include "shell/WindowState.h"

namespace morvant::testing {
namespace {

class ReadoutWindowTest : public ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        window = std::make_unique<MainWindow>();
        window->showWithFirstDrawing();
    }

    PictureWidget& client() { return window->client(); }
    // The window's own model, not the fixture's.
    AppModel& model() { return window->model(); }

    QAction* exploreItem(ExploreCommand command) {
        const QList<QAction*> titles = window->menuBar()->actions();
        for (QAction* item : titles.last()->menu()->actions())
            if (item->data().toInt() == static_cast<int>(command)) return item;
        return nullptr;
    }

    // The widget's pixel over the middle of the upper (gain) plot.
    QPoint overGainPlot() {
        const PlotViewport& v = model().passState().viewports.upper;
        const double m = 1.5;
        return QPoint(int((v.left + v.width * 0.6) * m), int((v.bottom - v.height / 2) * m));
    }

    void moveMouse(const QPoint& at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), client().mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&client(), &move);
    }

    // What the widget shows now, painted as on screen.
    QImage shown() { return client().grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The window's print page as a draw list, through the print pass.
    std::vector<DrawOp> printedPage() {
        RecordingSurface page;
        PassOwner owner{model().choices(), model().passState(), nullptr, {}, &model().extras()};
        printAnalysis(page, 6.25, 6.25, owner, model().circuit());
        return page.ops();
    }

    std::unique_ptr<MainWindow> window;
};

TEST_F(ReadoutWindowTest, ReadoutIsPaintedOverThePictureAndLeavingRemovesItWithoutAPass) {
    const QImage before = client().picture().copy();
    const std::vector<DrawOp> pageBefore = printedPage();
    const int passes = client().passesDrawn();
    QAction* readout = exploreItem(ExploreCommand::Readout);
    ASSERT_NE(readout, nullptr);
    readout->trigger();
    ASSERT_TRUE(readout->isChecked());
    EXPECT_TRUE(client().hasMouseTracking());

    moveMouse(overGainPlot());
    ASSERT_TRUE(client().readoutVisible());
    const QImage withReadout = shown();
    const QImage picture = client().picture().copy();
    EXPECT_EQ(picture, before);                  // the backing picture never gets it
    EXPECT_NE(withReadout.copy(picture.rect()), picture);  // the screen does
    EXPECT_EQ(client().passesDrawn(), passes);
    EXPECT_EQ(printedPage(), pageBefore);        // nor does the printed page

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&client(), &leave);
    EXPECT_FALSE(client().readoutVisible());
    EXPECT_EQ(shown().copy(picture.rect()), before);
    EXPECT_EQ(client().passesDrawn(), passes);

    // Switched off, a move shows nothing.
    moveMouse(overGainPlot());
    ASSERT_TRUE(client().readoutVisible());
    readout->trigger();
    EXPECT_FALSE(client().readoutVisible());
    moveMouse(overGainPlot());
    EXPECT_FALSE(client().readoutVisible());
    EXPECT_EQ(shown().copy(picture.rect()), before);
    EXPECT_EQ(client().passesDrawn(), passes);
}

// With 見分けやすい配色 chosen the readout's dots take the picture's colours:
// the pixels it changes hold the accessible vermillion of the 3 % curve and
// none of the classic curve colours the accessible palette replaces.
TEST_F(ReadoutWindowTest, ReadoutDrawsInThePicturesPalette) {
    QAction* accessible = exploreItem(ExploreCommand::AccessiblePalette);
    QAction* readout = exploreItem(ExploreCommand::Readout);
    ASSERT_NE(accessible, nullptr);
    ASSERT_NE(readout, nullptr);
    accessible->trigger();
    readout->trigger();
    QApplication::processEvents();
    moveMouse(overGainPlot());
    ASSERT_TRUE(client().readoutVisible());
    const QImage picture = client().picture().convertToFormat(QImage::Format_RGB32);
    const QImage withReadout = shown();
    std::set<QRgb> changed;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (withReadout.pixel(x, y) != picture.pixel(x, y)) changed.insert(withReadout.pixel(x, y) & 0xffffff);
    ASSERT_FALSE(changed.empty());
    EXPECT_TRUE(changed.count(accessiblePalette()[ColourSlot::Red] & 0xffffff)) << changed.size();
    for (ColourSlot slot : {ColourSlot::Blue, ColourSlot::Red, ColourSlot::Magenta, ColourSlot::Green, ColourSlot::Cyan})
        EXPECT_FALSE(changed.count(classicPalette()[slot])) << std::hex << classicPalette()[slot];
}

TEST_F(ReadoutWindowTest, AnnotationsDrawIntoThePictureAndOffRestoresTheClassicOne) {
    const QImage before = client().picture().copy();
    QAction* annotations = exploreItem(ExploreCommand::Annotations);
    ASSERT_NE(annotations, nullptr);
    int passes = client().passesDrawn();
    annotations->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client().passesDrawn() > passes; }, 10000));
    EXPECT_NE(client().picture(), before);
    passes = client().passesDrawn();
    annotations->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return client().passesDrawn() > passes; }, 10000));
    EXPECT_EQ(client().picture(), before);
}

}  // namespace
}  // namespace morvant::testing
