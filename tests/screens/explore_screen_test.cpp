// The explore panel on small screens: opened beside the main window, from a
// remembered place partly off the screen, or with a message showing, its frame
// lies inside the screen's available area with its buttons, status line and
// tabs in view, and a message appearing moves nothing under the mouse.
// Built twice: at scale 1 on three screens side by side (1366x768, 1280x720,
// 1600x1000) and at Qt's scale factor 2 on one 2732x1536 screen. The screens
// are the offscreen platform's, set from a file before the application starts.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "../TestSupport.h"
#include "shell/ExploreMenu.h"
#include "shell/ExplorePanel.h"
#include "shell/ExploreSession.h"
#include "shell/MainWindow.h"

namespace morvant::testing {
namespace {

struct ScreenSize {
    int width;
    int height;
};

#if MORVANT_SCREEN_SCALE == 2
constexpr ScreenSize kScreens[] = {{2732, 1536}};
#else
constexpr ScreenSize kScreens[] = {{1366, 768}, {1280, 720}, {1600, 1000}};
#endif
constexpr int kScale = MORVANT_SCREEN_SCALE;

// The screens side by side, in a file of this process's own (tests run in
// parallel); Qt reads it when the application starts, before any test, and it
// goes when the process ends (listing the tests reads it too).
std::string screenFile;
const bool kScreensSet = [] {
    const std::string path = std::string(MORVANT_BINARY_DIR) + "/tests/screens-" + std::to_string(getpid()) + ".json";
    screenFile = path;
    std::atexit([] { std::remove(screenFile.c_str()); });
    std::ofstream out(path);
    out << R"({"synchronousWindowSystemEvents": true, "windowFrameMargins": true, "screens": [)";
    int x = 0;
    for (const ScreenSize& s : kScreens) {
        out << (x == 0 ? "" : ",") << R"({"name": "screen)" << x << R"(", "x": )" << x
            << R"(, "y": 0, "width": )" << s.width << R"(, "height": )" << s.height
            << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1})";
        x += s.width;
    }
    out << "]}\n";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + path.c_str());
    if (kScale != 1) qputenv("QT_SCALE_FACTOR", QByteArray::number(kScale));
    return true;
}();

class ExploreOnScreen : public ProgramStateTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(kScreensSet);
        ProgramStateTest::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir_.path());
        QSettings().clear();
    }

    // The main window at the top left of `screen`, and its explore panel.
    ExplorePanel* openPanelOn(const QScreen& screen) {
        window_ = std::make_unique<MainWindow>();
        window_->showWithFirstDrawing();  // at the top left of the desktop
        window_->move(screen.availableGeometry().topLeft());
        QCoreApplication::processEvents();
        QAction* item = window_->menuBar()->actions()[7]->menu()->actions()[0];
        EXPECT_EQ(item->data().toInt(), int(ExploreCommand::Panel));
        item->trigger();
        QCoreApplication::processEvents();
        return window_->findChild<ExplorePanel*>();
    }
    void closeWindow() { window_.reset(); }

    // Everything a student reaches without scrolling lies in `room`.
    static void expectWhole(const ExplorePanel& panel, const QRect& room, const std::string& where) {
        SCOPED_TRACE(where);
        EXPECT_TRUE(room.contains(panel.frameGeometry())) << rectText(panel.frameGeometry()) << " in " << rectText(room);
        const QRect inside = panel.geometry();
        for (const char* name : {"resetToDesign", "openScenario", "saveScenario", "lastSession", "status",
                                 "explorationTabs"}) {
            const auto* widget = panel.findChild<QWidget*>(QLatin1String(name));
            ASSERT_NE(widget, nullptr) << name;
            const QRect global(widget->mapToGlobal(QPoint(0, 0)), widget->size());
            EXPECT_TRUE(widget->isVisibleTo(&panel)) << name;
            EXPECT_TRUE(inside.contains(global)) << name << " " << rectText(global) << " in " << rectText(inside);
        }
    }
    static std::string rectText(const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    }

private:
    QTemporaryDir settingsDir_;
    std::unique_ptr<MainWindow> window_;
};

TEST_F(ExploreOnScreen, TheScreensAreTheOnesAsked) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), qsizetype(std::size(kScreens)));
    for (int i = 0; i < int(screens.size()); ++i)
        EXPECT_EQ(screens[i]->geometry().size() * kScale, QSize(kScreens[i].width, kScreens[i].height));
}

TEST_F(ExploreOnScreen, ThePanelOpensWholeOnEveryScreen) {
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect room = screen->availableGeometry();
        QSettings().clear();  // no place remembered from the screen before
        expectWhole(*openPanelOn(*screen), room, "beside the window on " + rectText(room));
        closeWindow();

        // Remembered partly above the screen and off its right edge (mostly on it).
        QSettings().setValue(kPanelPlaceKey, room.topRight() + QPoint(-300, -20));
        expectWhole(*openPanelOn(*screen), room, "from a place half off " + rectText(room));
        closeWindow();
    }
}

// A laptop's screen (1366x768, also at scale 2) leaves room beside the main
// window for the panel: it sits there without covering the legend, shows
// most of the circuit's rows at once, and no row reaches under a sideways
// scroll bar. On every screen each row's buttons lie whole in the view.
TEST_F(ExploreOnScreen, OnALaptopThePanelSitsBesideTheWindowWithItsRowsWhole) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < int(screens.size()); ++i) {
        QSettings().clear();
        ExplorePanel* panel = openPanelOn(*screens[i]);
        SCOPED_TRACE(rectText(screens[i]->geometry()));
        auto* scroll = panel->findChild<QScrollArea*>(QStringLiteral("constants"));
        ASSERT_NE(scroll, nullptr);
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        const QRect view(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size());
        int rowsInView = 0;
        for (const QLineEdit* edit : scroll->widget()->findChildren<QLineEdit*>())
            if (view.contains(QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()))) ++rowsInView;
        for (const QToolButton* step : scroll->widget()->findChildren<QToolButton*>()) {
            const QRect button(step->mapToGlobal(QPoint(0, 0)), step->size());
            EXPECT_LE(button.right(), view.right()) << step->accessibleName().toStdString();
        }
        if (kScreens[i].width == 1366 * kScale && kScreens[i].height == 768 * kScale) {
            EXPECT_FALSE(panel->frameGeometry().intersects(panel->parentWidget()->frameGeometry()));
            EXPECT_GE(rowsInView, 6);
        }
        closeWindow();
    }
}

TEST_F(ExploreOnScreen, AMessageMovesNothingUnderTheMouse) {
    QScreen* screen = QGuiApplication::screens().front();
    ExplorePanel* panel = openPanelOn(*screen);
    const auto placeOf = [panel](const char* name) {
        return panel->findChild<QWidget*>(QLatin1String(name))->mapToGlobal(QPoint(0, 0));
    };
    const char* watched[] = {"drainResistor", "feedback[0]", "resetToDesign", "explorationTabs"};
    std::vector<QPoint> before;
    for (const char* name : watched) before.push_back(placeOf(name));

    QLineEdit* edit = panel->editor("couplingCapacitance");
    edit->setText("0");  // refused beside its field
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_FALSE(panel->messageFor("couplingCapacitance").isEmpty());
    // A refused scenario file: a long message on the status line.
    panel->showStatus(QString(200, QChar(u'長')));
    QCoreApplication::processEvents();
    for (size_t i = 0; i < std::size(watched); ++i) EXPECT_EQ(placeOf(watched[i]), before[i]) << watched[i];
    expectWhole(*panel, screen->availableGeometry(), "with messages");
}

}  // namespace
}  // namespace morvant::testing
