// What a hostile but ordinary folder can do to morvant-render's outputs: links,
// private and read-only files, planted temporary names, names as long as the
// file system allows, names that are not UTF-8, a kill at any moment and two
// renderers writing the same file. Every format, the PDF included, ends with
// the old file or the whole new one, through the link, with its permissions.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "shell/PdfOutput.h"
#include "app/Render.h"

namespace morvant {
namespace {

using testing::ProgramStateTest;

const char* const kFormats[] = {"png", "svg", "pdf", "drawlist", "csv"};
const QString kRenderer = QStringLiteral(MORVANT_BINARY_DIR "/morvant-render");

// Files read and written by their byte names (Qt's names are text).
QByteArray readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(file), {}));
}

void writeBytes(const std::string& path, const QByteArray& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.constData(), bytes.size());
    ASSERT_TRUE(file.good()) << path;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

class SafeFilesTest : public ProgramStateTest {
protected:
    QTemporaryDir dir;

    void SetUp() override {
        ProgramStateTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    // Paths as bytes, as a command line passes them.
    std::string pathOf(const std::string& name) const { return QFile::encodeName(dir.path()).toStdString() + "/" + name; }
    // The folder's entries as bytes, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        if (DIR* folder = ::opendir(QFile::encodeName(dir.path()).constData())) {
            while (const dirent* entry = ::readdir(folder)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            ::closedir(folder);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // The tool in this process; its error line lands in `stderrText`.
    int render(const std::string& format, const std::string& output, const char* analysis = "gain") {
        std::ostringstream captured;
        std::streambuf* old = std::cerr.rdbuf(captured.rdbuf());
        const int status = runRender({"--analysis", analysis, "--format", format, "-o", output});
        std::cerr.rdbuf(old);
        stderrText = captured.str();
        return status;
    }

    std::string stderrText;
};

TEST_F(SafeFilesTest, EveryFormatWritesThroughALinkAndLeavesItALink) {
    for (const std::string format : kFormats) {
        SCOPED_TRACE(format);
        const std::string real = pathOf("real." + format), link = pathOf("link." + format);
        writeBytes(real, "old");
        ASSERT_EQ(::symlink(("real." + format).c_str(), link.c_str()), 0);
        EXPECT_EQ(render(format, link), 0) << stderrText;
        EXPECT_TRUE(S_ISLNK(modeOf(link)));
        EXPECT_GT(readAll(real).size(), 3);
        ::unlink(link.c_str());
        ::unlink(real.c_str());
        EXPECT_TRUE(entries().empty());
    }
}

TEST_F(SafeFilesTest, PermissionBitsAreKeptAndEveryFormatTreatsAFileAlike) {
    // Read-only is refused to an ordinary user and replaced by the super-user,
    // for every format as for the PNG; the bits stay either way.
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0444)}) {
        int pngStatus = -1;
        for (const std::string format : kFormats) {
            SCOPED_TRACE(format + " over mode " + std::to_string(mode));
            const std::string path = pathOf("kept." + format);
            writeBytes(path, "old");
            ASSERT_EQ(::chmod(path.c_str(), mode), 0);
            const int status = render(format, path);
            if (format == "png") pngStatus = status;
            EXPECT_EQ(status, pngStatus) << stderrText;
            if (mode != 0444) {
                EXPECT_EQ(status, 0) << stderrText;
            }
            EXPECT_EQ(modeOf(path) & 07777, mode);
            EXPECT_EQ(readAll(path) == "old", status != 0);
            EXPECT_EQ(entries(), std::vector<std::string>{"kept." + format});  // no temporary left
            ::unlink(path.c_str());
        }
    }
}

TEST_F(SafeFilesTest, PlantedTemporaryNamesAreLeftAlone) {
    // Someone else's "X.pdf.part" beside the target, a link of that name
    // pointing at a file of theirs: neither is touched.
    const std::string victim = pathOf("victim");
    writeBytes(victim, "theirs");
    for (const std::string format : kFormats) {
        SCOPED_TRACE(format);
        const std::string plain = pathOf("plain." + format), linked = pathOf("linked." + format);
        writeBytes(plain + ".part", "unrelated");
        ASSERT_EQ(::symlink(victim.c_str(), (linked + ".part").c_str()), 0);
        EXPECT_EQ(render(format, plain), 0) << stderrText;
        EXPECT_EQ(render(format, linked), 0) << stderrText;
        EXPECT_EQ(readAll(plain + ".part"), "unrelated");
        EXPECT_TRUE(S_ISLNK(modeOf(linked + ".part")));
        EXPECT_EQ(readAll(victim), "theirs");
    }
}

