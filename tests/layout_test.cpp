// Viewport transforms, point plotting with clipping, frame geometry, graph kinds.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "axes/ScaleErrors.h"
#include "graph/PointPlot.h"
#include "graph/GraphFrame.h"
#include "graph/GraphKinds.h"
#include "pass/AnalysisDriver.h"
#include "pass/PaintPass.h"
#include "pass/Analyses.h"
#include "shell/WindowState.h"

namespace morvant {
namespace {

using testing::DrawingTest;
using LayoutTest = DrawingTest;

PlotViewport gainViewport() {
    PlotViewport v;
    v.xKind = AxisKind::Logarithmic;
    v.yKind = AxisKind::Gain;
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

// The expected values follow from the viewport. 1000 lies four decades above 0.1, so it maps to 64
// + 4 × 56 = 288. Gain 0 lies 10 above the bottom, so it maps to 328 − 60.8, which is 267.2 and
// rounds to 267.
TEST(WorldToLogical, MapsWithRoundingHalfUp) {
    PlotViewport v = gainViewport();
    EXPECT_EQ(worldToLogicalX(v, 0.1), 64);
    EXPECT_EQ(worldToLogicalX(v, 1e7), 512);
    EXPECT_EQ(worldToLogicalX(v, 1000), 288);
    EXPECT_EQ(worldToLogicalY(v, 40), 24);
    EXPECT_EQ(worldToLogicalY(v, -10), 328);
    EXPECT_EQ(worldToLogicalY(v, 0), 267);
    // The viewport is narrowed to height 5 and bottom 0, so exact halves appear. The offset above
    // the bottom is rounded half up before it is subtracted from the bottom. That is why 0.5 gives
    // −3 and −0.5 gives 2.
    v.yKind = AxisKind::Gain;
    v.yMin = 0;
    v.yMax = 1;
    v.height = 5;
    v.bottom = 0;
    EXPECT_EQ(worldToLogicalY(v, 0.5), -3);   // 2.5 rounds up to 3
    EXPECT_EQ(worldToLogicalY(v, -0.5), 2);   // -2.5 rounds up to -2
    // The log of a negative frequency is held far left of the area, not undefined.
    EXPECT_LT(worldToLogicalX(gainViewport(), -1.0), -1000000);
}

// The expected ops are worked from the gain viewport. The point (0.1, 20) sits 30 above −10, and
// 30 × 6.08 = 182.4 rounds to 182, giving y 146. The point (1.0, 25) is one decade right, at x
// 120. Its offset is 35 × 6.08 = 212.8, which rounds to 213, giving y 115. Each point sets the
// plot-area clip, draws, and then restores the whole-window clip.
TEST_F(LayoutTest, PointsStartCurvesAndAreClippedToThePlotArea) {
    PlotViewport& v = views.single;
    v = gainViewport();
    v.penWidth = 1;
    GraphDescriptor d;
    d.freqMin = 0.1;
    d.penWidth = 1;
    plotGraphPoint(context, views, kGainGraph, 0, 0.1, 20.0, d, ColourSlot::Red, 0);
    plotGraphPoint(context, views, kGainGraph, 0, 1.0, 25.0, d, ColourSlot::Red, 0);
    constexpr Colour red = 0xff0000;
    // The clip corners are the viewport's corners times 1.5: left 64 → 96, top 24 → 36, right 512
    // → 768, bottom 328 → 492.
    const ClipOp plotArea{{96, 36}, {768, 492}};  // 1.5 times the logical area, right and bottom excluded
    const ClipOp wholeWindow{{0, 0}, {1440, 1080}};
    const std::vector<DrawOp> expected = {
        plotArea,
        LineOp{{64, 146}, {64, 146}, red, 1, PenStyle::Solid},  // the start dot
        PixelOp{{64, 146}, red},
        LineOp{{64, 146}, {64, 146}, red, 1, PenStyle::Solid},  // the zero-length first segment
        PixelOp{{64, 146}, red},
        wholeWindow,
        plotArea,
        LineOp{{64, 146}, {120, 115}, red, 1, PenStyle::Solid},
        PixelOp{{120, 115}, red},
        wholeWindow,
    };
    EXPECT_EQ(surface.ops(), expected);
    // After the first point the descriptor carries the dot pattern 0xAAAA. The upper viewport's
    // pen width also follows the single viewport's.
    EXPECT_EQ(d.dotPattern, 0xAAAA);
    EXPECT_EQ(views.upper.penWidth, 1);
}

// Panel 1 of the two-panel kind draws in the lower viewport. Its clip therefore replaces the upper
// one within the same call.
TEST_F(LayoutTest, LowerPanelPointReplacesTheUpperClip) {
    views.upper = gainViewport();
    views.upper.bottom = 180;
    views.upper.height = 156;
    views.lower = gainViewport();
    views.lower.bottom = 352;
    views.lower.height = 156;
    GraphDescriptor d;
    d.freqMin = 0.1;
    plotGraphPoint(context, views, kGainAndPhaseGraph, 1, 0.1, 0.0, d, ColourSlot::Black, 1);
    const std::vector<ClipOp> clips = opsOf<ClipOp>();
    ASSERT_EQ(clips.size(), 3u);
    // The upper panel spans 24 to 180, which scales to 36 to 270. The lower panel spans 196 to
    // 352, which scales to 294 to 528. The third clip is the restored whole window.
    EXPECT_EQ(clips[0], (ClipOp{{96, 36}, {768, 270}}));
    EXPECT_EQ(clips[1], (ClipOp{{96, 294}, {768, 528}}));
    // The lower viewport records the plotted x, 64, as the last point of curve 1. The next point
    // of that curve joins from there.
    EXPECT_EQ(views.lower.lastX[1], 64);
}

// When printing, the 7.5 print scale takes the place of the screen's 1.5 in the clip. The corners
// map 64 → 480, 24 → 180, 512 → 3840 and 328 → 2460. The segment width is scaled by the
// magnification, but the start dot keeps width 1.
TEST_F(LayoutTest, PrintingScalesClipAndWidensSegmentsButNotTheStartDot) {
    context.printing = true;
    context.printScaleX = 7.5;
    context.printScaleY = 7.5;
    context.printMagnification = 1.2;
    views.single = gainViewport();
    GraphDescriptor d;
    d.freqMin = 0.1;
    d.penWidth = 1;
    plotGraphPoint(context, views, kGainGraph, 0, 0.1, 20.0, d, ColourSlot::Black, 0);
    plotGraphPoint(context, views, kGainGraph, 0, 1.0, 25.0, d, ColourSlot::Black, 0);
    EXPECT_EQ(opsOf<ClipOp>().front(), (ClipOp{{480, 180}, {3840, 2460}}));
    int startDots = 0, wideSegments = 0;
    for (const LineOp& line : opsOf<LineOp>()) {
        startDots += line.width == 1;
        wideSegments += line.width == 6;  // trunc(1.2 x 5)
    }
    EXPECT_EQ(startDots, 1);
    // The two wide segments are the first point's zero-length segment and the segment joining the
    // two points.
    EXPECT_EQ(wideSegments, 2);
}

// The recorded lines and pixels of a pass, painted with a one-pixel pen on a
// white logical picture, as the screen would show them.
QImage paintedLines(const std::vector<DrawOp>& ops) {
    // Both recordings are painted with the same black one-pixel pen. Differing colours or widths
    // therefore cannot mask a difference in the pixels covered.
    QImage image(kLogicalWidth, kLogicalHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    for (const DrawOp& op : ops) {
        if (const LineOp* l = std::get_if<LineOp>(&op)) painter.drawLine(l->from.x, l->from.y, l->to.x, l->to.y);
        if (const PixelOp* p = std::get_if<PixelOp>(&op)) painter.drawPoint(p->at.x, p->at.y);
    }
    return image;
}

// A curve of ten times more points than the panel has columns, swinging from
// column to column and within them: drawn whole, it covers the same pixels
// as drawn point by point, with one clip for it rather than three a point,
// and far fewer segments.
TEST_F(LayoutTest, AThinnedCurveCoversThePixelsOfEveryPoint) {
    // The curve has 4480 points, ten for each of the panel's 448 columns. Its x runs
    // logarithmically across the whole axis, from 0.1 (k = 0) to 1e7 (k = 4479). Its y swings fast
    // with the sine of 0.7k, so neighbouring points jump within a column.
    views.single = gainViewport();
    GraphDescriptor d;
    d.freqMin = 0.1;
    d.penWidth = 1;
    std::vector<double> xs, ys;
    for (int k = 0; k < 4480; ++k) {
        xs.push_back(0.1 * std::pow(10.0, 8.0 * k / 4479));
        ys.push_back(15.0 + 20.0 * std::sin(0.7 * k) * std::cos(0.013 * k) + 3.0 * std::sin(0.002 * k));
    }
    for (size_t k = 0; k < xs.size(); ++k) plotGraphPoint(context, views, kGainGraph, 0, xs[k], ys[k], d, ColourSlot::Black, 0);
    const std::vector<DrawOp> pointByPoint = surface.ops();
    const size_t segmentsPointByPoint = opsOf<LineOp>().size();
    // The recording is cleared so that the ops of the thinned curve are counted alone.
    surface.clear();
    plotGraphCurve(context, views, kGainGraph, 0, xs, ys, d, ColourSlot::Black, 0);
    const std::vector<DrawOp> thinned = surface.ops();
    EXPECT_TRUE(paintedLines(thinned) == paintedLines(pointByPoint));
    // The thinned curve must use fewer than half the segments of point-by-point drawing. Even so,
    // the painted pixels must match exactly.
    EXPECT_LT(opsOf<LineOp>().size() * 2, segmentsPointByPoint);
    const std::vector<ClipOp> clips = opsOf<ClipOp>();
    // The whole curve sets one plot-area clip and restores the whole-window clip once. Point by
    // point, each point sets its own clips.
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips.front(), (ClipOp{{96, 36}, {768, 492}}));
    EXPECT_EQ(clips.back(), (ClipOp{{0, 0}, {1440, 1080}}));
}

// Every layout keeps the left edge at 64. The width depends on the x axis kind: 448 for
// logarithmic and gain, 400 for fixed divisions, and 320 for the locus and the B divisions. One
// panel is 304 high, with its bottom at 328.
TEST(FrameGeometry, LayoutsPlaceTheirAreas) {
    struct Case {
        FrameLayout layout;
        AxisKind xKind;
        int width, height, bottom;
    };
    const Case cases[] = {
        {FrameLayout::TwoPanels, AxisKind::Logarithmic, 448, 156, 180},
        {FrameLayout::OnePanel, AxisKind::Logarithmic, 448, 304, 328},
        {FrameLayout::OnePanel, AxisKind::Locus, 320, 304, 328},
        {FrameLayout::OnePanel, AxisKind::FixedDivisionsB, 320, 304, 328},
        {FrameLayout::OnePanel, AxisKind::FixedDivisions, 400, 304, 328},
        {FrameLayout::OnePanel, AxisKind::Gain, 448, 304, 328},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "layout " << static_cast<int>(c.layout) << " kind "
                                          << static_cast<int>(c.xKind));
        PlotViewport first, second;
        first.xKind = c.xKind;
        setFrameGeometry(c.layout, first, second);
        EXPECT_EQ(first.left, 64);
        EXPECT_EQ(first.width, c.width);
        EXPECT_EQ(first.height, c.height);
        EXPECT_EQ(first.bottom, c.bottom);
        EXPECT_EQ(second.frameLayout, c.layout);
        // With two panels, each is 156 high. The upper ends at 180, and the lower spans 196 to
        // 352.
        if (c.layout == FrameLayout::TwoPanels) {
            EXPECT_EQ(second.bottom, 352);
            EXPECT_EQ(second.height, 156);
        }
    }
}

TEST(DateStamp, ParsesTheCompilerDate) {
    // The input has the month-name form of the compiler's date text. A single-digit day is padded
    // with a space, and the output pads it with a zero.
    EXPECT_EQ(dateStampFrom("Oct 30 1999"), "1999-10-30");
    EXPECT_EQ(dateStampFrom("Jan  5 2027"), "2027-01-05");
    EXPECT_EQ(dateStampFrom("Dec 11 2026"), "2026-12-11");
    std::string stamp = buildDateStamp();
    ASSERT_EQ(stamp.size(), 10u);
    EXPECT_EQ(stamp[4], '-');
    EXPECT_EQ(stamp[7], '-');
    // The global date text is swapped for a known one and restored afterwards. Later tests then
    // see the real build date again.
    const char* saved = buildDateText;
    buildDateText = "Feb  3 2030";
    EXPECT_STREQ(buildDateStamp(), "2030-02-03");
    buildDateText = saved;
}

// An x minimum of 0 is rejected by the scale, so the frame is left unfinished and the title is
// never drawn.
TEST_F(LayoutTest, ScaleFaultEndsTheFrameWithoutTitle) {
    std::FILE* sink = std::tmpfile();
    std::FILE* saved = scaleErrorStream;
    scaleErrorStream = sink;
    PlotViewport scratch;
    views.single = gainViewport();
    views.single.xMin = 0.0;
    drawFrameAndTitle(context, FrameLayout::OnePanel, views.single, scratch, "TITLE");
    // The stream is restored before any check. A failed expectation then cannot leave later tests
    // writing into the temporary file.
    scaleErrorStream = saved;
    for (const TextOp& t : opsOf<TextOp>()) EXPECT_NE(t.text, "TITLE");
    EXPECT_EQ(window.beeps(), 3);
    EXPECT_EQ(window.flashes(), 300);
    // The file is rewound to read back what the scale fault wrote. The read is one byte short of
    // the buffer, which keeps the buffer terminated.
    std::rewind(sink);
    char buffer[128] = {};
    size_t n = std::fread(buffer, 1, sizeof buffer - 1, sink);
    std::fclose(sink);
    EXPECT_EQ(std::string(buffer, n), "\nゼロまたは負は不可！！\n\nPush any key !");
}

TEST_F(LayoutTest, GraphKindsFillViewportsFromTheDescriptor) {
    GraphDescriptor& d = model().passState().descriptor;
    storeAnalysisDescriptor(d, designCircuit(), Analysis::GainPhase);
    layoutGraph(context, views, kGainAndPhaseGraph, d, "");
    EXPECT_EQ(views.upper.xKind, AxisKind::Logarithmic);
    EXPECT_EQ(views.upper.yKind, AxisKind::Gain);
    EXPECT_EQ(views.lower.yKind, AxisKind::Phase);
    EXPECT_EQ(std::string(views.upper.xCaption), testing::sjis("周波数［Ｈｚ］"));
    EXPECT_EQ(std::string(views.upper.yCaption), testing::sjis("利得［ｄＢ］"));
    EXPECT_EQ(std::string(views.lower.yCaption), testing::sjis("位相［度］"));
    EXPECT_EQ(views.lower.yMin, -360.0);
    // The layout consumes the descriptor's one-shot frequency axis range, leaving it at 0.
    EXPECT_EQ(d.freqAxisMin, 0.0);  // one-shot ranges cleared after the layout
    EXPECT_EQ(d.dotPattern, 0xAAAA);

    // The locus kind reuses the single viewport, with the 320-unit width that the frame geometry
    // gives a locus axis.
    layoutGraph(context, views, kLocusGraph, d, "");
    EXPECT_EQ(views.single.width, 320);
    EXPECT_EQ(views.single.xMin, -80.0);
    EXPECT_EQ(std::string(views.single.yCaption), testing::sjis("虚軸"));

    d.freqAxisMax = 1000.0;  // one pass only
    layoutGraph(context, views, kGainGraph, d, "");
    EXPECT_EQ(views.single.xMax, 1000.0);
    EXPECT_EQ(views.single.xMin, 0.1);
    // The second layout has no one-shot maximum left, so the range falls back to the descriptor's
    // own upper limit of 1e7.
    layoutGraph(context, views, kGainGraph, d, "");
    EXPECT_EQ(views.single.xMax, 1e7);
}

// Every analysis draws on a kind of the table, and every kind is drawn by an
// analysis; each kind's panels get placed, captioned areas with the
// descriptor's ranges, and the rule for its phase fits what its panels show.
TEST_F(LayoutTest, EveryAnalysisHasAGraphKindWhosePanelsAreLaidOut) {
    // The classic analyses and the explore analyses are checked together. A kind reached only from
    // the explore menu still counts as drawn.
    std::vector<AnalysisInfo> analyses(allAnalyses().begin(), allAnalyses().end());
    analyses.insert(analyses.end(), exploreAnalyses().begin(), exploreAnalyses().end());
    for (const AnalysisInfo& info : analyses) {
        SCOPED_TRACE(info.name);
        ASSERT_NE(info.kind, nullptr);
        EXPECT_NE(std::find(std::begin(kGraphKinds), std::end(kGraphKinds), info.kind), std::end(kGraphKinds));
    }
    struct Expected {
        const GraphKind* kind;
        std::vector<Quantity> panels;
        PhaseRule phaseRule;
    };
    const Expected table[] = {
        {&kGainAndPhaseGraph, {Quantity::Gain, Quantity::Phase}, PhaseRule::Unwrapped},
        {&kGainGraph, {Quantity::Gain}, PhaseRule::Raw},
        {&kPhaseGraph, {Quantity::Phase}, PhaseRule::Unwrapped},
        {&kLocusGraph, {Quantity::Locus}, PhaseRule::None},
        {&kSquareWaveGraph, {Quantity::Time, Quantity::Time}, PhaseRule::None},
        {&kPoleZeroGraph, {Quantity::PoleZero}, PhaseRule::None},
        {&kSchematicGraph, {}, PhaseRule::None},  // the circuit diagram: no plot area
    };
    // The table has as many rows as the kind table has entries. Together with the membership check
    // above, this means every kind is checked by exactly one row.
    ASSERT_EQ(std::size(table), std::size(kGraphKinds));
    for (const Expected& e : table) {
        const GraphKind& kind = *e.kind;
        SCOPED_TRACE(kind.name);
        EXPECT_TRUE(std::any_of(analyses.begin(), analyses.end(),
                                [&](const AnalysisInfo& info) { return info.kind == &kind; }));
        ASSERT_EQ(kind.shownPanels().size(), e.panels.size());
        EXPECT_EQ(kind.phaseRule, e.phaseRule);
        if (e.panels.empty()) continue;  // nothing to lay out
        // A two-panel layout must declare two panels; every other layout declares one.
        EXPECT_EQ(kind.panelCount, kind.layout == FrameLayout::TwoPanels ? 2 : 1);

        GraphViewports laid;
        GraphDescriptor d;
        storeAnalysisDescriptor(d, designCircuit(), Analysis::GainPhase);
        // The time ranges come from the square wave's own pass.
        d.timeMax = 0.03;
        // The output range is given to both ends so that the time panels get a nonempty y range.
        d.outputMin = -100.0;
        d.outputMax = 100.0;
        layoutGraph(context, laid, kind, d, "");
        for (int panel = 0; panel < kind.panelCount; ++panel) {
            const PanelKind& p = kind.panels[panel];
            EXPECT_EQ(p.shows, e.panels[size_t(panel)]);
            const PlotViewport& v = panelViewport(laid, kind, panel);
            // The first panel showing the quantity (the square wave's two both show time).
            if (panel == 0 || kind.panels[0].shows != p.shows) {
                EXPECT_EQ(viewportShowing(laid, kind, p.shows), &v);
            }
            EXPECT_EQ(v.frameLayout, kind.layout);
            EXPECT_GT(v.width, 0);
            EXPECT_GT(v.height, 0);
            EXPECT_NE(std::string(v.xCaption), "");
            EXPECT_EQ(std::string(v.yCaption), testing::sjis(p.yCaptionUtf8));
            EXPECT_LT(v.xMin, v.xMax);
            EXPECT_LT(v.yMin, v.yMax);
        }
        // The panels do not overlap, and the legend hangs off the first.
        if (kind.panelCount == 2) {
            // Y grows downward, so the lower panel's top is its bottom minus its height. The upper
            // panel must end at or above that top.
            EXPECT_LE(laid.upper.bottom, laid.lower.bottom - laid.lower.height);
        }
        // The first viewport of a kind must be the very object for panel 0, compared by address
        // rather than by value.
        EXPECT_EQ(&firstViewport(laid, kind), &panelViewport(laid, kind, 0));
    }
}

}  // namespace
}  // namespace morvant
