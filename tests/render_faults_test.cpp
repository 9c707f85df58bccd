// morvant-render when writing fails: a full disk, a disk that fills up half-way,
// folders that cannot be written, and targets that are devices or pipes. Every
// failure exits with status 2 and one line naming the file, and leaves what was
// there before; a device is written in place, never replaced by a file.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <iostream>
#include <sstream>
#include <thread>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include "FileSizeLimit.h"
#include "TestSupport.h"
#include "shell/PdfOutput.h"
#include "app/Render.h"
#include "shell/QtFiles.h"

namespace morvant {
namespace {

using testing::FileSizeLimit;
using testing::ProgramStateTest;

const char* const kFormats[] = {"png", "svg", "pdf", "drawlist", "csv"};

bool hasFileType(const QString& path, mode_t type) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & S_IFMT) == type;
}

class RenderFaultsTest : public ProgramStateTest {
protected:
    QTemporaryDir dir;

    void SetUp() override {
        ProgramStateTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    QString pathOf(const QString& name) const { return dir.filePath(name); }
    QStringList entries() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    }

    // Runs the tool in this process; its error line lands in `stderrText`.
    int render(const char* format, const QString& output) {
        std::ostringstream captured;
        std::streambuf* old = std::cerr.rdbuf(captured.rdbuf());
        const int status = runRender({"--analysis", "gain", "--format", format, "-o", output.toStdString()});
        std::cerr.rdbuf(old);
        stderrText = captured.str();
        return status;
    }
    void expectOneLineNaming(const QString& path) const {
        EXPECT_EQ(std::count(stderrText.begin(), stderrText.end(), '\n'), 1) << stderrText;
        EXPECT_NE(stderrText.find(path.toStdString()), std::string::npos) << stderrText;
    }

    std::string stderrText;
};

TEST_F(RenderFaultsTest, FullDiskIsReportedAndTheDeviceStays) {
    // A private node of the full device where the system allows it, so that a
    // renderer that wrongly replaced its target would not harm the real /dev/full.
    const QString path = pathOf("full");
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
        ASSERT_TRUE(QFile::link("/dev/full", path));
    }
    for (const char* format : kFormats) {
        SCOPED_TRACE(format);
        EXPECT_EQ(render(format, path), 2);
        expectOneLineNaming(path);
        EXPECT_TRUE(isSpecialFile(path));
        EXPECT_TRUE(hasFileType("/dev/full", S_IFCHR));
        EXPECT_EQ(entries(), QStringList{"full"});
    }
}

TEST_F(RenderFaultsTest, DiskFillingUpHalfWayKeepsTheOldFile) {
    for (const char* format : kFormats) {
        SCOPED_TRACE(format);
        const QString path = pathOf(QStringLiteral("old.") + format);
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("the picture of yesterday");
        }
        int status = 0;
        {
            FileSizeLimit limit(4096);  // smaller than every format's file
            ASSERT_TRUE(limit.active());
            status = render(format, path);
        }
        EXPECT_EQ(status, 2);
        expectOneLineNaming(path);
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "the picture of yesterday");
        EXPECT_EQ(entries(), QStringList{QStringLiteral("old.") + format});  // no half-written file left
        QFile::remove(path);
    }
}

