// The renderer's command line as users of command-line tools expect it: GNU
// option forms, --help and --version, names kept as bytes, formats that fit
// their file names, and several analyses from one process.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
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
    // The tool's texts follow the locale: an English one unless a test asks.
    QProcessEnvironment environment = localeEnvironment("C.UTF-8");
    static QProcessEnvironment localeEnvironment(const QString& lang) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(name);
        env.insert("LANG", lang);
        return env;
    }
    int run(const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(environment);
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

// The locale's language as gettext reads it: LANGUAGE, then LC_ALL,
// LC_MESSAGES and LANG, the first one set; LANGUAGE counts only outside C.
TEST(RenderHelpLanguage, ComesFromTheLocaleAsGettextReadsIt) {
    const struct {
        const char *language, *lcAll, *lcMessages, *lang;
        Language expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, Language::English},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
        {"", "", "", "ja_JP.eucJP", Language::Japanese},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", Language::English},
        {nullptr, nullptr, "ja_JP.UTF-8", "en_US.UTF-8", Language::Japanese},
        {nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", Language::English},
        {nullptr, "ja", nullptr, "C", Language::Japanese},
        {"ja:en", nullptr, nullptr, "en_US.UTF-8", Language::Japanese},
        {"en:ja", nullptr, nullptr, "ja_JP.UTF-8", Language::English},
        {"ja", nullptr, nullptr, "C.UTF-8", Language::English},
        {"ja", "POSIX", nullptr, nullptr, Language::English},
        {"ja", nullptr, nullptr, nullptr, Language::English},
        {nullptr, nullptr, nullptr, "jam", Language::Japanese},  // as gettext: a prefix, not a parsed name
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", Language::English},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language ? c.language : "-") + " " + (c.lcAll ? c.lcAll : "-") + " " +
                     (c.lcMessages ? c.lcMessages : "-") + " " + (c.lang ? c.lang : "-"));
        EXPECT_EQ(localeLanguage(c.language, c.lcAll, c.lcMessages, c.lang), c.expected);
    }
}

// Columns of a terminal: kana, kanji and full-width forms take two.
int terminalColumns(const QString& line) {
    int columns = 0;
    for (const char32_t c : line.toStdU32String())
        columns += (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) ? 2 : 1;
    return columns;
}

TEST_F(RenderCommandLineTool, HelpIsJapaneseForAJapaneseLocaleOrWhenAsked) {
    ASSERT_EQ(run({"--help"}), 0);
    const QByteArray english = out;
    environment = localeEnvironment("ja_JP.UTF-8");
    ASSERT_EQ(run({"--help"}), 0);
    const QString japanese = QString::fromUtf8(out);
    EXPECT_TRUE(err.isEmpty()) << err.constData();
    ASSERT_EQ(run({"--language", "en", "--help"}), 0);
    EXPECT_EQ(out, english);  // asked for, English wins over the locale
    environment = localeEnvironment("C.UTF-8");
    ASSERT_EQ(run({"--help", "--language=ja"}), 0);
    EXPECT_EQ(QString::fromUtf8(out), japanese);

    EXPECT_TRUE(japanese.startsWith(QString::fromUtf8("使い方: morvant-render "))) << japanese.toStdString();
    // Every option the English help names, and each described in Japanese:
    // a line that starts an option holds Japanese after the option's name.
    for (const QByteArray& line : english.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.startsWith("-")) continue;
        const QString names = QString::fromLatin1(trimmed.left(trimmed.indexOf("  ")));
        const qsizetype at = japanese.indexOf(QLatin1String("\n  ") + names + QLatin1Char(' '));
        ASSERT_GE(at, 0) << names.toStdString();
        const QString described = japanese.mid(at + 3, japanese.indexOf(QLatin1Char('\n'), at + 1) - at - 3);
        EXPECT_TRUE(std::any_of(described.begin(), described.end(),
                                [](QChar c) { return c.unicode() >= 0x3040 && c.unicode() <= 0x9FFF; }))
            << described.toStdString();
    }
    // Broken to a terminal's 80 columns, as the English is.
    for (const QString& line : japanese.split(QLatin1Char('\n')))
        EXPECT_LE(terminalColumns(line), 79) << line.toStdString();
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

// --analysis square with --measured reads an oscilloscope trace, prints how
// far it is from the steady state once the edges are aligned (the synthetic
// sample gives back the 0.37 ms edge, the 0.1 V input and its 5 mV rms noise)
// and draws it over the picture.
TEST_F(RenderCommandLineTool, SquareWithScopeTracePrintsTheComparison) {
    ASSERT_EQ(run({"--analysis", "square", "--measured", MORVANT_SOURCE_DIR "/docs/scope-sample.csv", "-o",
                   dir.filePath("square.png")}),
              0)
        << err.constData();
    EXPECT_TRUE(err.contains("input edge at 0.0003704 s, input amplitude 0.1 V, RMS difference 0.0049")) << err.constData();
    EXPECT_EQ(err.count('\n'), 1);
    // The picture has the trace over it: the file's name and the RMS difference beside the steady state.
    ASSERT_EQ(run({"--analysis", "square", "--measured", MORVANT_SOURCE_DIR "/docs/scope-sample.csv", "--format",
                   "drawlist"}),
              0);
    // The name on two rows of the margin, broken after its last '.' that fits.
    EXPECT_TRUE(out.contains("\"text\":\"scope-sample.\"") && out.contains("\"text\":\"csv\"")) << out.constData();
    EXPECT_TRUE(out.contains("\"text\":\"RMS 差\""));
    EXPECT_TRUE(out.contains("\"text\":\"4.9"));
    ASSERT_EQ(run({"--analysis", "square", "--measured", MORVANT_SOURCE_DIR "/README.md", "-o",
                   dir.filePath("square.png")}),
              2);
    EXPECT_TRUE(err.contains("oscilloscope file: fewer than two samples")) << err.constData();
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