TEST_F(SafeFilesTest, NamesAsLongAsTheFileSystemAllowsAreCreatedAndReplaced) {
    const long nameMax = ::pathconf(QFile::encodeName(dir.path()).constData(), _PC_NAME_MAX);
    ASSERT_GT(nameMax, 16);
    for (const std::string format : kFormats) {
        for (const long length : {nameMax - 6, nameMax}) {
            SCOPED_TRACE(format + ", " + std::to_string(length) + " bytes");
            const std::string name = std::string(static_cast<size_t>(length) - format.size() - 1, 'n') + "." + format;
            EXPECT_EQ(render(format, pathOf(name)), 0) << stderrText;
            EXPECT_EQ(render(format, pathOf(name), "phase"), 0) << stderrText;  // replaces it
            EXPECT_EQ(entries(), std::vector<std::string>{name});
            ::unlink(pathOf(name).c_str());
        }
    }
}

TEST_F(SafeFilesTest, NamesAreTakenAsTheirBytes) {
    // Latin-1 "café" is not UTF-8; read as UTF-8 it would become the
    // replacement character, which is the name of the second file.
    const std::string latin1 = "caf\xe9", replaced = "caf\xef\xbf\xbd";
    for (const std::string format : {"png", "pdf", "csv"}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(render(format, pathOf(latin1 + "." + format)), 0) << stderrText;
        EXPECT_EQ(render(format, pathOf(replaced + "." + format), "phase"), 0) << stderrText;
        EXPECT_EQ(entries(), (std::vector<std::string>{latin1 + "." + format, replaced + "." + format}));
        EXPECT_NE(readAll(pathOf(latin1 + "." + format)), readAll(pathOf(replaced + "." + format)));
        ::unlink(pathOf(latin1 + "." + format).c_str());
        ::unlink(pathOf(replaced + "." + format).c_str());
    }
}

// The real tool as a process, for the trials that kill it or run two at once.
class RendererProcessTest : public SafeFilesTest {
protected:
    static void start(QProcess& tool, const std::string& analysis, const std::string& output) {
        tool.start(kRenderer, {"--analysis", QString::fromStdString(analysis), "-o", QFile::decodeName(output.c_str())});
    }
};

TEST_F(RendererProcessTest, AKillAtAnyMomentLeavesTheOldOrTheWholeNewPdf) {
    const std::string target = pathOf("page.pdf");
    QElapsedTimer clock;
    clock.start();
    {
        QProcess tool;
        start(tool, "gain", target);
        ASSERT_TRUE(tool.waitForFinished(120000));
        ASSERT_EQ(tool.exitCode(), 0);
    }
    const int runMs = static_cast<int>(clock.elapsed());
    std::mt19937 random(14);
    std::uniform_int_distribution<int> delayMs(0, runMs + runMs / 4);
    int killedMidway = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        writeBytes(target, "old");
        QProcess tool;
        start(tool, round % 2 == 0 ? "gain" : "phase", target);
        ASSERT_TRUE(tool.waitForStarted());
        if (!tool.waitForFinished(delayMs(random))) {
            tool.kill();  // SIGKILL
            tool.waitForFinished();
            ++killedMidway;
        }
        const QByteArray now = readAll(target);
        EXPECT_TRUE(now == "old" || isCompletePdf(now)) << now.left(40).toStdString();
        EXPECT_EQ(entries(), std::vector<std::string>{"page.pdf"});
    }
    EXPECT_GT(killedMidway, 10);  // the trials did interrupt writers
}

