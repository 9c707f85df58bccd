// The bandwidth explorations in the picture and the renderer: the summary CSV,
// the annotations' marks, the readout's values, and the classic pictures
// untouched when both are off.
#include <cmath>
#include <complex>
#include <cstdio>
#include <sstream>

#include "TestSupport.h"
#include "app/Render.h"
#include "app/RenderCommandLine.h"
#include "bandwidth/Annotations.h"
#include "bandwidth/Summary.h"
#include "draw/HeadlessWindow.h"
#include "draw/RecordingSurface.h"
#include "pass/PaintPass.h"
#include "pass/TeachingMarks.h"

namespace morvant {
namespace {

// One pass of `analysis` after the start-up drawing, as the renderer does it,
// with `extras` and a recorder of the drawn curves.
struct RecordedPass {
    RecordedPass(Analysis analysis, const PassExtras& wanted) : window({960, 720}, nullptr), extras(wanted) {
        RecordingSurface scratch;
        PassOwner startUp{choices, state, &window, {}};
        paintAnalysis(scratch, startUp);
        choices.analysis = analysis;
        extras.readoutDrawn = &drawn;
        PassOwner owner{choices, state, &window, collectDrawnCurves(circuit, drawn), &extras};
        window.setRecorder(&surface);
        paintAnalysis(surface, owner, circuit);
    }
    Circuit circuit = designCircuit();
    WindowChoices choices;
    PassState state;
    HeadlessWindow window;
    PassExtras extras;
    DrawnCurves drawn;
    RecordingSurface surface;
};

// Where the viewport puts a frequency and a value, computed here from its ranges.
int expectedX(const PlotViewport& v, double hz) {
    const double t = (std::log10(hz) - std::log10(v.xMin)) / (std::log10(v.xMax) - std::log10(v.xMin));
    return v.left + int(std::floor(v.width * t + 0.5));
}
int expectedY(const PlotViewport& v, double value) {
    const double t = (value - v.yMin) / (v.yMax - v.yMin);
    return v.bottom - int(std::floor(v.height * t + 0.5));
}

bool hasLine(const std::vector<DrawOp>& ops, Point from, Point to, Colour colour) {
    for (const DrawOp& op : ops)
        if (const auto* line = std::get_if<LineOp>(&op))
            if (line->from == from && line->to == to && line->colour == colour) return true;
    return false;
}

bool hasText(const std::vector<DrawOp>& ops, const std::string& text, Colour colour) {
    for (const DrawOp& op : ops)
        if (const auto* t = std::get_if<TextOp>(&op))
            if (t->text == text && t->colour == colour) return true;
    return false;
}

TEST(BandwidthRender, SummaryHasOneRowPerDesignCurveWithTheModelsFigures) {
    RenderOptions options;
    options.format = RenderFormat::Summary;
    const std::string csv = renderSummary(options);
    EXPECT_EQ(csv, summaryCsv(annotateCircuit(designCircuit())));
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "beta,midband_gain_db,midband_hz,lower_3db_hz,upper_3db_hz,bandwidth_hz,gain_bandwidth_hz,"
                    "feedback_factor_db,predicted_lower_3db_hz,predicted_upper_3db_hz");
    const double betas[] = {0.0, 0.01, 0.03, 0.1, 0.3, 1.0};
    for (double beta : betas) {
        ASSERT_TRUE(std::getline(in, line));
        double b = -1, gain = 0, midHz = 0, lower = 0, upper = 0, bw = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf,%lf,%lf", &b, &gain, &midHz, &lower, &upper, &bw), 6)
            << line;
        EXPECT_EQ(b, beta);
        // The corners lie 3.0103 dB under the peak on the model itself.
        const Circuit c = designCircuit();
        auto db = [&](double hz) {
            const Complex a = closedLoopGain(c, beta, hz);
            return 20.0 * std::log10(std::hypot(real(a), imag(a)));
        };
        EXPECT_NEAR(db(midHz), gain, 1e-9);
        EXPECT_NEAR(db(lower), gain - 10.0 * std::log10(2.0), 1e-7);
        EXPECT_NEAR(db(upper), gain - 10.0 * std::log10(2.0), 1e-7);
        EXPECT_DOUBLE_EQ(bw, upper - lower);
    }
    EXPECT_FALSE(std::getline(in, line));
}

TEST(BandwidthRender, CommandLineReadsTheOptionsAndRefusesBadFrequencies) {
    std::string error;
    auto line = parseRenderCommandLine({"--annotate", "--readout", "2.5k", "-o", "x.png"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_TRUE(line->options.annotate);
    EXPECT_EQ(line->options.readoutHz, 2500.0);
    line = parseRenderCommandLine({"--format", "summary", "-o", "s.csv"}, error);
    ASSERT_TRUE(line) << error;
    EXPECT_EQ(effectiveFormat(line->options), RenderFormat::Summary);
    EXPECT_FALSE(line->options.annotate);
    EXPECT_EQ(line->options.readoutHz, 0.0);
    for (const char* bad : {"0", "-1k", "abc", "1e400", "", "1 kHz", "nan"}) {
        EXPECT_FALSE(parseRenderCommandLine({"--readout", bad}, error)) << bad;
        EXPECT_EQ(error.rfind("--readout must be", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// A readout has numbers only on the drawn curves: a frequency outside the
// sweep (after --sweep, whatever the order of the options) is refused.
TEST(BandwidthRender, CommandLineRefusesAReadoutOutsideTheSweep) {
    struct Case {
        std::vector<std::string> args;
        bool accepted;
    };
    const Case cases[] = {
        {{"--readout", "1e300"}, false},
        {{"--readout", "0.05"}, false},
        {{"--readout", "10.1M"}, false},
        {{"--readout", "0.1"}, true},
        {{"--readout", "10M"}, true},
        {{"--readout", "200", "--sweep", "1k:1M:100"}, false},
        {{"--sweep", "1k:1M:100", "--readout", "2M"}, false},
        {{"--sweep", "1k:1M:100", "--readout", "1M"}, true},
        {{"--sweep", "10:100:10", "--readout", "50"}, true},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto line = parseRenderCommandLine(c.args, error);
        EXPECT_EQ(line.has_value(), c.accepted) << c.args[1] << " " << error;
        if (c.accepted) continue;
        EXPECT_EQ(error.rfind("--readout", 0), 0u) << error;
        EXPECT_NE(error.find("sweep"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(BandwidthRender, BothOffLeaveTheClassicPictureAndBothOnOnlyAppend) {
    for (const AnalysisInfo& info : allAnalyses()) {
        RecordedPass plain(info.analysis, PassExtras{});
        RenderOptions options;
        options.analysis = info.analysis;
        EXPECT_EQ(drawListText(plain.surface.ops()), renderDrawList(options)) << info.name;
        PassExtras both;
        both.bandwidthAnnotations = true;
        both.readoutHz = 1234.0;
        RecordedPass marked(info.analysis, both);
        const auto& a = plain.surface.ops();
        const auto& b = marked.surface.ops();
        ASSERT_GE(b.size(), a.size());
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin())) << info.name;
        EXPECT_GT(b.size(), a.size()) << info.name;  // the readout draws on every graph
    }
}

TEST(BandwidthRender, AnnotationTicksAndPeaksSitOnTheModelsCornersInTheCurvesColours) {
    for (Analysis analysis : {Analysis::GainPhase, Analysis::Gain}) {
        PassExtras extras;
        extras.bandwidthAnnotations = true;
        RecordedPass pass(analysis, extras);
        const PlotViewport& v = analysis == Analysis::GainPhase ? pass.state.viewports.upper : pass.state.viewports.single;
        const CircuitAnnotations all = annotateCircuit(pass.circuit);
        ASSERT_EQ(all.curves.size(), 6u);
        int ticks = 0;
        for (const CurveAnnotation& c : all.curves) {
            const Colour colour = classicPalette()[curveColour(c.curveIndex)];
            ASSERT_TRUE(c.midbandGainDb.exists());
            const int y = expectedY(v, c.midbandGainDb.value - 3.0102999566398120);
            for (const AnnotatedValue& corner : {c.lowerHz, c.upperHz}) {
                ASSERT_TRUE(corner.exists());
                const int x = expectedX(v, corner.value);
                if (x < v.left || x > v.left + v.width || y > v.bottom || y < v.bottom - v.height) continue;
                EXPECT_TRUE(hasLine(pass.surface.ops(), {x, y - 5}, {x, y + 6}, colour))
                    << "beta " << c.beta << " corner " << corner.value;
                ++ticks;
            }
            const int px = expectedX(v, c.midbandHz.value), py = expectedY(v, c.midbandGainDb.value);
            EXPECT_TRUE(hasLine(pass.surface.ops(), {px - 4, py - 7}, {px, py - 1}, colour)) << "peak of " << c.beta;
        }
        // Corners off the design's axes are left out; nearly all lie inside.
        EXPECT_GE(ticks, 11);
    }
}

TEST(BandwidthRender, LocusDecadeMarksLieOnTheOpenLoopCurve) {
    PassExtras extras;
    extras.bandwidthAnnotations = true;
    RecordedPass pass(Analysis::Locus, extras);
    const PlotViewport& v = pass.state.viewports.single;
    int marks = 0;
    for (double hz : {10.0, 100.0, 1000.0, 10000.0, 100000.0}) {
        const Complex a = closedLoopGain(pass.circuit, 0.0, hz);
        const int x = v.left + int(std::floor(v.width * (real(a) - v.xMin) / (v.xMax - v.xMin) + 0.5));
        const int y = expectedY(v, imag(a));
        for (const DrawOp& op : pass.surface.ops())
            if (const auto* r = std::get_if<RectOp>(&op))
                if (r->from == Point{x - 1, y - 1} && r->to == Point{x + 2, y + 2}) {  // `to` exclusive
                    ++marks;
                    break;
                }
    }
    EXPECT_EQ(marks, 5);
    EXPECT_TRUE(hasText(pass.surface.ops(), "1kHz", 0x000000));
    EXPECT_TRUE(hasText(pass.surface.ops(), "100kHz", 0x000000));
}

// Frequencies across the sweep, some where the drawn phase has turned.
const double kReadoutFrequencies[] = {0.1, 0.37, 15.0, 1084.6, 20000.0, 470000.0, 3.3e6, 1.0e7};

TEST(BandwidthRender, ReadoutEqualsTheModelAndFollowsTheDrawnPhase) {
    for (Analysis analysis : {Analysis::GainPhase, Analysis::Phase}) {
        for (double hz : kReadoutFrequencies) {
            PassExtras extras;
            extras.readoutHz = hz;
            RecordedPass pass(analysis, extras);
            const Readout r = readoutOnDrawnTurns(pass.circuit, hz, pass.drawn);
            for (int i = 0; i < kCurveCount; ++i) {
                const CurveReading& c = r.curves[i];
                ASSERT_TRUE(c.shown);
                const Complex a = closedLoopGain(pass.circuit, pass.circuit.curves[i].ratio, hz);
                EXPECT_EQ(real(c.response), real(a));
                EXPECT_EQ(imag(c.response), imag(a));
                EXPECT_EQ(c.value.gainDb, 20.0 * std::log10(std::hypot(real(a), imag(a))));
                const double raw = std::atan2(imag(a), real(a)) * 180.0 / 3.1415927;
                const double turns = (c.value.phaseDeg - raw) / 360.0;
                EXPECT_NEAR(turns, std::round(turns), 1e-9) << hz;
                // The drawn curve's points around hz bracket the readout's phase within a few degrees.
                const auto& drawn = pass.drawn.phases[i];
                ASSERT_FALSE(drawn.empty());
                double nearest = drawn.front().phaseDeg, gap = INFINITY;
                for (const DrawnPhasePoint& p : drawn)
                    if (std::abs(std::log(p.hz / hz)) < gap) gap = std::abs(std::log(p.hz / hz)), nearest = p.phaseDeg;
                EXPECT_LT(std::abs(c.value.phaseDeg - nearest), 10.0) << "curve " << i << " at " << hz;
            }
            // The box shows those numbers in each curve's colour.
            EXPECT_TRUE(hasText(pass.surface.ops(), readoutFrequencyText(hz), 0x000000));
            for (const ReadoutRow& row : readoutRows(r))
                EXPECT_TRUE(hasText(pass.surface.ops(), row.ratio + "% " + row.gainDb + "dB " + row.phaseDeg + "°",
                                    classicPalette()[curveColour(row.curveIndex)]))
                    << row.ratio << " at " << hz;
        }
    }
}

std::string oneDecimal(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%+.1f", value);
    return buffer;
}

// Every readout states a curve's phase on the turn the phase graphs draw it
// on, whatever the graph under it (the gain graph and the locus draw no
// phase), and the measured point's on the turn of its mark, next to the
// compared curve (1 %): one number for one point wherever it is read.
TEST(BandwidthRender, EveryReadoutStatesThePhaseOnTheDrawnTurn) {
    RecordedPass reference(Analysis::GainPhase, PassExtras{});
    const Circuit& circuit = reference.circuit;
    // The drawn curve's phase at hz: the raw phase written out once more, on
    // the turn of the drawn point nearest in log frequency.
    auto drawnTurn = [&](int curve, double raw, double hz) {
        double nearest = 0.0, gap = INFINITY;
        for (const DrawnPhasePoint& p : reference.drawn.phases[curve])
            if (std::abs(std::log(p.hz / hz)) < gap) gap = std::abs(std::log(p.hz / hz)), nearest = p.phaseDeg;
        return raw + 360.0 * std::round((nearest - raw) / 360.0);
    };
    auto rawPhase = [&](double beta, double hz) {
        return std::arg(testing::referenceGain(circuit.amplifier, beta, hz)) * 180.0 / 3.1415927;
    };
    for (Analysis analysis : {Analysis::GainPhase, Analysis::Gain, Analysis::Phase, Analysis::Locus}) {
        for (double hz : {0.37, 1084.6, 34360.0, 470000.0, 1.0e7}) {
            SCOPED_TRACE(std::string(analysisName(analysis)) + " at " + std::to_string(hz));
            PassExtras extras;
            extras.readoutHz = hz;
            // Measured half a turn away from the model's raw phase's turn: +176.5 beside a curve near -184.
            const double measuredPhase = rawPhase(0.01, hz) + 360.0 + 0.5;
            extras.measured.points = {{7, hz, 30.0, measuredPhase - 360.0 * std::round(measuredPhase / 360.0)}};
            extras.measured.nameUtf8 = "lab.csv";
            RecordedPass pass(analysis, extras);
            const Readout r = readoutOnDrawnTurns(pass.circuit, hz, pass.drawn);
            for (int i = 0; i < kCurveCount; ++i) {
                const double expected = drawnTurn(i, rawPhase(circuit.curves[i].ratio, hz), hz);
                EXPECT_NEAR(r.curves[i].value.phaseDeg, expected, 1e-9) << "curve " << i;
            }
            const std::vector<ReadoutRow> rows = readoutRows(r);
            if (analysis == Analysis::Locus) {
                const ReadoutRow& first = rows.front();
                EXPECT_TRUE(hasText(pass.surface.ops(), first.gainDb + "dB " + first.phaseDeg + "°", 0x000000))
                    << first.phaseDeg;
            } else {
                for (const ReadoutRow& row : rows)
                    EXPECT_TRUE(hasText(pass.surface.ops(), row.ratio + "% " + row.gainDb + "dB " + row.phaseDeg + "°",
                                        classicPalette()[curveColour(row.curveIndex)]))
                        << row.phaseDeg;
            }
            const double measuredOnTurn = drawnTurn(1, rawPhase(0.01, hz), hz) + 0.5;
            EXPECT_TRUE(hasText(pass.surface.ops(),
                                "測定 " + readoutFrequencyText(hz) + " +30.00dB " + oneDecimal(measuredOnTurn) + "°",
                                classicPalette()[kMeasuredMarkColour]))
                << oneDecimal(measuredOnTurn);
        }
    }
}

TEST(BandwidthRender, ReadoutCursorCrossesBothPanelsAtTheFrequency) {
    PassExtras extras;
    extras.readoutHz = 20000.0;
    RecordedPass pass(Analysis::GainPhase, extras);
    for (const PlotViewport* v : {&pass.state.viewports.upper, &pass.state.viewports.lower}) {
        const int x = expectedX(*v, 20000.0);
        bool found = false;
        for (const DrawOp& op : pass.surface.ops())
            if (const auto* line = std::get_if<LineOp>(&op))
                found |= line->from == Point{x, v->bottom - v->height} && line->to == Point{x, v->bottom} &&
                         line->style == PenStyle::Dash;  // the grid is dotted
        EXPECT_TRUE(found);
    }
}

TEST(BandwidthRender, MouseReadsTheFrequencyUnderItAndTheNearestLocusSample) {
    RecordedPass bode(Analysis::GainPhase, PassExtras{});
    const GraphViewports& views = bode.state.viewports;
    for (const PlotViewport* v : {&views.upper, &views.lower}) {
        // Halfway across a 0.1 Hz ... 10 MHz axis is 1 kHz; a quarter is 10 Hz.
        for (auto [fraction, hz] : {std::pair{0.5, 1000.0}, std::pair{0.25, 10.0}, std::pair{1.0, 1.0e7}}) {
            const PointReadout r = readoutAtPoint(bode.circuit, views, 105, v->left + v->width * fraction,
                                                  v->bottom - v->height / 2.0, bode.drawn);
            ASSERT_TRUE(r.found);
            EXPECT_NEAR(r.readout.hz / hz, 1.0, 1e-12);
            EXPECT_EQ(r.readout.curves[3].response, closedLoopGain(bode.circuit, 0.1, r.readout.hz));
        }
    }
    // Outside the plots, and between the panels, nothing is read.
    EXPECT_FALSE(readoutAtPoint(bode.circuit, views, 105, 5.0, 5.0, bode.drawn).found);
    EXPECT_FALSE(readoutAtPoint(bode.circuit, views, 105, views.upper.left + 10.0,
                                (views.upper.bottom + views.lower.bottom - views.lower.height) / 2.0, bode.drawn)
                     .found);

    RecordedPass locus(Analysis::Locus, PassExtras{});
    const PlotViewport& v = locus.state.viewports.single;
    // A point just beside the 1 % curve's 40th drawn sample picks that sample.
    const LocusSample& sample = locus.drawn.locus[1][40];
    const double x = v.left + v.width * (sample.re - v.xMin) / (v.xMax - v.xMin) + 0.3;
    const double y = v.bottom - v.height * (sample.im - v.yMin) / (v.yMax - v.yMin) - 0.3;
    const PointReadout r = readoutAtPoint(locus.circuit, locus.state.viewports, 46, x, y, locus.drawn);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.locusCurve, 1);
    EXPECT_EQ(r.readout.hz, sample.hz);
    EXPECT_EQ(real(r.readout.curves[1].response), sample.re);
    EXPECT_EQ(imag(r.readout.curves[1].response), sample.im);
}

TEST(BandwidthRender, ReadoutTextsTable) {
    const std::pair<double, const char*> cases[] = {
        {1000.0, "1kHz"}, {2.5e6, "2.5MHz"}, {1234.5678, "1.235kHz"}, {0.1, "0.1Hz"}, {0.0, "--"}, {-5.0, "--"},
        {NAN, "--"},      {INFINITY, "--"}};
    for (const auto& [hz, text] : cases) EXPECT_EQ(readoutFrequencyText(hz), text) << hz;
    Readout r = readoutAt(designCircuit(), 1000.0);
    r.curves[2].shown = false;
    const std::vector<ReadoutRow> rows = readoutRows(r);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].ratio, "0");
    EXPECT_EQ(rows[1].ratio, "1.00");
    EXPECT_EQ(rows[2].curveIndex, 3);
    EXPECT_EQ(rows[4].ratio, "100");
    EXPECT_EQ(rows[0].gainDb.front(), '+');
}

}  // namespace
}  // namespace morvant
