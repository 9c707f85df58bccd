// 講義モード: the same picture in the same layout, for a projector. Every text
// keeps its centre at 1.6 times its size (but the print keys' hint), the
// curves are drawn 2 units wide and nothing else moves; the readout's box
// doubles with its lines and still holds them. In the window the item fills
// the screen and Escape leaves it.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "RenderedPass.h"
#include "TestSupport.h"
#include "app/RenderCommandLine.h"
#include "app/RenderProgram.h"
#include "draw/RecordingSurface.h"
#include "shell/ExploreMenu.h"
#include "shell/MainWindow.h"
#include "text/ShiftJis.h"

namespace morvant::testing {
namespace {

std::vector<DrawOp> paint(Analysis analysis, bool lecture, double readoutHz = 0.0) {
    RenderOptions options;
    options.analysis = analysis;
    options.lecture = lecture;
    options.readoutHz = readoutHz;
    return renderedPass(options).ops;
}

std::vector<TextOp> textsOf(const std::vector<DrawOp>& ops) {
    std::vector<TextOp> texts;
    for (const DrawOp& op : ops)
        if (const auto* t = std::get_if<TextOp>(&op)) texts.push_back(*t);
    return texts;
}

// The centre of a text's box, doubled (to stay in integers): a cell of `width`
// a Shift-JIS byte and `height`, running right from its top left, or up from
// its baseline with the glyphs left of it.
Point doubledCentre(const TextOp& t) {
    const int length = static_cast<int>(toSjis(t.text).size()) * t.width;
    if (t.angle == 0) return {2 * t.at.x + length, 2 * t.at.y + t.height};
    return {2 * t.at.x - t.height, 2 * t.at.y - length};
}

struct LectureCase {
    Analysis analysis;
    const char* name;
};

class LecturePicture : public ::testing::TestWithParam<LectureCase> {};

TEST_P(LecturePicture, TextsGrowAboutTheirCentresAndOnlyTheCurvesThicken) {
    const std::vector<DrawOp> plain = paint(GetParam().analysis, false);
    const std::vector<DrawOp> large = paint(GetParam().analysis, true);
    ASSERT_EQ(plain.size(), large.size());
    int texts = 0, curveLines = 0, gridLines = 0;
    std::set<std::string> keyboardTexts;
    for (size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(plain[i].index(), large[i].index());
        if (const auto* a = std::get_if<TextOp>(&plain[i])) {
            const TextOp& b = std::get<TextOp>(large[i]);
            ++texts;
            EXPECT_EQ(a->text, b.text);
            if (b.height == a->height) {  // the hint of the print keys under the plot, in its blue box
                EXPECT_EQ(b, *a);
                keyboardTexts.insert(b.text);
                continue;
            }
            EXPECT_NEAR(b.height, 1.6 * a->height, 1.0);
            EXPECT_NEAR(b.width, 1.6 * a->width, 1.0);
            const Point c = doubledCentre(*a), d = doubledCentre(b);
            EXPECT_LE(std::abs(c.x - d.x), 2) << a->text;
            EXPECT_LE(std::abs(c.y - d.y), 2) << a->text;
        } else if (const auto* a = std::get_if<LineOp>(&plain[i])) {
            // Only a thin line may thicken (a curve's); the grid's stay as they are.
            const LineOp& b = std::get<LineOp>(large[i]);
            LineOp same = b;
            same.width = a->width;
            EXPECT_EQ(same, *a);
            if (b.width != a->width) {
                EXPECT_EQ(a->width, 1);
                EXPECT_EQ(b.width, 2);
                ++curveLines;
            } else if (a->width == 1) {
                ++gridLines;
            }
        } else {
            EXPECT_EQ(plain[i], large[i]);
        }
    }
    EXPECT_GT(texts, 10);
    // The print keys' hint and the typed key after it (drawn again with each curve).
    EXPECT_EQ(keyboardTexts.size(), 2u);
    EXPECT_GT(curveLines, 100);
    EXPECT_GT(gridLines, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryClassicAnalysis, LecturePicture,
                         ::testing::Values(LectureCase{Analysis::GainPhase, "GainPhase"},
                                           LectureCase{Analysis::Gain, "Gain"},
                                           LectureCase{Analysis::Phase, "Phase"},
                                           LectureCase{Analysis::Locus, "Locus"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The readout's lines at twice their size, in a box that still holds them.
TEST(LectureReadout, BoxDoublesAndHoldsItsLines) {
    const std::vector<DrawOp> plain = paint(Analysis::GainPhase, false, 1000.0);
    const std::vector<DrawOp> large = paint(Analysis::GainPhase, true, 1000.0);
    auto readoutBox = [](const std::vector<DrawOp>& ops) {
        RectOp box;
        for (const DrawOp& op : ops)
            if (const auto* r = std::get_if<RectOp>(&op); r != nullptr && r->colour == 0xFFFFFFu) box = *r;
        return box;
    };
    auto linesAfter = [](const std::vector<DrawOp>& ops, const RectOp& box) {
        std::vector<TextOp> lines;
        for (const TextOp& t : textsOf(ops))
            if (t.at.x > box.from.x && t.at.x < box.to.x && t.at.y >= box.from.y && t.at.y < box.to.y)
                lines.push_back(t);
        return lines;
    };
    const RectOp smallBox = readoutBox(plain), largeBox = readoutBox(large);
    const std::vector<TextOp> smallLines = linesAfter(plain, smallBox), largeLines = linesAfter(large, largeBox);
    ASSERT_FALSE(smallLines.empty());
    ASSERT_EQ(smallLines.size(), largeLines.size());
    EXPECT_GT(largeBox.to.x - largeBox.from.x, 2 * (smallBox.to.x - smallBox.from.x) - 12);
    for (size_t i = 0; i < largeLines.size(); ++i) {
        EXPECT_EQ(largeLines[i].height, 2 * smallLines[i].height);
        const int right = largeLines[i].at.x + static_cast<int>(toSjis(largeLines[i].text).size()) * largeLines[i].width;
        EXPECT_LE(right, largeBox.to.x) << largeLines[i].text;
        EXPECT_LE(largeLines[i].at.y + largeLines[i].height, largeBox.to.y) << largeLines[i].text;
    }
}

TEST(LectureOption, IsTheRenderersChoice) {
    std::string error;
    const auto on = parseRenderCommandLine({"--lecture", "-o", "a.png"}, error);
    ASSERT_TRUE(on.has_value()) << error;
    EXPECT_TRUE(on->options.lecture);
    const auto off = parseRenderCommandLine({"-o", "a.png"}, error);
    ASSERT_TRUE(off.has_value()) << error;
    EXPECT_FALSE(off->options.lecture);
}

class LectureWindowTest : public ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        window = std::make_unique<MainWindow>();
        window->showWithFirstDrawing();
    }

    QAction* exploreItem(ExploreCommand command) {
        for (QAction* item : window->menuBar()->actions().last()->menu()->actions())
            if (item->data().toInt() == static_cast<int>(command)) return item;
        return nullptr;
    }

    std::unique_ptr<MainWindow> window;
};

TEST_F(LectureWindowTest, FillsTheScreenUntilEscape) {
    QAction* item = exploreItem(ExploreCommand::Lecture);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isCheckable());
    item->trigger();
    EXPECT_TRUE(window->model().choices().lectureMode);
    EXPECT_TRUE(window->isFullScreen());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->model().choices().lectureMode);
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_FALSE(item->isChecked());
    // Off, Escape is typed as the classic window has it: nothing of 講義モード.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->model().choices().lectureMode);
}

}  // namespace
}  // namespace morvant::testing
