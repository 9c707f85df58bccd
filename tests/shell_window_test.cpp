// The real main window on the offscreen platform: its size and menu, and the
// picture it keeps between paints (overlay piles up, erasing clears, an exposed
// part is erased and redrawn, a resize starts afresh).

#include <gtest/gtest.h>

#include <vector>

#include <QAction>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QTest>

#include "TestSupport.h"
#include "shell/Commands.h"
#include "shell/ExploreMenu.h"
#include "qtdraw/QtOutput.h"
#include "qtdraw/QtSurface.h"
#include "draw/RecordingSurface.h"
#include "shell/MainWindow.h"
#include "draw/HeadlessLink.h"

namespace morvant::testing {
namespace {

bool isInk(QRgb pixel) {
    return (pixel & 0xffffffu) != 0xffffffu;
}

// Bounding box of the non-white pixels.
QRect inkBox(const QImage& picture) {
    QRect box;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (isInk(picture.pixel(x, y))) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Pixels inked in `picture` where `reference` is white.
int extraInk(const QImage& picture, const QImage& reference) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (isInk(picture.pixel(x, y)) && !isInk(reference.pixel(x, y))) ++count;
        }
    }
    return count;
}

class ShellWindowTest : public ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        window = std::make_unique<MainWindow>();
        window->showWithFirstDrawing();
    }

    PictureWidget& client() { return window->client(); }
    // The window's own model and face, not the fixture's.
    AppModel& model() { return window->model(); }
    WindowFace& face() { return window->face(); }

    // Runs the command or key, then waits for the paint it causes.
    void command(int id) { waitForPaint([&] { handleCommand(face(), id, window->desktop()); }); }

    template <typename Action>
    void waitForPaint(Action action) {
        const int before = client().passesDrawn();
        action();
        ASSERT_TRUE(QTest::qWaitFor([&] { return client().passesDrawn() > before; }, 10000));
    }

    std::unique_ptr<MainWindow> window;
};

TEST_F(ShellWindowTest, StartsAtOuterSizeOnTopWithMenuAndOneDrawing) {
    EXPECT_EQ(window->windowTitle(), QString("電子回路解析（Ｍｏｒｖａｎｔ）"));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->frameGeometry(), QRect(0, 0, 960, 720));  // no frame offscreen
    EXPECT_EQ(client().picture().size(), client().size());
    EXPECT_EQ(client().passesDrawn(), 1);
    EXPECT_EQ(face().window, &window->desktop());
    // The painter ended with the paint; no drawing context outlives a pass.
    EXPECT_GT(face().screenDpiX, 0);
    EXPECT_EQ(face().printing, 0);

    // The seven classic drop-downs, then 探索 last.
    const QList<QAction*> titles = window->menuBar()->actions();
    ASSERT_EQ(titles.size(), 8);
    EXPECT_EQ(titles[7]->text(), QString("探索"));
    // None takes a key from the window: 画像をコピー only shows its Ctrl+C,
    // which the window's keys handle (a shortcut of the menu alone).
    for (QAction* item : titles[7]->menu()->actions()) {
        if (item->data().toInt() == static_cast<int>(ExploreCommand::CopyPicture)) {
            EXPECT_EQ(item->shortcut(), QKeySequence(QKeySequence::Copy));
            EXPECT_EQ(item->shortcutContext(), Qt::WidgetShortcut);
        } else {
            EXPECT_TRUE(item->shortcut().isEmpty()) << item->text().toStdString();
        }
    }
    EXPECT_EQ(titles[3]->text(), QString("解析特性  　"));
    const QList<QAction*> analyses = titles[3]->menu()->actions();
    // The classic analyses, in table order; the 探索 menu's (the pole-zero plane) are not among them.
    std::vector<int> classic;
    for (const AnalysisInfo& info : allAnalyses())
        if (inClassicMenu(info)) classic.push_back(info.commandId);
    EXPECT_EQ(classic, (std::vector<int>{401, 402, 403, 404}));
    ASSERT_EQ(static_cast<size_t>(analyses.size()), classic.size());
    for (qsizetype i = 0; i < analyses.size(); ++i)
        EXPECT_EQ(analyses[i]->data().toInt(), classic[static_cast<size_t>(i)]);
    EXPECT_EQ(analyses[1]->text(), QString("利得周波数特性"));
    EXPECT_EQ(analyses[1]->data().toInt(), 402);
}

TEST_F(ShellWindowTest, MenuItemRunsItsCommand) {
    QAction* locus = window->menuBar()->actions()[3]->menu()->actions()[3];
    waitForPaint([&] { locus->trigger(); });
    EXPECT_EQ(model().choices().analysis, Analysis::Locus);
}

TEST_F(ShellWindowTest, OverlayPilesUpAndErasingClears) {
    const QImage gainPhase = client().picture();
    command(202);  // overlay
    command(404);  // the locus on top of what was there
    const QImage piled = client().picture();
    command(201);  // redraw: erase, then the locus alone
    const QImage locusAlone = client().picture();

    EXPECT_NE(piled, locusAlone);
    EXPECT_NE(locusAlone, gainPhase);
    // Ink of the first picture survives under the second.
    EXPECT_GT(extraInk(piled, locusAlone), 1000);
    EXPECT_EQ(extraInk(locusAlone, gainPhase) > 0, true);

    command(202);
    command(203);  // clear erases even in overlay mode
    EXPECT_EQ(client().picture(), locusAlone);
}

