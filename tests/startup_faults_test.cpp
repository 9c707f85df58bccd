// The desktop program started where no window can open: no display set, or one
// set that nothing answers. Either way one plain line says so and the program
// ends with status 1: no abort, no core dump, no advice to reinstall.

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
    };
    // An X display given as a socket path that does not exist: no server can
    // be there, whatever else runs on this machine.
    const QByteArray deadSocket = (dir.path() + "/no-server:0").toLocal8Bit();
    const Case cases[] = {
        {"nothing set", nullptr, nullptr, "morvant: no display"},
        {"X display without a server", deadSocket.constData(), nullptr, "morvant: cannot open a window"},
        {"Wayland display without a compositor", nullptr, "morvant-no-compositor", "morvant: cannot open a window"},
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
        program.start(QStringLiteral(MORVANT_BINARY_DIR "/morvant"), {});
        ASSERT_TRUE(program.waitForFinished(60000));
        const QByteArray err = program.readAllStandardError();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err.constData();
        EXPECT_EQ(program.exitCode(), 1) << err.constData();
        EXPECT_TRUE(err.contains(c.expected)) << err.constData();
        EXPECT_FALSE(err.contains("Reinstalling")) << err.constData();
    }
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
