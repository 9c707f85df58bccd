// The bandwidth explorations in the picture and the renderer: the summary CSV,
// the annotations' marks, the readout's values, and the classic pictures
// untouched when both are off.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <sstream>

#include "TestSupport.h"
#include "app/Render.h"
#include "app/RenderCommandLine.h"
#include "teaching/Annotations.h"
#include "teaching/Summary.h"
#include "draw/DrawListJson.h"
#include "draw/HeadlessLink.h"
#include "draw/RecordingSurface.h"
#include "pass/PaintPass.h"
#include "pass/ChangedValuesNote.h"
#include "pass/TeachingMarks.h"
#include "scenario/ChangedValues.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

// One pass of `analysis` after the start-up drawing, as the renderer does it,
// with `extras` and a recorder of the drawn curves.
struct RecordedPass {
    // `extrasDrawn` false: the pass draws no extras at all, as a classic window.
    RecordedPass(Analysis analysis, const PassExtras& wanted, const Circuit& drawnCircuit = designCircuit(),
                 double magnification = 1.5, bool extrasDrawn = true)
        : circuit(drawnCircuit), window({960, 720}, nullptr), extras(wanted) {
        choices.displayMagnification = magnification;
        RecordingSurface scratch;
        PassOwner startUp{choices, state, &window, {}};
        paintAnalysis(scratch, startUp);
        choices.analysis = analysis;
        extras.readoutDrawn = &drawn;
        PassOwner owner{choices, state, &window, collectDrawnCurves(circuit, drawn), extrasDrawn ? &extras : nullptr};
        window.setRecorder(&surface);
        paintAnalysis(surface, owner, circuit);
    }
    Circuit circuit;
    PassChoices choices;
    CurveState state;
    HeadlessLink window;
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
        // The readout draws on every graph of frequency or of the response; the
        // pole-zero plane has neither to read, and its picture stays as it is.
        if (info.kind == &kPoleZeroGraph) EXPECT_EQ(b.size(), a.size()) << info.name;
        else EXPECT_GT(b.size(), a.size()) << info.name;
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
            // Pointing down from above the peak, or up from below it where the top frame is too near.
            const int side = py - 7 > v.bottom - v.height ? -1 : 1;
            EXPECT_TRUE(hasLine(pass.surface.ops(), {px - 4, py + 7 * side}, {px, py + side}, colour))
                << "peak of " << c.beta;
            EXPECT_GT(std::min(py + 7 * side, py + side), v.bottom - v.height) << "peak of " << c.beta;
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
            const PointReadout r = readoutAtPoint(bode.circuit, views, kGainAndPhaseGraph,
                                                  v->left + v->width * fraction, v->bottom - v->height / 2.0,
                                                  bode.drawn);
            ASSERT_TRUE(r.found);
            EXPECT_NEAR(r.readout.hz / hz, 1.0, 1e-12);
            EXPECT_EQ(r.readout.curves[3].response, closedLoopGain(bode.circuit, 0.1, r.readout.hz));
        }
    }
    // Outside the plots, and between the panels, nothing is read.
    EXPECT_FALSE(readoutAtPoint(bode.circuit, views, kGainAndPhaseGraph, 5.0, 5.0, bode.drawn).found);
    EXPECT_FALSE(readoutAtPoint(bode.circuit, views, kGainAndPhaseGraph, views.upper.left + 10.0,
                                (views.upper.bottom + views.lower.bottom - views.lower.height) / 2.0, bode.drawn)
                     .found);

    RecordedPass locus(Analysis::Locus, PassExtras{});
    const PlotViewport& v = locus.state.viewports.single;
    // A point just beside the 1 % curve's 40th drawn sample picks that sample.
    const LocusSample& sample = locus.drawn.locus[1][40];
    const double x = v.left + v.width * (sample.re - v.xMin) / (v.xMax - v.xMin) + 0.3;
    const double y = v.bottom - v.height * (sample.im - v.yMin) / (v.yMax - v.yMin) - 0.3;
    const PointReadout r = readoutAtPoint(locus.circuit, locus.state.viewports, kLocusGraph, x, y, locus.drawn);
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