TEST_F(RenderFaultsTest, UnwritablePlacesAreReportedAndNothingIsLeft) {
    // Root may write where chmod forbids it, so these are places the kernel
    // refuses to anyone: below a regular file, in /proc, over a folder.
    {
        QFile plain(pathOf("plain"));
        ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const QString targets[] = {pathOf("plain/inside"), QStringLiteral("/proc/morvant-unwritable"),
                               pathOf("missing/inside"), pathOf("folder")};
    for (const char* format : kFormats) {
        for (const QString& path : targets) {
            SCOPED_TRACE(std::string(format) + " to " + path.toStdString());
            EXPECT_EQ(render(format, path), 2);
            expectOneLineNaming(path);
            EXPECT_EQ(entries(), (QStringList{"folder", "plain"}));
            EXPECT_TRUE(QDir(pathOf("folder")).isEmpty());
            EXPECT_EQ(QFileInfo(pathOf("plain")).size(), 0);
        }
    }
}

TEST_F(RenderFaultsTest, APipeIsWrittenInPlace) {
    // As `morvant-render -o /dev/stdout | viewer` does: the bytes go down the
    // pipe, and the pipe is still a pipe afterwards.
    const QString path = pathOf("pipe");
    const QByteArray native = QFile::encodeName(path);
    ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
    for (const char* format : kFormats) {
        SCOPED_TRACE(format);
        // The reader opens first without waiting; a second writer end held here
        // keeps the pipe from reading as ended before the tool opens it.
        const int reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        const int holder = ::open(native.constData(), O_WRONLY);
        ASSERT_GE(holder, 0);
        std::atomic<bool> holderClosed{false};
        QByteArray received;
        std::thread drain([&] {
            char chunk[65536];
            for (;;) {
                pollfd p{reader, POLLIN, 0};
                ::poll(&p, 1, 50);
                const ssize_t n = ::read(reader, chunk, sizeof chunk);
                if (n > 0) received.append(chunk, n);
                if (n == 0 && holderClosed) break;  // every writer has closed
            }
        });
        const int status = render(format, path);
        ::close(holder);
        holderClosed = true;
        drain.join();
        ::close(reader);

        EXPECT_EQ(status, 0) << stderrText;
        EXPECT_TRUE(hasFileType(path, S_IFIFO));
        EXPECT_EQ(entries(), QStringList{"pipe"});
        // The same bytes as a regular file gets.
        const QString regular = pathOf(QStringLiteral("regular.") + format);
        ASSERT_EQ(render(format, regular), 0) << stderrText;
        QFile file(regular);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray expected = file.readAll();
        if (std::string(format) == "pdf") {
            EXPECT_TRUE(isCompletePdf(received));  // carries its creation time
        } else {
            EXPECT_EQ(received, expected);
        }
        QFile::remove(regular);
    }
}

// Inputs that are not regular files are refused at once with one line and
// status 2: a pipe nobody writes to must not hold the renderer.
TEST_F(RenderFaultsTest, InputsThatAreNotRegularFilesAreRefusedAtOnce) {
    const QString fifo = pathOf("ff");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_EQ(::symlink("loop", QFile::encodeName(pathOf("loop")).constData()), 0);
    const struct {
        QStringList args;
        const char* reason;
    } cases[] = {
        {{"--scenario", fifo, "-o", pathOf("x.png")}, "--scenario cannot read '" },
        {{"--format", "comparison", "--measured", fifo, "-o", pathOf("x.csv")}, "--measured '"},
        {{"--scenario", "", "-o", pathOf("x.png")}, "--scenario cannot read '': no file name given"},
        {{"--scenario", pathOf("loop"), "-o", pathOf("x.png")}, "its symbolic links lead round in a loop"},
        {{"--scenario", pathOf("none.json"), "-o", pathOf("x.png")}, "no such file"},
        {{"--scenario", dir.path(), "-o", pathOf("x.png")}, "it is a folder, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess tool;
        tool.start(QString(MORVANT_BINARY_DIR) + "/morvant-render", c.args);
        if (!tool.waitForFinished(30000)) {
            tool.kill();
            tool.waitForFinished();
            ADD_FAILURE() << "still waiting on its input";
            continue;
        }
        EXPECT_EQ(tool.exitCode(), 2);
        const QByteArray err = tool.readAllStandardError();
        EXPECT_EQ(err.count('\n'), 1) << err.constData();
        EXPECT_TRUE(err.startsWith("morvant-render: ")) << err.constData();
        EXPECT_TRUE(err.contains(c.reason)) << err.constData();
        if (c.args.contains(fifo)) {
            EXPECT_TRUE(err.contains("it is a named pipe, not a regular file")) << err.constData();
        }
    }
    EXPECT_FALSE(QFile::exists(pathOf("x.png")));
    EXPECT_FALSE(QFile::exists(pathOf("x.csv")));
}

TEST_F(RenderFaultsTest, PdfToStandardOutputIsRefused) {
    for (const char* output : {"-", ""}) {
        std::ostringstream captured;
        std::streambuf* old = std::cerr.rdbuf(captured.rdbuf());
        std::vector<std::string> args = {"--format", "pdf"};
        if (*output != '\0') args.insert(args.end(), {"-o", output});
        const int status = runRender(args);
        std::cerr.rdbuf(old);
        EXPECT_EQ(status, 2);
        EXPECT_NE(captured.str().find("-o FILE"), std::string::npos) << captured.str();
        EXPECT_TRUE(entries().isEmpty());
    }
}

TEST(RenderWithoutFonts, NoFontsOrNoFontConfigurationStillDrawTheGraph) {
    // fontconfig told of no font folder at all, or pointed at a configuration
    // that does not exist (it then falls back to its built-in one): the texts
    // may come out as empty boxes, but the tool ends normally with the whole
    // graph, its six coloured curves included.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString noFonts = dir.filePath("no-fonts.conf");
    {
        QFile conf(noFonts);
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" + QFile::encodeName(dir.filePath("cache")) +
                   "</cachedir></fontconfig>\n");
    }
    const QString configs[] = {noFonts, dir.filePath("missing.conf")};
    for (const QString& config : configs) {
        SCOPED_TRACE(config.toStdString());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("FONTCONFIG_FILE", config);
        for (const char* format : {"png", "pdf"}) {
            SCOPED_TRACE(format);
            const QString out = dir.filePath(QStringLiteral("graph.") + format);
            QProcess tool;
            tool.setProcessEnvironment(env);
            tool.start(QStringLiteral(MORVANT_BINARY_DIR "/morvant-render"), {"-o", out});
            ASSERT_TRUE(tool.waitForFinished(120000));
            EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().constData();
            QFile file(out);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            if (std::string(format) == "pdf") {
                EXPECT_TRUE(isCompletePdf(bytes));
                continue;
            }
            const QImage picture = QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(picture.size(), QSize(960, 720));
            // Colour slots 1 to 5 are the curves of ratios 1 % to 100 %.
            for (QRgb curve : {0xff0000ffu, 0xffff0000u, 0xffff00ffu, 0xff00ff00u, 0xff00ffffu}) {
                int pixels = 0;
                for (int y = 0; y < picture.height(); ++y)
                    for (int x = 0; x < picture.width(); ++x) pixels += picture.pixel(x, y) == curve;
                EXPECT_GT(pixels, 100) << std::hex << curve;
            }
        }
    }
}

// Runs morvant-render with arguments given as bytes (QProcess would take them
// as text); returns its status and everything it wrote to standard error.
std::pair<int, std::string> runRendererWithBytes(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = MORVANT_BINARY_DIR "/morvant-render";
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    int errPipe[2];
    if (::pipe(errPipe) != 0) return {-1, "no pipe"};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(errPipe[1], 2);
        ::close(errPipe[0]);
        ::close(errPipe[1]);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(errPipe[1]);
    std::string err;
    char chunk[4096];
    for (ssize_t n; (n = ::read(errPipe[0], chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        err.append(chunk, static_cast<size_t>(n));
    }
    ::close(errPipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), err};
}

TEST(RenderMessages, OneLineNamingTheReasonWithUntrustedTextEscaped) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const std::string base = QFile::encodeName(dir.path()).toStdString();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string expected;  // part of the line
    };
    const Case cases[] = {
        {"a newline and a terminal escape in a value", {"--magnification", "1\n\x1b[2J"},
         "--magnification must be a number from 0.1 to 8, not '1\\x0a\\x1b[2J'"},
        {"bytes that are not UTF-8 and a C1 control", {"--fo\xff\xc2\x9b"}, "unknown option '--fo\\xff\\xc2\\x9b'"},
        {"a right-to-left override", {"--analysis", "gain\xe2\x80\xae"}, "not 'gain\\xe2\\x80\\xae'"},
        {"Japanese text stays readable", {"--format", "図"}, "not '図'"},
        {"a PDF into a missing folder, a newline in its name", {"-o", base + "/missing/\n.pdf"},
         "cannot write " + base + "/missing/\\x0a.pdf: No such file or directory"},
        {"a PDF onto a full disk", {"-o", "/dev/full", "--format", "pdf"},
         "cannot write /dev/full: No space left on device"},
        {"a PDF below a regular file", {"-o", "/dev/null/page.pdf"}, "cannot write /dev/null/page.pdf: Not a directory"},
        {"a PDF where a folder is", {"-o", base + "/folder", "--format", "pdf"},
         "cannot write " + base + "/folder: Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [status, err] = runRendererWithBytes(c.args);
        EXPECT_EQ(status, 2) << err;
        ASSERT_FALSE(err.empty());
        EXPECT_EQ(err.find('\n'), err.size() - 1) << err;  // one line
        EXPECT_EQ(std::count_if(err.begin(), err.end(), [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }), 1)
            << err;
        EXPECT_EQ(err.rfind("morvant-render: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    }
}

TEST(CompletePdf, ACutOrShiftedFileIsNotComplete) {
    const QByteArray whole =
        "%PDF-1.4\n1 0 obj\n<< >>\nendobj\nxref\n0 1\n0000000000 65535 f \ntrailer\n<< >>\nstartxref\n30\n%%EOF\n";
    ASSERT_EQ(whole.indexOf("xref"), 30);
    EXPECT_TRUE(isCompletePdf(whole));
    EXPECT_FALSE(isCompletePdf(whole.left(whole.size() - 7)));     // the end is missing
    EXPECT_FALSE(isCompletePdf(whole.left(40)));                   // cut short
    QByteArray shifted = whole;
    shifted.remove(10, 4);  // a lost chunk moves the table
    EXPECT_FALSE(isCompletePdf(shifted));
    EXPECT_FALSE(isCompletePdf(QByteArray()));
}

}  // namespace
}  // namespace morvant
