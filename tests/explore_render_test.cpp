// The renderer draws the circuit its options describe, exactly as the window
// draws the same values typed into the explore panel.
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QCheckBox>
#include <set>

#include "TestSupport.h"
#include "app/RenderCommandLine.h"
#include "draw/DiscardingSurface.h"
#include "draw/DrawListJson.h"
#include "draw/HeadlessLink.h"
#include "draw/RecordingSurface.h"
#include "scenario/CircuitFields.h"
#include "scenario/ScenarioFile.h"
#include "shell/ExplorePanel.h"
#include "shell/WindowState.h"

namespace morvant {
namespace {

// Each test gets its own temporary directory, removed with the fixture, to hold scenario files and
// rendered output.
class ExploreRenderTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    // Writes the circuit as a scenario file named s.json and returns its path; a second call in
    // one test overwrites the same file, and a failed open is reported but the path is still
    // returned.
    QString scenarioFile(const Circuit& circuit) {
        const QString path = dir.filePath("s.json");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(writeScenario(circuit)));
        return path;
    }
    // A refused command line fails the test with the parser's error, and the default
    // RenderCommandLine is returned so the test goes on instead of stopping.
    static RenderCommandLine parsed(const std::vector<std::string>& args) {
        std::string error;
        std::optional<RenderCommandLine> line = parseRenderCommandLine(args, error);
        EXPECT_TRUE(line.has_value()) << error;
        return line.value_or(RenderCommandLine{});
    }
    // The header line is skipped; each row is the text between one newline and the next, so the
    // CSV is expected to end every row with '\n'.
    static std::vector<std::string> csvRows(const std::string& csv) {
        std::vector<std::string> rows;
        size_t at = csv.find('\n') + 1;  // after the header
        while (at < csv.size()) {
            const size_t end = csv.find('\n', at);
            rows.push_back(csv.substr(at, end - at));
            at = end + 1;
        }
        return rows;
    }
};

// The scenario file is read first and every --set applies after it in command-line order, so
// "Cc=1u" before the file is overridden both by the file and by the later
// "couplingCapacitance=3u"; the short name and the field name reach the same value.
TEST_F(ExploreRenderTest, TheScenarioComesFirstThenTheOthersInTheirOrder) {
    Circuit fromFile;
    fromFile.amplifier.couplingCapacitance = 2e-6;
    fromFile.amplifier.transconductance = 0.004;
    const std::string file = scenarioFile(fromFile).toStdString();

    Circuit c = parsed({"--set", "Cc=1u", "--scenario", file, "--set=couplingCapacitance=3u", "-o", "x.png"}).options.circuit;
    EXPECT_EQ(c.amplifier.couplingCapacitance, 3e-6);
    EXPECT_EQ(c.amplifier.transconductance, 0.004);  // the file's, untouched by --set

    c = parsed({"--set", "Cc=3u", "--scenario", file, "-o", "x.png"}).options.circuit;
    EXPECT_EQ(c.amplifier.couplingCapacitance, 3e-6);  // --set applies after the file wherever it stands

    // The later --feedback replaces the earlier one whole: percents 0 and 50 become ratios 0.0 and
    // 0.5 on the first two curves, and every other curve is hidden.
    c = parsed({"--feedback", "5,-2", "--sweep", "1:1k:30", "--feedback", "0,50", "-o", "x.png"}).options.circuit;
    EXPECT_EQ(c.curves[0], (FeedbackCurve{0.0, true}));
    EXPECT_EQ(c.curves[1], (FeedbackCurve{0.5, true}));
    for (int i = 2; i < kCurveCount; ++i) EXPECT_FALSE(c.curves[size_t(i)].shown) << i;
    EXPECT_EQ(c.sweep, (SweepRange{1.0, 1000.0, 30}));

    EXPECT_EQ(parsed({"-o", "x.png"}).options.circuit, designCircuit());
}