// Where a recorded text lies, in device pixels of the picture at the pass's
// magnification: the text cell times its Shift-JIS bytes (the program's font
// draws a byte a half-width cell). Vertical texts (the y captions) stand on
// their baseline and grow upwards.
struct DeviceBox {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool overlaps(const DeviceBox& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};
DeviceBox textBox(const TextOp& t, double m) {
    const double length = double(toSjis(t.text).size()) * t.width;
    if (t.angle == 0) return {t.at.x * m, t.at.y * m, (t.at.x + length) * m, (t.at.y + t.height) * m};
    return {(t.at.x - t.height) * m, (t.at.y - length) * m, t.at.x * m, t.at.y * m};
}
std::string describe(const TextOp& t) {
    return "\"" + t.text + "\" at " + std::to_string(t.at.x) + "," + std::to_string(t.at.y);
}

// The texts of `ops` from `from` on, leaving out empty ones.
std::vector<TextOp> textsFrom(const std::vector<DrawOp>& ops, std::size_t from) {
    std::vector<TextOp> texts;
    for (std::size_t i = from; i < ops.size(); ++i)
        if (const auto* t = std::get_if<TextOp>(&ops[i]); t != nullptr && !t->text.empty()) texts.push_back(*t);
    return texts;
}

Circuit circuitWith(std::initializer_list<double> percents) {
    Circuit c = designCircuit();
    int i = 0;
    for (double p : percents) c.curves[size_t(i++)].ratio = p / 100.0;
    return c;
}

// What the explorations write into a picture (annotations, the changed values'
// note, the latch warning) lies inside the picture and over no other text, at
// every magnification a window or the renderer uses.
TEST(BandwidthRender, ExplorationTextsStayInsideThePictureAndClearOfEveryOtherText) {
    Circuit narrow = designCircuit();
    narrow.sweep.freqMin = 20.0;  // corners outside the sweep: the labels give reasons
    narrow.sweep.freqMax = 50000.0;
    Circuit everything = circuitWith({0, 1, -5, 10, -30, 100});
    everything.amplifier.couplingCapacitance = 1e-7;
    everything.amplifier.drainResistor = 12000.0;
    everything.amplifier.gateResistor = 2e6;
    everything.amplifier.gateDrainCapacitance = 5e-12;
    everything.sweep.pointCount = 400;
    const std::pair<const char*, Circuit> circuits[] = {{"design", designCircuit()},
                                                        {"latching -5 %", circuitWith({0, 1, 3, 10, 30, -5})},
                                                        {"narrow sweep", narrow},
                                                        {"everything changed", everything}};
    for (const auto& [name, circuit] : circuits) {
        for (Analysis analysis : {Analysis::GainPhase, Analysis::Gain, Analysis::Phase, Analysis::Locus}) {
            for (double m : {0.5, 1.0, 1.5, 4.0}) {
                SCOPED_TRACE(std::string(name) + ", " + std::string(analysisInfo(analysis).name) + ", m " +
                             std::to_string(m));
                PassExtras extras;
                extras.changedValuesNote = changedValuesNote(circuit);
                const RecordedPass classic(analysis, PassExtras{}, circuit, m, false);
                extras.bandwidthAnnotations = true;
                const RecordedPass marked(analysis, extras, circuit, m);
                const std::vector<DrawOp>& ops = marked.surface.ops();
                const std::size_t first = classic.surface.ops().size();
                const auto differs = std::mismatch(classic.surface.ops().begin(), classic.surface.ops().end(), ops.begin());
                ASSERT_TRUE(differs.first == classic.surface.ops().end())
                    << drawOpLine(*differs.first) << " / " << drawOpLine(*differs.second) << " at "
                    << (differs.first - classic.surface.ops().begin());
                const std::vector<TextOp> added = textsFrom(ops, first);
                std::vector<TextOp> before = textsFrom(ops, 0);
                before.resize(before.size() - added.size());
                const double width = std::trunc(640 * m), height = std::trunc(480 * m);
                for (std::size_t i = 0; i < added.size(); ++i) {
                    const DeviceBox box = textBox(added[i], m);
                    EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= height)
                        << describe(added[i]);
                    for (const TextOp& other : before)
                        EXPECT_FALSE(box.overlaps(textBox(other, m))) << describe(added[i]) << " over " << describe(other);
                    for (std::size_t j = i + 1; j < added.size(); ++j)
                        EXPECT_FALSE(box.overlaps(textBox(added[j], m))) << describe(added[i]) << " over " << describe(added[j]);
                }
            }
        }
    }
}

