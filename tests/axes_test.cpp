// Linear and logarithmic axes, the axis frame and its range faults.
#include <cmath>
#include <limits>

#include "TestSupport.h"
#include "axes/AxisFrame.h"
#include "axes/LinearAxes.h"
#include "axes/LogAxes.h"
#include "shell/DisplayState.h"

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
        v.xKind = xKind;
        v.xMin = xMin;
        v.xMax = xMax;
        v.yKind = yKind;
        v.yMin = yMin;
        v.yMax = yMax;
    }
    std::vector<std::string> texts() const { return linesWith({"\"op\":\"text\""}); }
};

TEST_F(AxesTest, GainAxisHasSolidEndsAndZeroAndLiftedEndLabels) {
    setRange(3, 0.1, 1e7, 1, -10, 40);
    ASSERT_TRUE(drawLinearYAxis(v, ' '));
    std::vector<std::string> solid = linesWith({"\"op\":\"line\"", "\"from\":[64,", "\"to\":[512,", "\"style\":\"solid\""});
    std::vector<std::string> dotted = linesWith({"\"op\":\"line\"", "\"from\":[64,", "\"width\":0,\"style\":\"dot\""});
    EXPECT_EQ(solid.size(), 3u);
    EXPECT_EQ(dotted.size(), 3u);
    EXPECT_TRUE(hasLine(R"({"op":"line","from":[64,328],"to":[512,328],"colour":"#000000","width":1,"style":"solid"})"));
    EXPECT_TRUE(hasLine(R"({"op":"line","from":[64,267],"to":[512,267],"colour":"#000000","width":1,"style":"solid"})"));
    std::vector<std::string> labels = texts();
    ASSERT_EQ(labels.size(), 6u);
    const char* expected[] = {"\"-10 \"", "\"0 \"", "\"10 \"", "\"20 \"", "\"30 \"", "\"40 \""};
    for (size_t i = 0; i < 6; ++i) EXPECT_NE(labels[i].find(expected[i]), std::string::npos) << labels[i];
    // Right-aligned 4 units left of the area; -10 lifted by 13, 0 by 8, 40 by 3.
    EXPECT_NE(labels[0].find("\"at\":[28,315]"), std::string::npos) << labels[0];
    EXPECT_NE(labels[1].find("\"at\":[44,259]"), std::string::npos) << labels[1];
    EXPECT_NE(labels[5].find("\"at\":[36,"), std::string::npos) << labels[5];
}

TEST_F(AxesTest, LogAxisDecadesAndMinorLines) {
    setRange(3, 0.1, 1e7, 1, -10, 40);
    ASSERT_TRUE(drawLogXAxis(v, ' '));
    std::vector<std::string> decades = linesWith({"\"op\":\"line\"", "\"width\":1,\"style\":\"solid\""});
    ASSERT_EQ(decades.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        std::string x = std::to_string(64 + 56 * i);
        EXPECT_EQ(decades[i], R"({"op":"line","from":[)" + x + R"(,328],"to":[)" + x +
                                  R"(,24],"colour":"#000000","width":1,"style":"solid"})");
    }
    const char* labels[] = {"0.1 ", "1 ", "10 ", "100 ", "1k", "10k", "100k", "1M", "10M"};
    std::vector<std::string> t = texts();
    ASSERT_EQ(t.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(labels[i]);
        EXPECT_NE(t[i].find("\"at\":[" + std::to_string(56 + 56 * i) + ",328]"), std::string::npos);
        EXPECT_NE(t[i].find("\"text\":\"" + std::string(labels[i]) + "\""), std::string::npos);
    }
    // Minor lines of the first decade; the 0x1111 pattern starts at the top, so
    // the first dot of each is three units down.
    for (int x : {80, 90, 97, 103, 107, 111, 114, 117})
        EXPECT_TRUE(hasLine(R"({"op":"pixel","at":[)" + std::to_string(x) + R"(,27],"colour":"#000000"})")) << x;
    // Eight decades of eight minor lines, 76 dots each over 304 units, and none
    // after the last decade line; plus the end pixel of every decade line.
    EXPECT_EQ(countOp("pixel"), 9u + 8u * 8u * 76u);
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
        ASSERT_TRUE(drawLogXAxis(v, ' '));
        EXPECT_EQ(v.xMin, c.widenedMin);
        EXPECT_EQ(v.xMax, c.widenedMax);
        EXPECT_EQ(linesWith({"\"op\":\"line\"", "\"width\":1,\"style\":\"solid\""}).size(), c.decadeLines);
    }
}

TEST_F(AxesTest, VerticalLogAxisMirrorsTheHorizontalWalk) {
    setRange(9, 0, 1, 3, 2, 50);
    ASSERT_TRUE(drawLogYAxis(v, ' '));
    EXPECT_EQ(v.yMin, 1.0);
    EXPECT_EQ(v.yMax, 100.0);
    std::vector<std::string> decades = linesWith({"\"op\":\"line\"", "\"width\":1,\"style\":\"solid\""});
    ASSERT_EQ(decades.size(), 3u);
    EXPECT_EQ(decades[1], R"({"op":"line","from":[64,176],"to":[512,176],"colour":"#000000","width":1,"style":"solid"})");
    EXPECT_EQ(linesWith({"\"at\":[44,315]", "\"text\":\"1 \""}).size(), 1u);
}

TEST_F(AxesTest, LocusAxesEmphasiseOnlyTheZeroLine) {
    v.width = 320;
    setRange(4, -80, 0, 4, -40, 40);
    ASSERT_TRUE(drawLinearXAxis(v, ' '));
    ASSERT_TRUE(drawLinearYAxis(v, ' '));
    std::vector<std::string> solid = linesWith({"\"op\":\"line\"", "\"style\":\"solid\"", "\"width\":1,"});
    ASSERT_EQ(solid.size(), 2u);
    EXPECT_EQ(solid[0], R"({"op":"line","from":[384,328],"to":[384,24],"colour":"#000000","width":1,"style":"solid"})");
    EXPECT_EQ(texts().size(), 9u + 9u);
    // The plot area's left edge is a patterned line: dots 0x5555 start one unit in.
    EXPECT_FALSE(hasLine(R"({"op":"pixel","at":[64,328],"colour":"#000000"})"));
    EXPECT_TRUE(hasLine(R"({"op":"pixel","at":[64,327],"colour":"#000000"})"));
}

TEST_F(AxesTest, PrintingWidensSolidLinesAndPatternsTheRest) {
    displayState.printing = 1;
    setRange(3, 0.1, 1e7, 2, -360, 0);
    ASSERT_TRUE(drawLinearYAxis(v, ' '));
    ASSERT_TRUE(drawLogXAxis(v, ' '));
    EXPECT_EQ(linesWith({"\"width\":8,\"style\":\"solid\"", "\"from\":[64,"}).size(), 2u + 1u);
    EXPECT_TRUE(linesWith({"\"width\":0"}).empty());
    EXPECT_TRUE(linesWith({"\"width\":1,"}).empty());
    EXPECT_FALSE(linesWith({"\"width\":6,\"style\":\"solid\""}).empty());
}

TEST_F(AxesTest, NearZeroRunningValueIsExactlyZero) {
    v.yKind = 1;
    v.xKind = 9;
    v.xMin = 1;
    v.xMax = 2;
    v.yMin = -0.3;
    v.yMax = 0.4;
    ASSERT_EQ(drawAxes(v, ' ', ' '), kAxesDrawn);
    EXPECT_EQ(linesWith({"\"text\":\"0 \""}).size(), 1u);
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
        v.frameLayout = 1;
        setRange(c.xKind, c.xMin, c.xMax, c.yKind, c.yMin, c.yMax);
        EXPECT_EQ(drawAxes(v, ' ', ' '), c.code);
        EXPECT_EQ(!linesWith({"\"op\":\"line\"", "\"to\":[", ",24]"}).empty(), c.horizontalDrawn);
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
        v.frameLayout = 1;
        setRange(0, 0, 1, 0, 0, 1);
        v.xDivisions = c.divisions;
        v.yDivisions = 2;
        EXPECT_EQ(drawAxes(v, ' ', ' '), c.code);
    }
}

TEST_F(AxesTest, CaptionsByFrameLayout) {
    setRange(3, 0.1, 1e7, 1, -10, 40);
    std::snprintf(v.xCaption, sizeof v.xCaption, "%s", testing::sjis("周波数［Ｈｚ］").c_str());
    std::snprintf(v.yCaption, sizeof v.yCaption, "%s", testing::sjis("利得［ｄＢ］").c_str());
    v.frameLayout = 1;
    ASSERT_EQ(drawAxes(v, ' ', ' '), kAxesDrawn);
    EXPECT_EQ(linesWith({"\"at\":[232,348]", "周波数"}).size(), 1u);
    EXPECT_EQ(linesWith({"\"at\":[16,224]", "利得", "\"angle\":90", "baseline"}).size(), 1u);

    surface.clear();
    v.frameLayout = 0;
    v.bottom = 180;
    v.height = 156;
    ASSERT_EQ(drawAxes(v, ' ', ' '), kAxesDrawn);
    EXPECT_TRUE(hasLine(R"({"op":"rect","from":[406,162],"to":[505,179],"colour":"#ffffff"})"));
    EXPECT_EQ(linesWith({"\"at\":[406,162]", "周波数"}).size(), 1u);
}

}  // namespace
}  // namespace morvant
