// The desktop program started where no window can open: no display set, or one
// set that nothing answers. Either way one plain line says so and the program
// ends with status 1: no abort, no core dump, no advice to reinstall, none of
// Qt's own lines. A wrong argument is said first, with status 2.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

TEST(StartupFaults, NoReachableDisplayEndsWithStatusOneAndAPlainLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        const char* display;  // null: unset
        const char* wayland;
        const char* expected;
        QStringList args = {};
        int status = 1;
    };
    // An X display given as a socket path that does not exist: no server can
    // be there, whatever else runs on this machine.
    const QByteArray deadSocket = (dir.path() + "/no-server:0").toLocal8Bit();
    const Case cases[] = {
        {"nothing set", nullptr, nullptr, "morvant: no display"},
        {"X display without a server", deadSocket.constData(), nullptr, "morvant: cannot open a window"},
        {"Wayland display without a compositor", nullptr, "morvant-no-compositor", "morvant: cannot open a window"},
        {"a wrong option and no display", nullptr, nullptr, "morvant: unexpected argument '--bogus'", {"--bogus"}, 2},
        {"a stray word and no display", nullptr, nullptr, "morvant: unexpected argument 'file.dat'",
         {"-style", "fusion", "file.dat"}, 2},
        {"Qt's options and no display", nullptr, nullptr, "morvant: no display",
         {"-style", "fusion", "--reverse", "-qwindowtitle", "x"}},
        {"a wrong option and an unreachable display", deadSocket.constData(), nullptr,
         "morvant: cannot open a window", {"--bogus"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(name);
        if (c.display != nullptr) env.insert("DISPLAY", c.display);
        if (c.wayland != nullptr) env.insert("WAYLAND_DISPLAY", c.wayland);
        env.insert("XDG_RUNTIME_DIR", dir.path());
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(MORVANT_BINARY_DIR "/morvant"), c.args);
        ASSERT_TRUE(program.waitForFinished(60000));
        const QByteArray err = program.readAllStandardError();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.constData();
        EXPECT_EQ(program.exitCode(), c.status) << err.constData();
        EXPECT_TRUE(err.startsWith(c.expected)) << err.constData();
        EXPECT_EQ(err.count('\n'), 1) << err.constData();
        EXPECT_FALSE(err.contains("Reinstalling")) << err.constData();
    }
}

// Every status the program ends with above (and 0 for a closed window) is in
// its manual page's EXIT STATUS section.
TEST(StartupFaults, TheManualListsEveryExitStatus) {
    QFile page(QStringLiteral(MORVANT_SOURCE_DIR "/docs/man/morvant.1.in"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray text = page.readAll();
    const qsizetype start = text.indexOf(".SH EXIT STATUS");
    ASSERT_GE(start, 0);
    const QByteArray section = text.mid(start, text.indexOf("\n.SH ", start + 1) - start);
    for (const char* status : {".TP\n.B 0\n", ".TP\n.B 1\n", ".TP\n.B 2\n"})
        EXPECT_TRUE(section.contains(status)) << status << " missing from:\n" << section.constData();
}

}  // namespace

namespace {

TEST(StartupFaults, TheRendererDrawsWhateverPlatformTheEnvironmentNames) {
    // The renderer never needs a display: a platform named by the environment
    // (one whose display is missing would abort Qt with a core dump) or on the
    // command line is not Qt's to take.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* name;
        const char* platform;  // QT_QPA_PLATFORM, null: unset
        QStringList extraArguments;
        int status;
    };
    const Case cases[] = {
        {"xcb without an X server", "xcb", {}, 0},
        {"wayland without a compositor", "wayland", {}, 0},
        {"a platform that does not exist", "no-such-platform", {}, 0},
        {"-platform on the command line", nullptr, {"-platform", "xcb"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(name);
        if (c.platform != nullptr) env.insert("QT_QPA_PLATFORM", c.platform);
        env.insert("XDG_RUNTIME_DIR", dir.path());
        const QString out = dir.filePath("graph.png");
        QFile::remove(out);
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(MORVANT_BINARY_DIR "/morvant-render"), QStringList{"-o", out} + c.extraArguments);
        ASSERT_TRUE(tool.waitForFinished(60000));
        const QByteArray err = tool.readAllStandardError();
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit) << err.constData();
        EXPECT_EQ(tool.exitCode(), c.status) << err.constData();
        EXPECT_EQ(QFile::exists(out), c.status == 0);
    }
}

}  // namespace