// The renderer under strace, its renames failing or held back; skipped where
// strace is missing or may not trace.
class TracedRendererTest : public RendererProcessTest {
protected:
    void SetUp() override {
        RendererProcessTest::SetUp();
        if (QProcess::execute("strace", {"-qq", "-o", "/dev/null", "true"}) != 0) GTEST_SKIP() << "no strace here";
    }
    // Starts the renderer under strace with `injection` on its renames.
    static void startTraced(QProcess& tool, const char* injection, const std::string& output) {
        // LeakSanitizer stops the threads with ptrace itself, which a traced
        // process cannot: in sanitizer builds the traced renderer skips it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString options = environment.value("ASAN_OPTIONS");
        environment.insert("ASAN_OPTIONS", options.isEmpty() ? "detect_leaks=0" : options + ":detect_leaks=0");
        tool.setProcessEnvironment(environment);
        tool.start("strace", {"-f", "-qq", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2", "-e",
                              QString("inject=rename,renameat,renameat2:") + injection, kRenderer, "-o",
                              QFile::decodeName(output.c_str())});
    }
};

// A new file is linked straight under its name: it needs no rename at all.
// An existing one still does, and a failed rename keeps it and leaves nothing.
TEST_F(TracedRendererTest, ANewFileNeedsNoRenameAndAFailedOneKeepsTheOld) {
    const std::string target = pathOf("page.pdf");
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "existing" : "new");
        if (existing) writeBytes(target, "old");
        QProcess tool;
        startTraced(tool, "error=EIO", target);
        ASSERT_TRUE(tool.waitForFinished(120000));
        EXPECT_EQ(tool.exitCode(), existing ? 2 : 0) << tool.readAllStandardError().constData();
        const QByteArray now = readAll(target);
        EXPECT_TRUE(existing ? now == "old" : isCompletePdf(now)) << now.left(40).toStdString();
        EXPECT_EQ(entries(), std::vector<std::string>{"page.pdf"});
    }
}

// A writer killed between linking its temporary and renaming it leaves the
// temporary; the next save into the folder removes it, but not one a running
// writer holds, nor names of another pattern.
TEST_F(TracedRendererTest, ATemporaryLeftByAKillIsRemovedByTheNextSave) {
    const std::string target = pathOf("page.pdf");
    writeBytes(target, "old");
    QProcess tool;
    startTraced(tool, "delay_enter=3000000", target);
    ASSERT_TRUE(tool.waitForStarted());
    std::string stray;
    for (int wait = 0; wait < 1200 && stray.empty(); ++wait) {
        for (const std::string& name : entries())
            if (name.rfind(".morvant-", 0) == 0) stray = name;
        if (stray.empty()) QThread::msleep(50);
    }
    ASSERT_FALSE(stray.empty()) << "the renderer never reached its rename";
    // The renderer is strace's child: killed itself, not strace.
    std::ifstream children("/proc/" + std::to_string(tool.processId()) + "/task/" +
                           std::to_string(tool.processId()) + "/children");
    pid_t renderer = 0;
    ASSERT_TRUE(children >> renderer);
    ASSERT_EQ(::kill(renderer, SIGKILL), 0);
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(readAll(target), "old");
    ASSERT_EQ(entries(), (std::vector<std::string>{stray, "page.pdf"}));

    // Beside it: one held by a writer at work, and one of another pattern.
    const std::string held = pathOf(".morvant-held00"), other = pathOf(".morvant-abc");
    writeBytes(held, "busy");
    writeBytes(other, "mine");
    const int holder = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    EXPECT_EQ(render("pdf", target), 0) << stderrText;
    ::close(holder);
    EXPECT_TRUE(isCompletePdf(readAll(target)));
    EXPECT_EQ(entries(), (std::vector<std::string>{".morvant-abc", ".morvant-held00", "page.pdf"}));
}

TEST_F(RendererProcessTest, TwoRenderersWritingOnePdfBothSucceedWithOneWholeFile) {
    const std::string target = pathOf("shared.pdf");
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        QProcess first, second;
        start(first, "gain", target);
        start(second, "phase", target);
        ASSERT_TRUE(first.waitForFinished(120000));
        ASSERT_TRUE(second.waitForFinished(120000));
        EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().constData();
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();
        EXPECT_TRUE(isCompletePdf(readAll(target)));
        EXPECT_EQ(entries(), std::vector<std::string>{"shared.pdf"});
    }
}

}  // namespace
}  // namespace morvant
