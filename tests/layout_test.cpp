// Viewport transforms, point plotting with clipping, frame geometry, graph kinds.
#include "TestSupport.h"
#include "axes/ScaleErrors.h"
#include "draw/PointPlot.h"
#include "graph/GraphFrame.h"
#include "graph/GraphKinds.h"
#include "model/AnalysisDriver.h"
#include "shell/DisplayState.h"

namespace morvant {
namespace {

using testing::DrawingTest;
using LayoutTest = DrawingTest;

PlotViewport gainViewport() {
    PlotViewport v;
    v.xKind = 3;
    v.yKind = 1;
    v.xMin = 0.1;
    v.xMax = 1e7;
    v.yMin = -10;
    v.yMax = 40;
    v.left = 64;
    v.bottom = 328;
    v.width = 448;
    v.height = 304;
    return v;
}

TEST(WorldToLogical, MapsWithRoundingHalfUp) {
    PlotViewport v = gainViewport();
    EXPECT_EQ(worldToLogicalX(v, 0.1), 64);
    EXPECT_EQ(worldToLogicalX(v, 1e7), 512);
    EXPECT_EQ(worldToLogicalX(v, 1000), 288);
    EXPECT_EQ(worldToLogicalY(v, 40), 24);
    EXPECT_EQ(worldToLogicalY(v, -10), 328);
    EXPECT_EQ(worldToLogicalY(v, 0), 267);
    v.yKind = 1;
    v.yMin = 0;
    v.yMax = 1;
    v.height = 5;
    v.bottom = 0;
    EXPECT_EQ(worldToLogicalY(v, 0.5), -3);   // 2.5 rounds up to 3
    EXPECT_EQ(worldToLogicalY(v, -0.5), 2);   // -2.5 rounds up to -2
    // The log of a negative frequency is held far left of the area, not undefined.
    EXPECT_LT(worldToLogicalX(gainViewport(), -1.0), -1000000);
}

TEST_F(LayoutTest, PointsStartCurvesAndAreClippedToThePlotArea) {
    PlotViewport& v = singleViewport;
    v = gainViewport();
    v.penWidth = 1;
    GraphDescriptor d;
    d.freqMin = 0.1;
    d.penWidth = 1;
    plotGraphPoint(63, 0.1, 20.0, d, 2, 0);
    plotGraphPoint(63, 1.0, 25.0, d, 2, 0);
    std::vector<std::string> expected = {
        R"({"op":"clip","from":[96,36],"to":[768,492]})",
        R"({"op":"line","from":[64,146],"to":[64,146],"colour":"#ff0000","width":1,"style":"solid"})",
        R"({"op":"pixel","at":[64,146],"colour":"#ff0000"})",
        R"({"op":"line","from":[64,146],"to":[64,146],"colour":"#ff0000","width":1,"style":"solid"})",
        R"({"op":"pixel","at":[64,146],"colour":"#ff0000"})",
        R"({"op":"clip","from":[0,0],"to":[1440,1080]})",
        R"({"op":"clip","from":[96,36],"to":[768,492]})",
        R"({"op":"line","from":[64,146],"to":[120,115],"colour":"#ff0000","width":1,"style":"solid"})",
        R"({"op":"pixel","at":[120,115],"colour":"#ff0000"})",
        R"({"op":"clip","from":[0,0],"to":[1440,1080]})",
    };
    EXPECT_EQ(surface.lines(), expected);
    EXPECT_EQ(d.dotPattern, 0xAAAA);
    EXPECT_EQ(d.markerSize, 2);
    EXPECT_EQ(upperViewport.penWidth, 1);
}

TEST_F(LayoutTest, LowerPanelPointReplacesTheUpperClip) {
    upperViewport = gainViewport();
    upperViewport.bottom = 180;
    upperViewport.height = 156;
    lowerViewport = gainViewport();
    lowerViewport.bottom = 352;
    lowerViewport.height = 156;
    GraphDescriptor d;
    d.freqMin = 0.1;
    d.panelSelect = 2;
    plotGraphPoint(105, 0.1, 0.0, d, 0, 1);
    std::vector<std::string> clips = linesWith({"\"op\":\"clip\""});
    ASSERT_EQ(clips.size(), 3u);
    EXPECT_EQ(clips[0], R"({"op":"clip","from":[96,36],"to":[768,270]})");
    EXPECT_EQ(clips[1], R"({"op":"clip","from":[96,294],"to":[768,528]})");
    EXPECT_EQ(lowerViewport.lastX[1], 64);
}

TEST_F(LayoutTest, PrintingScalesClipAndWidensSegmentsButNotTheStartDot) {
    displayState.printing = 1;
    displayState.printScaleX = 7.5;
    displayState.printScaleY = 7.5;
    displayState.printMagnification = 1.2;
    singleViewport = gainViewport();
    GraphDescriptor d;
    d.freqMin = 0.1;
    d.penWidth = 1;
    plotGraphPoint(63, 0.1, 20.0, d, 0, 0);
    plotGraphPoint(63, 1.0, 25.0, d, 0, 0);
    EXPECT_EQ(linesWith({"\"op\":\"clip\""}).front(), R"({"op":"clip","from":[480,180],"to":[3840,2460]})");
    EXPECT_EQ(linesWith({"\"op\":\"line\"", "\"width\":1,"}).size(), 1u);  // the start dot
    EXPECT_EQ(linesWith({"\"op\":\"line\"", "\"width\":6,"}).size(), 2u);
}

TEST(FrameGeometry, LayoutsPlaceTheirAreas) {
    struct Case {
        int layout, xKind, width, height, bottom;
    };
    const Case cases[] = {
        {0, 3, 448, 156, 180}, {1, 3, 448, 304, 328}, {1, 4, 320, 304, 328}, {1, 5, 320, 304, 328},
        {1, 0, 400, 304, 328}, {3, 3, 400, 320, 344}, {4, 1, 448, 304, 328}, {5, 3, 320, 304, 328},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "layout " << c.layout << " kind " << c.xKind);
        PlotViewport first, second;
        first.xKind = c.xKind;
        setFrameGeometry(c.layout, first, second);
        EXPECT_EQ(first.left, 64);
        EXPECT_EQ(first.width, c.width);
        EXPECT_EQ(first.height, c.height);
        EXPECT_EQ(first.bottom, c.bottom);
        EXPECT_EQ(second.frameLayout, c.layout);
        if (c.layout == 0) {
            EXPECT_EQ(second.bottom, 352);
            EXPECT_EQ(second.height, 156);
        }
    }
}

TEST(DateStamp, ParsesTheCompilerDate) {
    EXPECT_EQ(dateStampFrom("Oct 30 1999"), "1999-10-30");
    EXPECT_EQ(dateStampFrom("Jan  5 2027"), "2027-01-05");
    EXPECT_EQ(dateStampFrom("Dec 11 2026"), "2026-12-11");
    std::string stamp = buildDateStamp();
    ASSERT_EQ(stamp.size(), 10u);
    EXPECT_EQ(stamp[4], '-');
    EXPECT_EQ(stamp[7], '-');
    const char* saved = buildDateText;
    buildDateText = "Feb  3 2030";
    EXPECT_STREQ(buildDateStamp(), "2030-02-03");
    buildDateText = saved;
}

TEST_F(LayoutTest, ScaleFaultEndsTheFrameWithoutTitle) {
    std::FILE* sink = std::tmpfile();
    std::FILE* saved = scaleErrorStream;
    scaleErrorStream = sink;
    PlotViewport scratch;
    singleViewport = gainViewport();
    singleViewport.xMin = 0.0;
    drawFrameAndTitle(1, singleViewport, scratch, "TITLE");
    scaleErrorStream = saved;
    EXPECT_TRUE(linesWith({"TITLE"}).empty());
    EXPECT_EQ(window.beeps(), 3);
    EXPECT_EQ(window.flashes(), 300);
    std::rewind(sink);
    char buffer[128] = {};
    size_t n = std::fread(buffer, 1, sizeof buffer - 1, sink);
    std::fclose(sink);
    EXPECT_EQ(std::string(buffer, n), "\nゼロまたは負は不可！！\n\nPush any key !");
}

TEST_F(LayoutTest, GraphKindsFillViewportsFromTheDescriptor) {
    GraphDescriptor& d = graphDescriptor;
    storeAnalysisDescriptor(d, 1);
    layoutGraph(105, d, "");
    EXPECT_EQ(upperViewport.xKind, 3);
    EXPECT_EQ(upperViewport.yKind, 1);
    EXPECT_EQ(lowerViewport.yKind, 2);
    EXPECT_EQ(std::string(upperViewport.xCaption), testing::sjis("周波数［Ｈｚ］"));
    EXPECT_EQ(std::string(upperViewport.yCaption), testing::sjis("利得［ｄＢ］"));
    EXPECT_EQ(std::string(lowerViewport.yCaption), testing::sjis("位相［度］"));
    EXPECT_EQ(lowerViewport.yMin, -360.0);
    EXPECT_EQ(d.freqAxisMin, 0.0);  // one-shot ranges cleared after the layout
    EXPECT_EQ(d.dotPattern, 0xAAAA);

    layoutGraph(46, d, "");
    EXPECT_EQ(singleViewport.width, 320);
    EXPECT_EQ(singleViewport.xMin, -80.0);
    EXPECT_EQ(std::string(singleViewport.yCaption), testing::sjis("虚軸"));

    d.freqAxisMax = 1000.0;  // one pass only
    layoutGraph(63, d, "");
    EXPECT_EQ(singleViewport.xMax, 1000.0);
    EXPECT_EQ(singleViewport.xMin, 0.1);
    layoutGraph(63, d, "");
    EXPECT_EQ(singleViewport.xMax, 1e7);
}

}  // namespace
}  // namespace morvant
