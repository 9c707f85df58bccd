// The headless renderer: options, the sweep table, the draw list and the files.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <sstream>

#include "TestSupport.h"
#include "app/Render.h"
#include "pass/AnalysisDriver.h"
#include "curves/Response.h"

namespace morvant {
namespace {

struct CsvRow {
    double beta;
    int index;
    double frequency, re, im, gainDb, rawPhase, phase;
};

// Splits rendered CSV text into rows after checking the exact header; a line that does not scan
// all eight fields is reported but still appended with its unread fields left at zero, so the row
// count stays comparable.
std::vector<CsvRow> parseCsv(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "beta,index,frequency_hz,re,im,gain_db,raw_phase_deg,phase_deg");
    std::vector<CsvRow> rows;
    while (std::getline(in, line)) {
        CsvRow r{};
        EXPECT_EQ(std::sscanf(line.c_str(), "%lf,%d,%lf,%lf,%lf,%lf,%lf,%lf", &r.beta, &r.index, &r.frequency, &r.re,
                              &r.im, &r.gainDb, &r.rawPhase, &r.phase),
                  8)
            << line;
        rows.push_back(r);
    }
    return rows;
}

// Default options with only the analysis chosen, so every test below renders the same default
// model.
RenderOptions optionsFor(Analysis analysis) {
    RenderOptions options;
    options.analysis = analysis;
    return options;
}

TEST(RenderCsv, EveryAnalysisComputesSixCurvesOf250Points) {
    for (const AnalysisInfo& info : allAnalyses()) {
        if (info.kind == &kPoleZeroGraph) continue;  // sweeps nothing: see the next test
        const Analysis analysis = info.analysis;
        SCOPED_TRACE(std::string(info.name));
        std::vector<CsvRow> rows = parseCsv(renderCsv(optionsFor(analysis)));
        // 1500 rows are six curves of 250 points each, stored curve after curve; row 250
        // restarting at index 0 confirms that layout, and beta runs from 0 on the first row to 1
        // on the last.
        ASSERT_EQ(rows.size(), 1500u);
        EXPECT_EQ(rows.front().beta, 0.0);
        EXPECT_EQ(rows.back().beta, 1.0);
        EXPECT_EQ(rows[250].index, 0);
        EXPECT_EQ(rows.front().frequency, 0.1);
        EXPECT_EQ(rows[249].frequency, 9289663.86779949);
        // Only the gain-phase and phase analyses unwrap; every other analysis must report its
        // phase column equal to the raw phase.
        bool unwraps = analysis == Analysis::GainPhase || analysis == Analysis::Phase;
        for (int curve = 0; curve < 6; ++curve) {
            SCOPED_TRACE(curve);
            const CsvRow* c = &rows[250 * curve];
            // The only wrap of each phase curve is at its 128th point.
            EXPECT_EQ(c[127].frequency, 1158.7773561551346);
            EXPECT_GT(c[127].rawPhase, 179.0);
            // Where unwrapping applies, the point past the wrap drops by exactly 360, the point
            // before it is untouched, and the last point still carries the same 360 offset, so the
            // shift persists to the end of the curve.
            EXPECT_EQ(c[127].phase, unwraps ? c[127].rawPhase - 360.0 : c[127].rawPhase);
            EXPECT_EQ(c[126].phase, c[126].rawPhase);
            EXPECT_EQ(c[249].phase, unwraps ? c[249].rawPhase - 360.0 : c[249].rawPhase);
        }
    }
}

// The pole-zero plane is computed from the gain's coefficients, not swept: its
// CSV is the header alone (its numbers are in 解説).
TEST(RenderCsv, ThePoleZeroPlaneSweepsNothing) {
    EXPECT_EQ(renderCsv(optionsFor(Analysis::PoleZero)),
              "beta,index,frequency_hz,re,im,gain_db,raw_phase_deg,phase_deg\n");
}

// Recomputes the model for sampled rows (0, 125, 777 which is curve 3 point 27, and 1499) and
// demands bit-for-bit equality, so the CSV must print doubles without losing digits.
TEST(RenderCsv, ValuesAreTheModelsToTheLastDigit) {
    std::vector<CsvRow> rows = parseCsv(renderCsv(optionsFor(Analysis::Gain)));
    for (size_t i : {size_t{0}, size_t{125}, size_t{777}, size_t{1499}}) {
        SCOPED_TRACE(i);
        const CsvRow& r = rows[i];
        Complex af = closedLoopGain(designCircuit(), r.beta, r.frequency);
        EXPECT_EQ(r.re, af.re);
        EXPECT_EQ(r.im, af.im);
        GainPhase g = convertResponse(af);
        EXPECT_EQ(r.gainDb, g.gainDb);
        EXPECT_EQ(r.rawPhase, g.phaseDeg);
    }
    EXPECT_NEAR(rows[0].rawPhase, -90.372, 1e-3);
    EXPECT_NEAR(rows[0].gainDb, -5.9748, 1e-4);
}

// Each bad argument list must fail, and its error must name the offending text on a single line.
TEST(RenderOptionsParsing, BadOptionsNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    const Case cases[] = {
        {{"--analysis", "bode"}, "bode"},
        {{"--analysis"}, "--analysis"},
        {{"--magnification", "abc"}, "abc"},
        {{"--magnification", "0"}, "--magnification"},
        {{"--magnification", "inf"}, "inf"},
        {{"--magnification", "1e9"}, "1e9"},
        {{"--print-magnification", "-1"}, "--print-magnification"},
        {{"--format", "gif"}, "gif"},
        {{"--frobnicate"}, "--frobnicate"},
        {{"-o"}, "-o"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mentions);
        std::string error;
        EXPECT_FALSE(parseRenderOptions(c.args, error).has_value());
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
    std::string error;
    // The valid case checks that the "--analysis=locus" form is accepted and that the format
    // follows the output's extension: ".svg" gives SVG, and a name with no extension falls back to
    // PNG.
    auto options = parseRenderOptions({"--analysis=locus", "--magnification", "2", "-o", "x.svg"}, error);
    ASSERT_TRUE(options.has_value());
    EXPECT_EQ(options->analysis, Analysis::Locus);
    EXPECT_EQ(options->magnification, 2.0);
    EXPECT_EQ(effectiveFormat(*options), RenderFormat::Svg);
    options->output = "picture";
    EXPECT_EQ(effectiveFormat(*options), RenderFormat::Png);
}

// At magnification 1.33 the 640x480 window maps to a viewport of 851x638 (640*1.33=851.2,
// 480*1.33=638.4, both truncated). The last 15 characters are the flash record plus its newline.
TEST(RenderDrawList, StartsWithTheMappingAndEndsWithTheSignal) {
    RenderOptions options = optionsFor(Analysis::Gain);
    options.magnification = 1.33;
    std::string list = renderDrawList(options);
    EXPECT_EQ(list.substr(0, list.find('\n')), R"({"op":"mapping","window":[640,480],"viewport":[851,638]})");
    EXPECT_NE(list.find("\"at\":[140,4]"), std::string::npos);
    EXPECT_EQ(list.substr(list.size() - 15), "{\"op\":\"flash\"}\n");
}

// The tool as a user runs it.
class RenderTool : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Runs the built tool as a separate process with up to a minute to finish and returns its exit
    // code, optionally capturing stderr.
    int run(const QStringList& args, QByteArray* err = nullptr) {
        QProcess p;
        p.start(QString(MORVANT_BINARY_DIR) + "/morvant-render", args);
        p.waitForFinished(60000);
        if (err) *err = p.readAllStandardError();
        return p.exitCode();
    }
    QString path(const char* name) const { return dir.filePath(name); }
};

// The default PNG must be 960x720, and magnification 0.5 must give 320x240, half of the 640x480
// window. The CSV check only asks for more than 100000 bytes from its 1500 rows.
TEST_F(RenderTool, WritesEveryFormat) {
    ASSERT_EQ(run({"--analysis", "gain", "-o", path("g.png")}), 0);
    QImage png(path("g.png"));
    EXPECT_EQ(png.size(), QSize(960, 720));
    ASSERT_EQ(run({"--magnification", "0.5", "-o", path("small.png")}), 0);
    EXPECT_EQ(QImage(path("small.png")).size(), QSize(320, 240));
    ASSERT_EQ(run({"--analysis", "locus", "-o", path("l.svg")}), 0);
    QFile svg(path("l.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));
    ASSERT_EQ(run({"--analysis", "phase", "-o", path("p.pdf")}), 0);
    QFile pdf(path("p.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    ASSERT_EQ(run({"--format", "csv", "-o", path("t.txt")}), 0);
    EXPECT_EQ(QFile(path("t.txt")).size() > 100000, true);
}

// Every rejected run, whether a bad format, a missing directory or an out-of-range readout, must
// exit with 2 and write a one-line error.
TEST_F(RenderTool, BadInputExitsWithTwoAndLeavesNoFile) {
    QByteArray err;
    EXPECT_EQ(run({"--format", "tiff", "-o", path("x.tiff")}, &err), 2);
    EXPECT_EQ(err.count('\n'), 1) << err.constData();
    EXPECT_FALSE(QFile::exists(path("x.tiff")));
    EXPECT_EQ(run({"-o", path("missing/dir/x.png")}, &err), 2);
    EXPECT_TRUE(err.contains("x.png")) << err.constData();
    EXPECT_EQ(run({"--format", "pdf", "-o", path("missing/dir/x.pdf")}, &err), 2);
    EXPECT_EQ(run({"--readout", "1e300", "--format", "drawlist", "-o", path("r.jsonl")}, &err), 2);
    EXPECT_EQ(err.count('\n'), 1) << err.constData();
    // The temporary directory must hold no files afterwards, so no failed run may leave a partial
    // or empty output behind.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

}  // namespace
}  // namespace morvant