// One file is kMaxScenarioBytes + 10 spaces, over the size limit, and one names a different
// format, so each is refused for its own reason.
TEST_F(ExploreRenderTest, BadValuesAreRefusedOnOneLineNamingTheOption) {
    QFile huge(dir.filePath("huge.json"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(QByteArray(kMaxScenarioBytes + 10, ' '));
    huge.close();
    QFile foreign(dir.filePath("foreign.json"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write(R"({"format":"something-else","version":1})");
    foreign.close();
    // Every case must be refused with a single-line error containing its first argument, the
    // option's name; -o is appended so no refusal comes from a missing output.
    const std::vector<std::vector<std::string>> cases = {
        {"--set", "Cc"},
        {"--set", "Cx=1n"},
        {"--set", "Cc=-1n"},
        {"--set", "gm=1e400"},
        {"--feedback", ""},
        {"--feedback", "1,2,3,4,5,6,7"},
        {"--feedback", "5000"},
        {"--sweep", "10:1:5"},
        {"--sweep", "1:10:0"},
        {"--sweep", "1:10:9999"},
        {"--scenario", dir.filePath("missing.json").toStdString()},
        {"--scenario", dir.path().toStdString()},
        {"--scenario", huge.fileName().toStdString()},
        {"--scenario", foreign.fileName().toStdString()},
        {"--scenario", foreign.fileName().toStdString(), "--scenario", foreign.fileName().toStdString()},
    };
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        std::string error;
        std::vector<std::string> withOutput = args;
        withOutput.insert(withOutput.end(), {"-o", "x.png"});
        EXPECT_FALSE(parseRenderCommandLine(withOutput, error).has_value());
        EXPECT_NE(error.find(args.front()), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // The built tool, run as its own process, must exit with code 2, write exactly one line naming
    // --set to standard error, and leave no output file; it is given up to 60 seconds.
    QProcess tool;
    tool.start(QString(MORVANT_BINARY_DIR) + "/morvant-render", {"--set", "Cc=zero", "-o", dir.filePath("x.png")});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 2);
    const QByteArray err = tool.readAllStandardError();
    EXPECT_EQ(err.count('\n'), 1) << err.constData();
    EXPECT_TRUE(err.contains("--set")) << err.constData();
    EXPECT_FALSE(QFile::exists(dir.filePath("x.png")));
}

// The table follows the options: one curve of 50 %, three frequencies a decade
// apart, each value A / (1 - beta A) of the changed transconductance.
TEST_F(ExploreRenderTest, TheTableIsTheSweepOfTheGivenValues) {
    // Transconductance becomes 0.003 and a single curve of ratio 0.5 remains; the test expects the
    // frequencies 1, 10 and 100 and no others.
    RenderOptions options = parsed({"--set", "gm=3m", "--feedback", "50", "--sweep", "1:100:2", "--format", "csv"}).options;
    const std::vector<std::string> rows = csvRows(renderCsv(options));
    ASSERT_FALSE(rows.empty());
    std::set<std::string> frequencies;
    for (const std::string& row : rows) {
        // Each row starts with the ratio; the frequency is the third field, cut between the comma
        // found from position 4 (after "0.5,") and the next one, so "0.5,0,1,..." gives "1".
        EXPECT_EQ(row.rfind("0.5,", 0), 0u) << row;
        frequencies.insert(row.substr(row.find(',', 4) + 1, row.find(',', row.find(',', 4) + 1) - row.find(',', 4) - 1));
    }
    EXPECT_EQ(frequencies, (std::set<std::string>{"1", "10", "100"})) << rows.front();
    Circuit c = designCircuit();
    c.amplifier.transconductance = 0.003;
    // The first row is recomputed from the same circuit at ratio 0.5 and 1 Hz, and %.17g requires
    // the CSV to carry the real and imaginary parts with all their digits.
    const Complex expected = closedLoopGain(c, 0.5, 1.0);
    char first[128];
    std::snprintf(first, sizeof first, "0.5,0,1,%.17g,%.17g,", expected.re, expected.im);
    EXPECT_EQ(rows.front().rfind(first, 0), 0u) << rows.front() << " vs " << first;
}

// Spelling out the design's values must give exactly the list the bare options give, with no
// "changed from the design" note; EXPECT_TRUE on == keeps a failure from printing both whole
// lists.
TEST_F(ExploreRenderTest, TheDesignsValuesGiveTheGoldenDrawListAndOthersAreListedInIt) {
    const std::string golden = renderDrawList(parsed({"--format", "drawlist"}).options);
    const std::string same = renderDrawList(
        parsed({"--set", "Cc=10n", "--feedback", "0,1,3,10,30,100", "--sweep", "0.1:10M:250", "--format", "drawlist"})
            .options);
    EXPECT_TRUE(same == golden);
    EXPECT_EQ(golden.find("設計値から変更"), std::string::npos);

    // 100n is listed as 0.1u F, the second curve's 50 % as β2, and the four curves --feedback
    // dropped as hidden, all in one text operation.
    const std::string changed =
        renderDrawList(parsed({"--set", "Cc=100n", "--feedback", "0,50", "--format", "drawlist"}).options);
    EXPECT_NE(changed.find(R"("text":"設計値から変更: C_c = 0.1u F, β2 = 50 %, β3 非表示, β4 非表示, β5 非表示, β6 非表示")"),
              std::string::npos);
}

// Positive feedback draws however large or non-finite the gain becomes: every
// analysis finishes with all its curves and their legend rows.
TEST_F(ExploreRenderTest, PositiveFeedbackDrawsWhateverTheGainDoes) {
    // Each analysis gets a gain pushed far past any normal range, feedback of -1000 %, -100 %,
    // -0.001 % and 1000 %, and 2000 points from 1f to 1P Hz; the note, the legend rows and a
    // non-empty PNG must all still appear.
    for (const char* analysis : {"gain-phase", "gain", "phase", "locus"}) {
        SCOPED_TRACE(analysis);
        RenderOptions options = parsed({"--analysis", analysis, "--set", "gm=1P", "--set", "RG=1P", "--feedback",
                                        "-1000,-100,-0.001,1000", "--sweep", "1f:1P:2000", "--format", "drawlist"})
                                    .options;
        const std::string list = renderDrawList(options);
        EXPECT_NE(list.find("設計値から変更"), std::string::npos);
        // Legend rows as the classic legend writes the percents.
        for (const char* legend : {R"("text":"-1k")", R"("text":"-100 ")", R"("text":"-1m")", R"("text":"1.00k")"})
            EXPECT_NE(list.find(legend), std::string::npos) << legend;
        EXPECT_FALSE(renderPng(options).isEmpty());
    }
}

// The panel and the renderer are two ways to the same circuit and picture.
TEST_F(ExploreRenderTest, TheRenderersOptionsDrawWhatThePanelDraws) {
    ExplorePanel panel;
    panel.showCircuit(designCircuit());
    auto type = [&panel](const QString& key, const QString& text) {
        QLineEdit* edit = panel.editor(key);
        ASSERT_NE(edit, nullptr) << key.toStdString();
        edit->selectAll();
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    type("couplingCapacitance", "100n");
    type("transconductance", "2.5m");
    type("feedback[2]", "-4");
    type("sweep.pointCount", "120");
    panel.curveSwitch(4)->click();

    // The window is painted once into a discarding surface, as at start-up, so only the second
    // paint is recorded and compared.
    testing::TestModel app;
    HeadlessLink window({960, 720}, nullptr);
    app.face.window = &window;
    app.model.setCircuit(panel.circuit());
    DiscardingSurface scratch;
    paintWindow(app.face, scratch);  // the start-up drawing
    RecordingSurface surface;
    window.setRecorder(&surface);
    paintWindow(app.face, surface);
    const std::string fromPanel = drawListText(surface.ops());

    RenderOptions options =
        parsed({"--set", "Cc=100n", "--set", "gm=2.5m", "--feedback", "0,1,-4,10,30,100", "--sweep", "0.1:10M:120",
                "--format", "drawlist"})
            .options;
    // --feedback fills curves from the first on, so the panel's hidden fifth curve is set by hand
    // for the two circuits to be equal.
    options.circuit.curves[4].shown = false;  // --feedback has no hidden curves in the middle
    EXPECT_EQ(options.circuit, panel.circuit());
    EXPECT_TRUE(renderDrawList(options) == fromPanel);
    // The third curve, typed as feedback[2], is labelled β3, counting from one.
    EXPECT_NE(fromPanel.find("β3 = -4 %"), std::string::npos);
}

}  // namespace
}  // namespace morvant
