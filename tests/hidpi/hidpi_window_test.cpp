// The real main window on a doubled screen (Qt's scale factor 2, offscreen):
// its picture holds the drawing at full resolution, tagged with the ratio and
// shown one picture pixel to one device pixel, bounded as at ratio 1, and a part
// Qt asks to repaint gets the current drawing at the right device pixels.

#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <cstdlib>

#include "../TestSupport.h"
#include "qtdraw/QtOutput.h"
#include "qtdraw/QtSurface.h"
#include "graph/GraphFrame.h"
#include "shell/Commands.h"
#include "shell/MainWindow.h"
#include "shell/WindowTrace.h"

namespace morvant::testing {
namespace {

// Qt reads its scale factor when the application starts, before any test.
const bool kScaledScreen = [] { return qputenv("QT_SCALE_FACTOR", "2"); }();

QImage rgb(const QImage& image) {
    QImage out = image.convertToFormat(QImage::Format_RGB32);
    out.setDevicePixelRatio(1.0);
    return out;
}

// The window's drawing as it is at ratio `ratio`, in a picture of its own.
QImage drawnAlone(WindowFace& face, double ratio, const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QtSurface surface(painter);
    paintWindow(face, surface, ratio);
    return image;
}

class HiDpiWindow : public ProgramStateTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(kScaledScreen);
        ProgramStateTest::SetUp();
        window = std::make_unique<MainWindow>();
        window->showWithFirstDrawing();
    }
    void TearDown() override { window.reset(); }

    PictureWidget& client() { return window->client(); }
    // The window's own model and face, not the fixture's.
    AppModel& model() { return window->model(); }
    WindowFace& face() { return window->face(); }

    void command(int id) {
        const int before = client().passesDrawn();
        handleCommand(face(), id, window->desktop());
        ASSERT_TRUE(QTest::qWaitFor([&] { return client().passesDrawn() > before; }, 10000));
    }

    std::unique_ptr<MainWindow> window;

private:
    GoldenDate date_;
};

TEST_F(HiDpiWindow, ThePictureHoldsTheDrawingAtFullResolution) {
    ASSERT_EQ(client().devicePixelRatio(), 2.0);
    const QImage& picture = client().picture();
    EXPECT_EQ(picture.devicePixelRatio(), 2.0);
    EXPECT_EQ(picture.size(), client().size() * 2);
    // Its pixels have twice the screen's resolution.
    EXPECT_EQ(picture.dotsPerMeterX(), qRound(client().logicalDpiX() * 2 / 0.0254));

    // Not the 1x picture doubled: that has only even runs at even x.
    const QImage single = drawnAlone(face(), 1.0, client().size());
    const QImage doubled = single.scaled(single.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    EXPECT_EQ(oddInkRuns(doubled), 0);
    EXPECT_GT(oddInkRuns(picture), 1000);
    EXPECT_NE(rgb(picture), doubled);
    // It is the drawing at ratio 2, pixel for pixel.
    EXPECT_EQ(rgb(picture), drawnAlone(face(), 2.0, picture.size()));
}

TEST_F(HiDpiWindow, ThePictureIsShownOnePixelToOneDevicePixel) {
    const QImage shown = rgb(client().grab().toImage());
    ASSERT_EQ(shown.size(), client().picture().size());
    EXPECT_EQ(shown, rgb(client().picture()));
}

TEST_F(HiDpiWindow, AHugeWindowKeepsAPictureOfTheDrawingsSize) {
    window->resize(4000, 3000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client().hasCompleteDrawing() && client().width() > 3000; }, 10000));
    // trunc(640 x 1.5 x 2) x trunc(480 x 1.5 x 2): never bigger than the drawing.
    EXPECT_EQ(client().picture().size(), QSize(1920, 1440));
    // Beyond it the window shows white.
    const QImage shown = rgb(client().grab(QRect(1000, 800, 200, 200)).toImage());
    EXPECT_EQ(shown.pixel(shown.width() - 1, shown.height() - 1) & 0xffffffu, 0xffffffu);
}

TEST_F(HiDpiWindow, ARepaintedPartGetsTheCurrentDrawingAtItsDevicePixels) {
    command(202);  // overlay
    command(402);  // the gain graph over the gain-and-phase graph
    const QImage pile = rgb(client().picture());
    const QImage gainAlone = drawnAlone(face(), 2.0, pile.size());
    ASSERT_NE(pile, gainAlone);

    // Logical (100, 60) to (300, 260): device (200, 120) to (600, 520).
    const QRect part(100, 60, 200, 200);
    const int before = client().passesDrawn();
    client().repaint(part);
    ASSERT_GT(client().passesDrawn(), before);
    const QImage after = rgb(client().picture());
    const QRect device(200, 120, 400, 400);
    EXPECT_EQ(after.copy(device), gainAlone.copy(device));
    // Around it the pile stays.
    EXPECT_EQ(after.copy(0, 0, after.width(), 120), pile.copy(0, 0, pile.width(), 120));
    EXPECT_EQ(after.copy(0, 520, after.width(), after.height() - 520),
              pile.copy(0, 520, pile.width(), pile.height() - 520));
}

}  // namespace
}  // namespace morvant::testing