// The label column shows each corner as it is and as the single-pole rule
// predicts it, side by side, in the curve's colour.
TEST(BandwidthRender, LabelColumnShowsActualAndPredictedCornersSideBySide) {
    PassExtras extras;
    extras.bandwidthAnnotations = true;
    const RecordedPass pass(Analysis::GainPhase, extras);
    // The design's 10 % curve: lower 1.709 Hz (predicted 15.38 Hz / 9), upper 688.2 kHz (76.46 kHz x 9).
    const CircuitAnnotations all = annotateCircuit(pass.circuit);
    const CurveAnnotation& c = all.curves[3];
    char lower[80], upper[80];
    std::snprintf(lower, sizeof lower, "下 %.4g %.4g", c.lowerHz.value, all.openLoop.lowerHz.value / 9.0);
    std::snprintf(upper, sizeof upper, "上 %.4gk %.4gk", c.upperHz.value / 1e3, all.openLoop.upperHz.value * 9.0 / 1e3);
    const Colour magenta = classicPalette()[curveColour(3)];
    EXPECT_TRUE(hasText(pass.surface.ops(), lower, magenta)) << lower;
    EXPECT_TRUE(hasText(pass.surface.ops(), upper, magenta)) << upper;
}

// Positive feedback with a midband loop gain of 1 or more: the curve is drawn
// in dashes and the picture says why, in the curve's colour.
TEST(BandwidthRender, LatchingCurvesAreDashedAndNamedOnThePicture) {
    const Circuit c = circuitWith({0, 1, 3, 10, 30, -5});  // beta A_0 = 0.05 x 80 = 4
    for (Analysis analysis : {Analysis::GainPhase, Analysis::Gain, Analysis::Phase, Analysis::Locus}) {
        SCOPED_TRACE(std::string(analysisInfo(analysis).name));
        const RecordedPass pass(analysis, PassExtras{}, c);
        // One line, or two after its "、" where the plot is narrow.
        std::string warning;
        for (const TextOp& t : textsFrom(pass.surface.ops(), 0))
            if (t.colour == classicPalette()[curveColour(5)] && t.height == 10)
                warning += t.text.substr(t.text.find_first_not_of(' '));
        EXPECT_EQ(warning, "β=-5% 正帰還 βA0=4.0：ラッチ（不安定）、この曲線は実在しない");
        // Along each curve's segments: a gap is where one segment does not start at the last one's end.
        // The two panels of gain and phase take turns point by point: each is followed on its own.
        const int split = pass.state.viewports.upper.bottom + 6;
        for (int slot : {1, 5}) {
            const Colour colour = classicPalette()[curveColour(slot)];
            double drawn = 0.0, skipped = 0.0;
            const LineOp* last[2] = {nullptr, nullptr};
            for (const DrawOp& op : pass.surface.ops()) {
                const auto* line = std::get_if<LineOp>(&op);
                if (line == nullptr || line->colour != colour) continue;
                const LineOp*& before = last[analysis == Analysis::GainPhase && line->from.y > split ? 1 : 0];
                drawn += std::hypot(line->to.x - line->from.x, line->to.y - line->from.y);
                if (before != nullptr) {
                    const double gap = std::hypot(line->from.x - before->to.x, line->from.y - before->to.y);
                    if (gap < 20.0) skipped += gap;  // else a jump between panels or clipped parts
                }
                before = line;
            }
            ASSERT_GT(drawn, 100.0);
            if (slot == 1) {
                EXPECT_LT(skipped, 0.02 * drawn) << "the 1 % curve is solid";
            } else {
                EXPECT_NEAR(drawn / (drawn + skipped), 0.6, 0.1) << "dashes of 6 every 10";
            }
        }
    }
    // The design's curves are solid and there is no warning.
    const RecordedPass design(Analysis::Gain, PassExtras{});
    for (const TextOp& t : textsFrom(design.surface.ops(), 0)) EXPECT_EQ(t.text.find("ラッチ"), std::string::npos);
}

