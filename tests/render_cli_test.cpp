// The renderer's command line as users of command-line tools expect it: GNU
// option forms, --help and --version, names kept as bytes, formats that fit
// their file names, and several analyses from one process.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>

#include "TestSupport.h"
#include "app/RenderCommandLine.h"
#include "io/UntrustedText.h"

namespace morvant {
namespace {

TEST(RenderCommandLine, OptionFormsOfOtherToolsAreAccepted) {
    struct Case {
        std::vector<std::string> args;
        std::string output;
        std::vector<Analysis> analyses;
    };
    const Case cases[] = {
        {{"-o", "a.png"}, "a.png", {Analysis::GainPhase}},
        {{"-oa.png"}, "a.png", {Analysis::GainPhase}},
        {{"--output", "a.png"}, "a.png", {Analysis::GainPhase}},
        {{"--output=a.png"}, "a.png", {Analysis::GainPhase}},
        {{"a.png"}, "a.png", {Analysis::GainPhase}},
        {{"--", "-a.png"}, "-a.png", {Analysis::GainPhase}},
        {{"-o", "-a.png"}, "-a.png", {Analysis::GainPhase}},
        {{"--analysis", "locus", "--analysis=gain", "-o", "d/"}, "d/locus.png", {Analysis::Locus, Analysis::Gain}},
        {{"--analysis", "phase,gain-phase,phase", "-o", "{analysis}.csv"}, "phase.csv", {Analysis::Phase, Analysis::GainPhase}},
        {{"--analysis", "all", "-o", "out/{analysis}.svg"}, "out/gain-phase.svg", {Analysis::GainPhase, Analysis::Gain, Analysis::Phase, Analysis::Locus}},
        {{"--analysis", "gain,locus", "--format", "pdf", "-o", "handouts/"}, "handouts/gain.pdf", {Analysis::Gain, Analysis::Locus}},
        {{"--format", "csv", "-o", "table.txt"}, "table.txt", {Analysis::GainPhase}},
        {{"--format", "png", "-o", "picture"}, "picture", {Analysis::GainPhase}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::string error;
        std::optional<RenderCommandLine> line = parseRenderCommandLine(c.args, error);
        ASSERT_TRUE(line.has_value()) << error;
        EXPECT_EQ(line->action, RenderCommandLine::Action::Render);
        EXPECT_EQ(line->options.output, c.output);
        EXPECT_EQ(line->analyses, c.analyses);
        EXPECT_EQ(line->options.analysis, c.analyses.front());
    }
}

TEST(RenderCommandLine, RefusalsNameTheProblemOnOneEscapedLine) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    const Case cases[] = {
        {{"-o", "x.jpg"}, "cannot tell the format of 'x.jpg'"},
        {{"--format", "png", "-o", "x.jpg"}, "does not fit the name 'x.jpg'"},
        {{"--format", "svg", "-o", "x.png"}, "does not fit the name 'x.png'"},
        {{"--analysis", "all", "-o", "x.png"}, "several analyses need -o naming a folder"},
        {{"--analysis", "gain,bode"}, "not 'gain,bode'"},
        {{"--magnification", "1,5"}, "not '1,5'"},
        {{"--bo\ngus"}, "unknown option '--bo\\x0agus'"},
        {{"--magnification", "\x1b[2J"}, "not '\\x1b[2J'"},
        {{"--format", "caf\xe9"}, "not 'caf\\xe9'"},
        {{"--format", "café"}, "not 'café'"},
        {{"a.png", "b.png"}, "unexpected argument 'b.png'"},
        {{"-o", "a.png", "b.png"}, "unexpected argument 'b.png'"},
        {{"--help=yes"}, "--help"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::string error;
        EXPECT_FALSE(parseRenderCommandLine(c.args, error).has_value());
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(error.find('\x1b'), std::string::npos);
    }
}

// The checker and the writer read a name's format from one table: what the
// line accepts is written in the format the checker saw.
TEST(RenderCommandLine, TheFormatWrittenIsTheOneTheNameWasCheckedFor) {
    struct Case {
        std::vector<std::string> args;
        RenderFormat written;
    };
    const Case cases[] = {
        {{"-o", "list.jsonl"}, RenderFormat::DrawList},
        {{"-o", "list.JSONL"}, RenderFormat::DrawList},
        {{"-o", "list.drawlist"}, RenderFormat::DrawList},
        {{"-o", "dir.v2/picture"}, RenderFormat::Png},
        // A hidden file's name has no extension: the default format, not SVG.
        {{"-o", "out/.svg"}, RenderFormat::Png},
        {{"-o", ".csv"}, RenderFormat::Png},
        {{"--format", "csv", "-o", "out/.svg"}, RenderFormat::Csv},
        {{"-o", "table.summary"}, RenderFormat::Summary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::string error;
        std::optional<RenderCommandLine> line = parseRenderCommandLine(c.args, error);
        ASSERT_TRUE(line.has_value()) << error;
        EXPECT_EQ(effectiveFormat(line->options), c.written);
    }
    // "jsonl" names a draw list's file, never a format.
    std::string error;
    EXPECT_FALSE(parseRenderCommandLine({"--format", "jsonl", "-o", "x.jsonl"}, error).has_value());
    EXPECT_NE(error.find("not 'jsonl'"), std::string::npos) << error;
}

TEST(RenderCommandLine, EscapingKeepsValidUtf8AndShowsEverythingElseAsBytes) {
    EXPECT_EQ(escapedForMessage("plain/path-1.png"), "plain/path-1.png");
    EXPECT_EQ(escapedForMessage("測定.csv"), "測定.csv");
    EXPECT_EQ(escapedForMessage("a\\b\tc\x7f"), "a\\x5cb\\x09c\\x7f");
    // A lone lead byte, an overlong slash and a UTF-16 surrogate are not UTF-8.
    EXPECT_EQ(escapedForMessage("\xe6" "b8"), "\\xe6b8");
    EXPECT_EQ(escapedForMessage("\xc0\xaf"), "\\xc0\\xaf");
    EXPECT_EQ(escapedForMessage("\xed\xa0\x80"), "\\xed\\xa0\\x80");
}

// The tool as a user runs it.
class RenderCommandLineTool : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QByteArray out, err;
    int run(const QStringList& args) {
        QProcess p;
        p.start(QString(MORVANT_BINARY_DIR) + "/morvant-render", args);
        p.waitForFinished(60000);
        out = p.readAllStandardOutput();
        err = p.readAllStandardError();
        return p.exitCode();
    }
    static QByteArray fileBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(RenderCommandLineTool, HelpAndVersionAnswerOnStandardOutput) {
    ASSERT_EQ(run({"--help"}), 0);
    EXPECT_TRUE(out.startsWith("Usage: morvant-render [options]")) << out.constData();
    for (const char* option : {"--analysis", "--magnification", "--print-magnification", "--format", "--output"})
        EXPECT_TRUE(out.contains(option)) << option;
    EXPECT_TRUE(err.isEmpty()) << err.constData();
    ASSERT_EQ(run({"-v"}), 0);
    EXPECT_EQ(out, QByteArray("morvant-render ") + MORVANT_VERSION + "\n");
    ASSERT_EQ(run({"--frobnicate"}), 2);
    EXPECT_EQ(err, "morvant-render: unknown option '--frobnicate'; try 'morvant-render --help'\n");
}

TEST_F(RenderCommandLineTool, WindowProgramAnswersHelpAndVersionWithoutADisplay) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(QString(MORVANT_BINARY_DIR) + "/morvant", {"--version"});
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput(), QByteArray("morvant ") + MORVANT_VERSION + "\n");
    p.start(QString(MORVANT_BINARY_DIR) + "/morvant", {"-h"});
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardOutput().startsWith("Usage: morvant [options]"));
}

TEST_F(RenderCommandLineTool, AllAnalysesFromOneProcessEqualSingleRuns) {
    // The pictures share one start-up drawing: with the design's values, and
    // with other values, a magnification and a measurement.
    const QStringList variants[] = {
        {},
        {"--set", "transconductance=2m", "--magnification", "1", "--measured", MORVANT_SOURCE_DIR "/docs/measurement-sample.csv"},
    };
    for (const QStringList& variant : variants) {
        SCOPED_TRACE(variant.join(' ').toStdString());
        ASSERT_EQ(run(QStringList{"--analysis", "all", "-o", dir.filePath("{analysis}.png")} + variant), 0)
            << err.constData();
        for (const char* analysis : {"gain-phase", "gain", "phase", "locus"}) {
            SCOPED_TRACE(analysis);
            ASSERT_EQ(run(QStringList{"--analysis", analysis, "-o", dir.filePath("single.png")} + variant), 0);
            EXPECT_EQ(fileBytes(dir.filePath(QString(analysis) + ".png")), fileBytes(dir.filePath("single.png")));
        }
    }
    ASSERT_EQ(run({"--analysis", "gain,locus", "--format", "drawlist", "-o", dir.path()}), 0) << err.constData();
    ASSERT_EQ(run({"--analysis", "locus", "--format", "drawlist"}), 0);
    EXPECT_EQ(fileBytes(dir.filePath("locus.drawlist")), out);
    EXPECT_FALSE(QFile::exists(dir.filePath("phase.drawlist")));
}

TEST_F(RenderCommandLineTool, MismatchedExtensionWritesNothing) {
    ASSERT_EQ(run({"-o", dir.filePath("x.jpg")}), 2);
    EXPECT_EQ(err.count('\n'), 1);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// A picture is never poured onto a terminal; text formats still are.
TEST_F(RenderCommandLineTool, BinaryOutputToATerminalIsRefused) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QString terminal = QString::fromLocal8Bit(ptsname(master));
    for (const auto& [format, status] : {std::pair{"png", 2}, std::pair{"csv", 0}}) {
        SCOPED_TRACE(format);
        QProcess p;
        p.setStandardOutputFile(terminal);
        p.start(QString(MORVANT_BINARY_DIR) + "/morvant-render", {"--format", format});
        // Keep the terminal drained so a table of 1500 rows cannot block the writer.
        while (!p.waitForFinished(20)) {
            char buffer[4096];
            fcntl(master, F_SETFL, O_NONBLOCK);
            while (read(master, buffer, sizeof buffer) > 0) {
            }
        }
        EXPECT_EQ(p.exitCode(), status);
        if (status == 2) {
            EXPECT_TRUE(p.readAllStandardError().contains("terminal"));
        }
    }
    close(master);
}

}  // namespace
}  // namespace morvant
