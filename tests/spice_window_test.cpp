// SPICE照合 in the window: the marks in the picture, the verdict, the check
// following the circuit, a simulator that cannot run, and the window painting
// while the simulator is busy (the check runs on a thread of its own).
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <thread>

#include "TestSupport.h"
#include "pass/SpiceMarks.h"
#include "shell/Commands.h"
#include "shell/MainWindow.h"
#include "shell/SpiceWindow.h"
#include "shell/WindowState.h"
#include "spice/Ngspice.h"

namespace morvant {
namespace {

class SpiceWindowTest : public testing::ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        window = std::make_unique<MainWindow>();
        window->setSpiceVerdictListener([this](const QString& verdict) {
            verdicts.push_back(verdict);
            passesAtVerdict = window->client().passesDrawn();
        });
        window->showWithFirstDrawing();
    }

    // The window's own model and face, not the fixture's.
    AppModel& model() { return window->model(); }
    WindowFace& face() { return window->face(); }

    QAction* spiceItem() { return window->menuBar()->actions()[7]->menu()->actions()[3]; }

    template <typename Action>
    void waitForPaint(Action action) {
        const int before = window->client().passesDrawn();
        action();
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->client().passesDrawn() > before; }, 10000));
    }
    // The action, then a new verdict and the paint after it.
    template <typename Action>
    void waitForVerdict(Action action) {
        const size_t heard = verdicts.size();
        action();
        ASSERT_TRUE(QTest::qWaitFor([&] { return verdicts.size() > heard; }, 20000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->client().passesDrawn() > passesAtVerdict; }, 10000));
    }

    std::unique_ptr<MainWindow> window;
    std::vector<QString> verdicts;
    int passesAtVerdict = 0;
};

TEST_F(SpiceWindowTest, MarksComeAndGoWithTheItem) {
    const QImage classic = window->client().picture();
    ASSERT_TRUE(spiceItem()->isCheckable());
    EXPECT_FALSE(spiceItem()->isChecked());
    EXPECT_TRUE(window->spiceVerdict().isEmpty());

    waitForVerdict([&] { spiceItem()->trigger(); });
    EXPECT_TRUE(spiceItem()->isChecked());
    EXPECT_TRUE(window->spiceVerdict().startsWith("SPICE照合: 一致")) << window->spiceVerdict().toStdString();
    EXPECT_TRUE(window->spiceVerdict().contains("ngspice-"));
    // The verdict's line, then the full circuit's departures: a heading and a line a curve.
    const QStringList lines = window->spiceVerdict().split('\n');
    ASSERT_EQ(lines.size(), 2 + kCurveCount);
    EXPECT_TRUE(lines[1].startsWith("完全な回路")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains("10 MHz で +")) << lines[2].toStdString();
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_EQ(verdicts.back(), window->spiceVerdict());
    EXPECT_GT(model().passState().spiceMarksDrawn, 0);
    EXPECT_NE(window->client().picture(), classic);

    waitForVerdict([&] { spiceItem()->trigger(); });
    EXPECT_TRUE(window->spiceVerdict().isEmpty());
    EXPECT_EQ(verdicts.size(), 2u);
    EXPECT_TRUE(model().extras().spiceMarks.empty());
    EXPECT_EQ(window->client().picture(), classic);  // off: the classic picture, pixel for pixel
}

TEST_F(SpiceWindowTest, CheckFollowsTheCircuitAndTheAnalysis) {
    waitForVerdict([&] { spiceItem()->trigger(); });
    const int allCurves = model().passState().spiceMarksDrawn;
    const size_t heard = verdicts.size();

    // The circuit changes (as the explore panel changes it): the check follows
    // the change itself, with no paint asked for.
    Circuit fewer = model().circuit();
    fewer.curves[5].shown = false;
    fewer.curves[4].shown = false;
    waitForVerdict([&] { model().setCircuit(fewer); });
    EXPECT_EQ(verdicts.size(), heard + 1);
    ASSERT_EQ(model().extras().spiceMarks.model.size(), 4u);
    // Each curve's squares and crosses: every stride-th point from its own start.
    const size_t points = model().extras().spiceMarks.model[0].frequencies.size();
    const size_t stride = static_cast<size_t>(spiceMarkStride(points));
    const auto marksOf = [&](int curves) {
        int count = 0;
        for (int curve = 0; curve < curves; ++curve)
            for (MarkShape shape : {MarkShape::Square, MarkShape::Cross})
                count += static_cast<int>((points - spiceMarkStart(int(stride), curve, shape) + stride - 1) / stride);
        return count;
    };
    EXPECT_EQ(allCurves, 2 * marksOf(6));
    EXPECT_EQ(model().passState().spiceMarksDrawn, 2 * marksOf(4));

    // Another analysis draws the same points without a new check.
    waitForPaint([&] { handleCommand(face(), 404, window->desktop()); });
    EXPECT_EQ(verdicts.size(), heard + 1);
    EXPECT_EQ(model().passState().spiceMarksDrawn, marksOf(4));  // one panel instead of two
}

TEST_F(SpiceWindowTest, MissingSimulatorSaysSoAndTheRestWorks) {
    const QImage classic = window->client().picture();
    useNgspiceLibrary("libngspice-not-installed.so.0");
    QString shown;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    closer.start(20);
    spiceItem()->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !spiceItem()->isChecked(); }, 20000));
    closer.stop();
    useNgspiceLibrary("libngspice.so.0");

    EXPECT_TRUE(shown.contains("ngspice")) << shown.toStdString();
    EXPECT_FALSE(spiceItem()->isChecked());
    EXPECT_TRUE(window->spiceVerdict().isEmpty());
    EXPECT_TRUE(model().extras().spiceMarks.empty());
    waitForPaint([&] { window->desktop().invalidate(true); });
    EXPECT_EQ(window->client().picture(), classic);

    // The library is back: the check runs.
    waitForVerdict([&] { spiceItem()->trigger(); });
    EXPECT_TRUE(window->spiceVerdict().startsWith("SPICE照合: 一致")) << window->spiceVerdict().toStdString();
}

// ngspice busy for two seconds with an analysis that never ends (another
// thread's): the window's check waits for it on its own thread while the
// window paints, then gives its verdict.
TEST_F(SpiceWindowTest, TheWindowPaintsWhileTheSimulatorIsBusy) {
    std::thread busy([] {
        runAcAnalysis("endless\nVIN in 0 DC 0 AC 1\nR1 in out 1e3\nC1 out 0 1e-6\n.end\n", {3, 1.0, 2.0}, {"out"});
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let it take the simulator first
    spiceItem()->trigger();
    EXPECT_TRUE(verdicts.empty());
    waitForPaint([&] { window->desktop().invalidate(true); });
    EXPECT_TRUE(verdicts.empty()) << "the window waited for the simulator";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !verdicts.empty(); }, 20000));
    busy.join();
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_TRUE(verdicts.back().startsWith("SPICE照合: 一致")) << verdicts.back().toStdString();
}

}  // namespace
}  // namespace morvant