TEST_F(ShellWindowTest, ExposedPartIsErasedAndRedrawnAlone) {
    command(202);
    command(404);
    const QImage piled = client().picture();
    command(201);
    const QImage locusAlone = client().picture();
    command(202);
    command(401);
    command(404);  // piled up again: gain-phase then locus
    ASSERT_EQ(client().picture(), piled);

    const QRect exposed(0, 0, 300, 200);
    const int before = client().passesDrawn();
    client().repaint(exposed);  // as the system does when a covering window goes away
    EXPECT_EQ(client().passesDrawn(), before + 1);
    const QImage after = client().picture();
    EXPECT_EQ(after.copy(exposed), locusAlone.copy(exposed));
    EXPECT_EQ(after.copy(300, 0, after.width() - 300, after.height()),
              piled.copy(300, 0, piled.width() - 300, piled.height()));
}

TEST_F(ShellWindowTest, ResizeErasesAndRedrawsEverything) {
    command(202);
    command(404);  // piled
    waitForPaint([&] { window->resize(800, 600); });
    const QImage resized = client().picture();
    EXPECT_EQ(resized.size(), client().size());
    command(201);  // erase and redraw at the new size
    EXPECT_EQ(client().picture(), resized);
}

TEST_F(ShellWindowTest, KeyBShrinksThePictureTo768x576) {
    // At 1.5 the picture is wider than the client area and clipped there.
    EXPECT_GT(inkBox(client().picture()).right(), 767);
    waitForPaint([&] { QTest::keyClick(window.get(), 'b'); });
    EXPECT_EQ(model().choices().displayMagnification, 1.2);
    const QRect ink = inkBox(client().picture());
    EXPECT_LE(ink.right(), 767);
    EXPECT_LE(ink.bottom(), 575);
    EXPECT_GT(ink.right(), 700);  // and it still spans the drawing
    EXPECT_EQ(window->frameGeometry().size(), QSize(960, 720));  // the window keeps its size
}

TEST_F(ShellWindowTest, NonAsciiKeyArrivesAsItsShiftJisBytes) {
    waitForPaint([&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString("あ"));
        QApplication::sendEvent(window.get(), &press);
    });
    EXPECT_EQ(std::string(model().choices().keyText), "\xa0");
}

TEST_F(ShellWindowTest, TabIsATypedCharacter) {
    waitForPaint([&] { QTest::keyClick(window.get(), Qt::Key_Tab); });
    EXPECT_EQ(std::string(model().choices().keyText), "\t");
}

TEST_F(ShellWindowTest, ExtremeMagnificationsNeverEnlargeThePicture) {
    for (double m : {kMaxMagnification, 0.0, 1e-300}) {
        SCOPED_TRACE(m);
        model().setDisplayMagnification(m);
        waitForPaint([&] { window->desktop().invalidate(true); });
        EXPECT_EQ(client().picture().size(), client().size());
    }
}

TEST_F(ShellWindowTest, AHugeWindowKeepsAPictureOfTheDrawingsSize) {
    // The picture holds what the pass can draw (at least the start-up
    // drawing, 960 x 720), whatever the window's size; beyond it the window
    // shows white, as a picture of the window's size would.
    waitForPaint([&] { window->resize(6000, 5000); });
    ASSERT_EQ(client().size().width(), 6000);
    EXPECT_EQ(client().picture().size(), QSize(960, 720));
    waitForPaint([&] { QTest::keyClick(window.get(), 'a'); });  // 640 x 480 fits in it
    EXPECT_EQ(client().picture().size(), QSize(960, 720));
    model().setDisplayMagnification(2.0);
    waitForPaint([&] { window->desktop().invalidate(true); });
    EXPECT_EQ(client().picture().size(), QSize(1280, 960));
}

TEST_F(ShellWindowTest, ALargeWindowShowsItsPictureAndWhiteBeyondIt) {
    waitForPaint([&] { window->resize(1500, 1100); });
    const int steps[] = {202, 404, 402, 201, 403};  // overlay: locus and gain piled up; redraw: phase
    for (int id : steps) {
        SCOPED_TRACE(id);
        command(id);
        // Grabbing exposes all of the client area, which is redrawn.
        const QImage shown = client().grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture = client().picture();
        ASSERT_EQ(shown.size(), client().size());
        EXPECT_TRUE(shown.copy(picture.rect()) == picture);
        EXPECT_EQ(inkBox(shown), inkBox(picture));
    }
}

TEST(PassExtent, ThePassDrawsNothingBeyondThePictureTheWindowKeeps) {
    // With that, a window larger than its picture shows what it showed when
    // the picture had the window's size: white beyond it. The pass draws into
    // an image far larger than the drawing, the window's area as large.
    for (const AnalysisInfo& info : allAnalyses()) {
        for (double m : {0.0, 1e-300, 0.5, 1.0, 1.2, 1.5, 2.0, 3.3}) {
            SCOPED_TRACE(::testing::Message() << "analysis " << info.name << " at " << m);
            TestModel app;
            app.model.setAnalysis(info.analysis);
            app.model.setDisplayMagnification(m);
            QImage image(2600, 2000, QImage::Format_RGB32);
            image.fill(Qt::white);
            HeadlessLink area(ClientSize{image.width(), image.height()}, nullptr);
            app.face.window = &area;
            {
                QPainter painter(&image);
                QtSurface surface(painter);
                paintWindow(app.face, surface);
            }
            const QRect ink = inkBox(image);
            const QSize bound = canvasSize(m > 1.5 ? m : 1.5);
            EXPECT_FALSE(ink.isEmpty());
            EXPECT_LE(ink.right(), bound.width() - 1);
            EXPECT_LE(ink.bottom(), bound.height() - 1);
        }
    }
}

TEST_F(ShellWindowTest, ExitClosesTheWindow) {
    handleCommand(face(), 104, window->desktop());
    EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace morvant::testing
