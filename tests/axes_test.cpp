// Linear and logarithmic axes, the axis frame and its range faults.
#include <algorithm>
#include <cmath>
#include <limits>

#include "TestSupport.h"
#include "axes/AxisFrame.h"
#include "axes/LinearAxes.h"
#include "axes/LogAxes.h"
#include "shell/WindowState.h"

namespace morvant {
namespace {

using testing::DrawingTest;

TEST(NiceStep, WidensToWholeSteps) {
    struct Case {
        double min, max, step, widenedMin, widenedMax;
    };
    const Case cases[] = {
        {-10, 40, 10, -10, 40},
        {-80, 0, 10, -80, 0},
        {-40, 40, 10, -40, 40},
        {0, 100, 20, 0, 100},
        {0, 3, 0.5, 0, 3},
        {0, 1.8, 0.5, 0, 2},     // no candidate wins: the step of 5
        {-7, 33, 5, -10, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
        double min = c.min, max = c.max;
        EXPECT_EQ(niceStep(min, max), c.step);
        EXPECT_EQ(min, c.widenedMin);
        EXPECT_EQ(max, c.widenedMax);
    }
}

TEST(NiceStep, NeverNarrowsARangeTypedByHand) {
    // Spans of a few units in the last place: the rounded quotient of a bound
    // and the step lands on a whole number just inside the range.
    const double top = 5.000000000000009;  // 5 plus ten units in the last place
    const std::pair<double, double> ranges[] = {
        {5, top}, {-top, -5}, {-top, top}, {1e300, std::nextafter(1e300, 2e300)}, {0.1, 0.1000000000000003},
    };
    for (auto [askedMin, askedMax] : ranges) {
        SCOPED_TRACE(::testing::Message() << std::hexfloat << askedMin << ".." << askedMax);
        double min = askedMin, max = askedMax;
        const double step = niceStep(min, max);
        EXPECT_GT(step, 0.0);
        EXPECT_LE(min, askedMin);
        EXPECT_GE(max, askedMax);
    }
}

TEST(PhaseStep, WidensToMultiplesOfNinety) {
    struct Case {
        double min, max, step, widenedMin, widenedMax;
    };
    const Case cases[] = {
        {-360, 0, 90, -360, 0},
        {-100, 10, 90, -180, 90},
        {-45, 30, 30, -90, 90},
        {20, 50, 30, 0, 90},            // a positive minimum is pulled down to 0
        {-800, 0, 180, -810, 0},
        {-1799, 1, 180, -1800, 180},    // widened beyond 1800: redone in 180s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
        double min = c.min, max = c.max;
        EXPECT_EQ(phaseStep(min, max), c.step);
        EXPECT_EQ(min, c.widenedMin);
        EXPECT_EQ(max, c.widenedMax);
    }
}

class AxesTest : public DrawingTest {
protected:
    PlotViewport v;
    void SetUp() override {
        DrawingTest::SetUp();
        v.left = 64;
        v.bottom = 328;
        v.width = 448;
        v.height = 304;
    }
    void setRange(int xKind, double xMin, double xMax, int yKind, double yMin, double yMax) {
        v.xKind = static_cast<AxisKind>(xKind);
        v.xMin = xMin;
        v.xMax = xMax;
        v.yKind = static_cast<AxisKind>(yKind);
        v.yMin = yMin;
        v.yMax = yMax;
    }
    size_t count(const DrawOp& op) const { return std::count(surface.ops().begin(), surface.ops().end(), op); }
    // The solid lines of the given width, in drawing order.
    std::vector<LineOp> solidLines(int width) const {
        std::vector<LineOp> found;
        for (const LineOp& line : opsOf<LineOp>())
            if (line.style == PenStyle::Solid && line.width == width) found.push_back(line);
        return found;
    }
};

constexpr Colour kBlack = 0x000000;

TEST_F(AxesTest, GainAxisHasSolidEndsAndZeroAndLiftedEndLabels) {
    setRange(3, 0.1, 1e7, 1, -10, 40);
    ASSERT_TRUE(drawLinearYAxis(context, v, ' '));
    // Six grid lines 10 dB apart across the area: -10, 0 and 40 solid, the rest dotted.
    std::vector<LineOp> grid;
    for (const LineOp& line : opsOf<LineOp>())
        if (line.from.x == 64 && line.to.x == 512) grid.push_back(line);
    ASSERT_EQ(grid.size(), 6u);
    // The walk steps 304 x 10 / 50 = 60.8 units up from 328 and truncates: the
    // sum lands just below 84.8 and 24.
    const int ys[] = {328, 267, 206, 145, 84, 23};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const bool solid = i == 0 || i == 1 || i == 5;
        EXPECT_EQ(grid[i], (LineOp{{64, ys[i]}, {512, ys[i]}, kBlack, solid ? 1 : 0, solid ? PenStyle::Solid : PenStyle::Dot}));
    }
    const std::vector<TextOp> labels = opsOf<TextOp>();
    ASSERT_EQ(labels.size(), 6u);
    const char* expected[] = {"-10 ", "0 ", "10 ", "20 ", "30 ", "40 "};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(labels[i].text, expected[i]);
    // Right-aligned 4 units left of the area; -10 lifted by 13, 0 by 8, 40 by 3.
    EXPECT_EQ(labels[0].at, (Point{28, 315}));
    EXPECT_EQ(labels[1].at, (Point{44, 259}));
    EXPECT_EQ(labels[5].at, (Point{36, 20}));
}

TEST_F(AxesTest, LogAxisDecadesAndMinorLines) {
    setRange(3, 0.1, 1e7, 1, -10, 40);
    ASSERT_TRUE(drawLogXAxis(context, v, ' '));
    const std::vector<LineOp> decades = solidLines(1);
    ASSERT_EQ(decades.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        const int x = 64 + 56 * i;  // 448 units over 8 decades
        EXPECT_EQ(decades[static_cast<size_t>(i)], (LineOp{{x, 328}, {x, 24}, kBlack, 1, PenStyle::Solid}));
    }
    const char* labels[] = {"0.1 ", "1 ", "10 ", "100 ", "1k", "10k", "100k", "1M", "10M"};
    const std::vector<TextOp> t = opsOf<TextOp>();
    ASSERT_EQ(t.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(labels[i]);
        EXPECT_EQ(t[i].at, (Point{56 + 56 * static_cast<int>(i), 328}));
        EXPECT_EQ(t[i].text, labels[i]);
    }
    // Minor lines of the first decade; the 0x1111 pattern starts at the top, so
    // the first dot of each is three units down.
    const std::vector<PixelOp> pixels = opsOf<PixelOp>();
    for (int x : {80, 90, 97, 103, 107, 111, 114, 117})
        EXPECT_NE(std::find(pixels.begin(), pixels.end(), PixelOp{{x, 27}, kBlack}), pixels.end()) << x;
    // Eight decades of eight minor lines, 76 dots each over 304 units, and none
    // after the last decade line; plus the end pixel of every decade line.
    EXPECT_EQ(pixels.size(), 9u + 8u * 8u * 76u);
}

TEST_F(AxesTest, LogAxisWidensToWholeDecades) {
    struct Case {
        double min, max, widenedMin, widenedMax;
        size_t decadeLines;
    };
    const Case cases[] = {{0.3, 2000, 0.1, 10000, 6}, {2, 5, 1, 10, 2}, {0.1, 1e7, 0.1, 1e7, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
        surface.clear();
        setRange(3, c.min, c.max, 1, 0, 1);
        ASSERT_TRUE(drawLogXAxis(context, v, ' '));
        EXPECT_EQ(v.xMin, c.widenedMin);
        EXPECT_EQ(v.xMax, c.widenedMax);
        EXPECT_EQ(solidLines(1).size(), c.decadeLines);
    }
}

// Wide sweeps: labels that would touch (closer than one 7.2-unit character
// after the text) are thinned to every second or third decade, those whose
// power of ten is a multiple of the step; every decade line stays, and a shown
// label keeps its place 8 units left of its line.
TEST_F(AxesTest, WideLogAxisLabelsEveryFewDecades) {
    struct Case {
        double min, max;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        // 8 decades of 56 units: every label.
        {0.1, 1e7, {"0.1 ", "1 ", "10 ", "100 ", "1k", "10k", "100k", "1M", "10M"}},
        // 18 decades of 24.9 units: "100u" and a gap need 36, two decades give 49.8.
        {1e-6, 1e12, {"1u", "100u", "10m", "1 ", "100 ", "10k", "1M", "100M", "10G", "1T"}},
        // 30 decades of 14.9 units: "100p" does not fit in two; every third does.
        {1e-15, 1e15, {"1f", "1p", "1n", "1u", "1m", "1 ", "1k", "1M", "1G", "1T", "1P"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
        surface.clear();
        setRange(3, c.min, c.max, 1, 0, 1);
        ASSERT_TRUE(drawLogXAxis(context, v, ' '));
        const std::vector<LineOp> decades = solidLines(1);
        EXPECT_EQ(decades.size(), static_cast<size_t>(std::lround(std::log10(c.max / c.min))) + 1);
        const std::vector<TextOp> t = opsOf<TextOp>();
        ASSERT_EQ(t.size(), c.labels.size());
        for (size_t i = 0; i < t.size(); ++i) {
            EXPECT_EQ(t[i].text, c.labels[i]);
            const bool onALine = std::any_of(decades.begin(), decades.end(),
                                             [&](const LineOp& l) { return l.from.x - 8 == t[i].at.x; });
            EXPECT_TRUE(onALine) << t[i].text;
        }
    }
}

TEST_F(AxesTest, VerticalLogAxisMirrorsTheHorizontalWalk) {
    setRange(9, 0, 1, 3, 2, 50);
    ASSERT_TRUE(drawLogYAxis(context, v, ' '));
    EXPECT_EQ(v.yMin, 1.0);
    EXPECT_EQ(v.yMax, 100.0);
    const std::vector<LineOp> decades = solidLines(1);
    ASSERT_EQ(decades.size(), 3u);
    EXPECT_EQ(decades[1], (LineOp{{64, 176}, {512, 176}, kBlack, 1, PenStyle::Solid}));  // 304 / 2 up
    const std::vector<TextOp> labels = opsOf<TextOp>();
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels[0].text, "1 ");
    EXPECT_EQ(labels[0].at, (Point{44, 315}));
}

TEST_F(AxesTest, LocusAxesEmphasiseOnlyTheZeroLine) {
    v.width = 320;
    setRange(4, -80, 0, 4, -40, 40);
    ASSERT_TRUE(drawLinearXAxis(context, v, ' '));
    ASSERT_TRUE(drawLinearYAxis(context, v, ' '));
    const std::vector<LineOp> solid = solidLines(1);
    ASSERT_EQ(solid.size(), 2u);
    EXPECT_EQ(solid[0], (LineOp{{384, 328}, {384, 24}, kBlack, 1, PenStyle::Solid}));
    EXPECT_EQ(opsOf<TextOp>().size(), 9u + 9u);
    // The plot area's left edge is a patterned line: dots 0x5555 start one unit in.
    const std::vector<PixelOp> pixels = opsOf<PixelOp>();
    EXPECT_EQ(std::find(pixels.begin(), pixels.end(), PixelOp{{64, 328}, kBlack}), pixels.end());
    EXPECT_NE(std::find(pixels.begin(), pixels.end(), PixelOp{{64, 327}, kBlack}), pixels.end());
}

TEST_F(AxesTest, PrintingWidensSolidLinesAndPatternsTheRest) {
    context.printing = true;
    setRange(3, 0.1, 1e7, 2, -360, 0);
    ASSERT_TRUE(drawLinearYAxis(context, v, ' '));
    ASSERT_TRUE(drawLogXAxis(context, v, ' '));
    size_t wideFromLeft = 0, hairlines = 0, onePixel = 0, dots = 0;
    for (const LineOp& line : opsOf<LineOp>()) {
        wideFromLeft += line.width == 8 && line.style == PenStyle::Solid && line.from.x == 64;
        hairlines += line.width == 0;
        onePixel += line.width == 1;
        dots += line.width == 6 && line.style == PenStyle::Solid;
    }
    EXPECT_EQ(wideFromLeft, 2u + 1u);  // -360 and 0 across, the first decade up
    EXPECT_EQ(hairlines, 0u);
    EXPECT_EQ(onePixel, 0u);
    EXPECT_GT(dots, 0u);  // the patterned grid, in dots of 6
}

TEST_F(AxesTest, NearZeroRunningValueIsExactlyZero) {
    v.yKind = AxisKind::Gain;
    v.xKind = static_cast<AxisKind>(9);
    v.xMin = 1;
    v.xMax = 2;
    v.yMin = -0.3;
    v.yMax = 0.4;
    ASSERT_EQ(drawAxes(context, v, ' ', ' '), kAxesDrawn);
    size_t zeros = 0;
    for (const TextOp& t : opsOf<TextOp>()) zeros += t.text == "0 ";
    EXPECT_EQ(zeros, 1u);
}

TEST_F(AxesTest, RangeFaultsAreReportedInOrder) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        int xKind;
        double xMin, xMax;
        int yKind;
        double yMin, yMax;
        int code;
        bool horizontalDrawn;
    };
    const Case cases[] = {
        {"no x range", 1, 0, 0, 1, 0, 1, kNoXRange, false},
        {"no y range", 1, 0, 1, 1, 0, 0, kNoYRange, false},
        {"log from zero", 3, 0, 1e7, 1, -10, 40, kLogRangeNotPositive, false},
        {"log empty", 3, 10, 10, 1, -10, 40, kEmptyRange, false},
        {"degrees over 1800", 2, -2000, 0, 1, 0, 1, kScaleOver, false},
        {"degrees of exactly 1800", 2, -1800, 0, 1, 0, 1, kAxesDrawn, true},
        {"empty vertical after a drawn horizontal", 1, 0, 1, 1, 5, 5, kEmptyRange, true},
        {"reversed", 1, 5, 1, 1, 0, 1, kEmptyRange, false},
        {"unknown kinds draw nothing", 6, 0, 1, 7, 0, 1, kAxesDrawn, false},
        {"infinite end", 1, 0, inf, 1, 0, 1, kEmptyRange, false},
        {"NaN end", 1, std::nan(""), 1, 1, 0, 1, kEmptyRange, false},
        {"log to infinity", 3, 1, inf, 1, 0, 1, kEmptyRange, false},
        {"steps lost in rounding", 1, 1e20, 1e20 + 32768, 1, 0, 1, kEmptyRange, false},
        {"degrees far from zero", 2, -1e12, -1e12 + 1000, 1, 0, 1, kScaleOver, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        surface.clear();
        v = PlotViewport{};
        v.left = 64;
        v.bottom = 328;
        v.width = 448;
        v.height = 304;
        v.frameLayout = FrameLayout::OnePanel;
        setRange(c.xKind, c.xMin, c.xMax, c.yKind, c.yMin, c.yMax);
        EXPECT_EQ(drawAxes(context, v, ' ', ' '), c.code);
        bool reachesTop = false;  // a vertical grid line of the horizontal axis ends at the area's top
        for (const LineOp& line : opsOf<LineOp>()) reachesTop = reachesTop || line.to.y == 24;
        EXPECT_EQ(reachesTop, c.horizontalDrawn);
    }
}

TEST_F(AxesTest, FixedDivisionAxesNeedASaneCount) {
    struct Case {
        double divisions;
        int code;
    };
    const Case cases[] = {{0.0, kAxesDrawn}, {4.0, kAxesDrawn}, {-4.0, kEmptyRange}, {1e9, kEmptyRange}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divisions);
        v.frameLayout = FrameLayout::OnePanel;
        setRange(0, 0, 1, 0, 0, 1);
        v.xDivisions = c.divisions;
        v.yDivisions = 2;
        EXPECT_EQ(drawAxes(context, v, ' ', ' '), c.code);
    }
}

TEST_F(AxesTest, CaptionsByFrameLayout) {
    setRange(3, 0.1, 1e7, 1, -10, 40);
    std::snprintf(v.xCaption, sizeof v.xCaption, "%s", testing::sjis("周波数［Ｈｚ］").c_str());
    std::snprintf(v.yCaption, sizeof v.yCaption, "%s", testing::sjis("利得［ｄＢ］").c_str());
    v.frameLayout = FrameLayout::OnePanel;
    ASSERT_EQ(drawAxes(context, v, ' ', ' '), kAxesDrawn);
    // Centred under the area; the y caption reads upwards, its baseline 48 left of the area.
    EXPECT_EQ(count(TextOp{{232, 348}, "周波数［Ｈｚ］", 16, 8, 0, kBlack, TextAlign::TopLeft}), 1u);
    EXPECT_EQ(count(TextOp{{16, 224}, "利得［ｄＢ］", 16, 8, 90, kBlack, TextAlign::Baseline}), 1u);

    surface.clear();
    v.frameLayout = FrameLayout::TwoPanels;
    v.bottom = 180;
    v.height = 156;
    ASSERT_EQ(drawAxes(context, v, ' ', ' '), kAxesDrawn);
    // Inside the lower right corner on a white box.
    EXPECT_EQ(count(RectOp{{406, 162}, {505, 179}, 0xffffff}), 1u);
    EXPECT_EQ(count(TextOp{{406, 162}, "周波数［Ｈｚ］", 16, 8, 0, kBlack, TextAlign::TopLeft}), 1u);
}

}  // namespace
}  // namespace morvant
