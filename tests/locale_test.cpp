// Numbers under a locale whose decimal point is a comma (de_DE, generated for
// the test with localedef): the renderer's every output and the window's pass
// come out exactly as in the C locale, and options and dialogs read "1.5".
#include <clocale>
#include <cstdlib>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "FakeDesktopServices.h"
#include "TestSupport.h"
#include "shell/Commands.h"
#include "shell/MainWindow.h"

namespace morvant::testing {
namespace {

const char* const kCommaLocale = "de_DE.UTF-8";

// A folder holding the generated locale, made once for all tests; empty when
// localedef is missing or fails (the tests then skip).
const QString& localeFolder() {
    static QTemporaryDir folder;
    static const QString path = [] {
        if (!folder.isValid()) return QString();
        QProcess localedef;
        localedef.start("localedef", {"-i", "de_DE", "-f", "UTF-8", folder.filePath(kCommaLocale)});
        if (!localedef.waitForFinished(120000) || localedef.exitStatus() != QProcess::NormalExit ||
            !QFile::exists(folder.filePath(kCommaLocale)))
            return QString();
        return folder.path();
    }();
    return path;
}

// The C library's numbers follow `name` within this scope.
class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) : saved_(std::setlocale(LC_ALL, nullptr)) {
        ::setenv("LOCPATH", QFile::encodeName(localeFolder()).constData(), 1);
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() {
        std::setlocale(LC_ALL, saved_.c_str());
        ::unsetenv("LOCPATH");
    }
    bool active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

class CommaLocaleTest : public ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        if (localeFolder().isEmpty()) GTEST_SKIP() << "localedef cannot generate " << kCommaLocale;
    }
};

// The bytes the renderer writes under `locale`, options spelled as always.
QByteArray renderUnder(const QString& locale, const QString& format, const QString& out) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("LANGUAGE");
    env.insert("LC_ALL", locale);
    env.insert("LOCPATH", localeFolder());
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(MORVANT_BINARY_DIR "/morvant-render"),
               {"--magnification", "1.5", "--print-magnification", "1.2", "--format", format, "-o", out});
    if (!tool.waitForFinished(120000)) return "timed out";
    if (tool.exitCode() != 0) return "status " + QByteArray::number(tool.exitCode()) + ": " + tool.readAllStandardError();
    QFile file(out);
    if (!file.open(QIODevice::ReadOnly)) return "no file";
    QByteArray bytes = file.readAll();
    // A PDF carries the moment it was made.
    const qsizetype at = bytes.indexOf("/CreationDate (");
    if (at >= 0) bytes.remove(at, bytes.indexOf(')', at) + 1 - at);
    return bytes;
}

TEST_F(CommaLocaleTest, RendererOutputsAreThoseOfTheCLocale) {
    {
        ScopedLocale comma(kCommaLocale);
        ASSERT_TRUE(comma.active());
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%g", 0.5);
        ASSERT_STREQ(buffer, "0,5");  // the locale does what the test is about
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString format : {"png", "svg", "pdf", "drawlist", "csv"}) {
        SCOPED_TRACE(format.toStdString());
        const QByteArray inC = renderUnder("C", format, dir.filePath("c." + format));
        const QByteArray inComma = renderUnder(kCommaLocale, format, dir.filePath("comma." + format));
        EXPECT_GT(inC.size(), 1000) << inC.left(200).constData();
        EXPECT_TRUE(inC == inComma) << inComma.left(200).constData();
    }
}

TEST_F(CommaLocaleTest, WindowPassAndMagnificationDialogAreThoseOfTheCLocale) {
    struct Run {
        QImage picture;
        std::string shownDisplayText;
        double storedDisplay = 0;
    };
    const auto run = [](const char* locale) {
        ScopedLocale scoped(locale);
        EXPECT_TRUE(scoped.active()) << locale;
        AppModel model;  // every run starts as the program does
        Run result;
        {
            MainWindow window;
            window.showWithFirstDrawing();
            result.picture = window.client().picture();
        }
        FakeDesktopServices desktop;
        desktop.dialogAnswers.push_back([&](std::map<int, std::string>& edits) {
            result.shownDisplayText = edits[kEditDisplayMagnification];
            edits[kEditDisplayMagnification] = "1.25";
            return 1;
        });
        runMagnificationDialog(model, desktop);
        result.storedDisplay = model.choices().displayMagnification;
        return result;
    };
    const Run inC = run("C");
    const Run inComma = run(kCommaLocale);
    ASSERT_FALSE(inC.picture.isNull());
    EXPECT_TRUE(inComma.picture == inC.picture);
    EXPECT_EQ(inC.shownDisplayText, "1.5");
    EXPECT_EQ(inComma.shownDisplayText, "1.5");
    EXPECT_EQ(inComma.storedDisplay, 1.25);
}

}  // namespace
}  // namespace morvant::testing