// A window of the start-up size (960 x 720 with its caption and menu bar, at
// magnification 1.5) shows the picture down to about 440 logical units: every
// line of the changed values stands above that, however long the list.
TEST(BandwidthRender, ChangedValuesNoteFitsWhereAStartUpWindowShowsIt) {
    Circuit c = circuitWith({2, -5, 7, 11, 13, 17});
    c.amplifier.couplingCapacitance = 1.5e-7;
    c.amplifier.drainResistor = 12345.0;
    c.amplifier.transconductance = 0.0123;
    c.amplifier.drainResistance = 45678.0;
    c.amplifier.gateResistor = 2.5e6;
    c.amplifier.drainSourceCapacitance = 4.5e-12;
    c.amplifier.gateSourceCapacitance = 22e-12;
    c.amplifier.gateDrainCapacitance = 3.3e-12;
    c.curves[4].shown = false;
    for (const Circuit& circuit : {circuitWith({0, 1, 3, 10, 30, 50}), c}) {
        const std::string note = changedValuesNote(circuit);
        for (Analysis analysis : {Analysis::GainPhase, Analysis::Gain, Analysis::Phase, Analysis::Locus}) {
            PassExtras extras;
            extras.changedValuesNote = note;
            const RecordedPass pass(analysis, extras, circuit);
            std::string shown;
            int lines = 0;
            for (const TextOp& t : textsFrom(pass.surface.ops(), 0)) {
                if (t.height != 12 || t.at.x != 8) continue;
                ++lines;
                shown += t.text;
                EXPECT_LE(t.at.y + t.height, 440) << t.text;
            }
            EXPECT_GE(lines, 1);
            // Every item is shown but where the list ends in "...".
            if (shown.size() < 3 || shown.compare(shown.size() - 3, 3, "...") != 0) {
                EXPECT_EQ(shown, note);
            } else {
                EXPECT_EQ(note.rfind(shown.substr(0, shown.size() - 3), 0), 0u);
            }
        }
    }
}

// Overlay mode: each changed circuit piled on the picture has a numbered line
// of its own, and its number stands beside its curves in their colours.
TEST(BandwidthRender, OverlaidCircuitsHaveNumberedNotesAndNumbersBesideTheirCurves) {
    Circuit first = designCircuit();
    first.amplifier.transconductance = 0.001;
    Circuit second = designCircuit();
    second.amplifier.couplingCapacitance = 1e-7;
    const std::vector<std::string> notes{changedValuesNote(first), changedValuesNote(second)};
    for (Analysis analysis : {Analysis::GainPhase, Analysis::Gain, Analysis::Phase, Analysis::Locus}) {
        SCOPED_TRACE(std::string(analysisInfo(analysis).name));
        PassExtras extras;
        extras.changedValuesNote = notes[1];
        extras.overlaidNotes = notes;
        extras.overlaidNumber = 2;
        const RecordedPass pass(analysis, extras, second);
        std::vector<int> noteTops;
        int tags = 0;
        for (const TextOp& t : textsFrom(pass.surface.ops(), 0)) {
            if (t.text.rfind("[1] 設計値から変更: gm = 1m S", 0) == 0 ||
                t.text.rfind("[2] 設計値から変更: C_c = 0.1u F", 0) == 0)
                noteTops.push_back(t.at.y);
            if (t.text == "[2]") ++tags;
            EXPECT_NE(t.text, "[1]");  // only this pass's curves are numbered
            EXPECT_NE(t.text.rfind("設計値から変更", 0), 0u) << "the plain note is not drawn";
        }
        ASSERT_EQ(noteTops.size(), 2u);
        EXPECT_GE(std::abs(noteTops[0] - noteTops[1]), 12);  // a line of 12 units each: apart
        EXPECT_GE(tags, analysis == Analysis::GainPhase ? 7 : 4) << "beside (nearly) every curve";
    }
}

}  // namespace
}  // namespace morvant
