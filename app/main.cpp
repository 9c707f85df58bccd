// The desktop program: one always-on-top window showing the selected analysis
// of the amplifier, until it is closed.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <QFile>

#include <QApplication>
#include <QIcon>

#include "scenario/UntrustedText.h"
#include "shell/DialogFit.h"
#include "shell/MainWindow.h"
#include "shell/QtTranslations.h"

namespace {

// Without a display Qt would abort with a long platform-plugin message; say
// plainly what is missing instead. A platform chosen explicitly (for example
// QT_QPA_PLATFORM=offscreen) is left to Qt.
bool haveDisplay() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// A display that is set but cannot be reached (no server, a closed session)
// makes Qt end the program with abort(), a core dump and advice to reinstall.
// While the application starts, that fatal message is replaced by one saying
// which display failed, and the program ends with status 1 as when none is
// set. Qt's warnings before it (naming the platform's error) print as usual.
void startupMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
        return;
    }
    std::fprintf(stderr, "morvant: cannot open a window on the display (DISPLAY=%s, WAYLAND_DISPLAY=%s); "
                         "morvant-render draws the graphs into files without one.\n",
                 qgetenv("DISPLAY").constData(), qgetenv("WAYLAND_DISPLAY").constData());
    std::fflush(stderr);
    std::_Exit(1);
}

constexpr const char* kUsage =
    "Usage: morvant [options]\n"
    "Opens the Morvant window: the gain and phase, gain, phase and vector locus of a FET\n"
    "amplifier with series negative feedback, for six feedback ratios. Everything is\n"
    "chosen from the window's menus and keys; morvant-render draws the same graphs into files.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Displays this help.\n"
    "  -v, --version  Displays version information.\n"
    "Qt's own options (for example -platform, -style, -geometry) are also accepted.\n";

enum class EarlyAnswer { None, Help, Version };

// --help and --version are answered before anything needs a display. The
// other arguments are Qt's own options, which QApplication takes.
EarlyAnswer earlyAnswer(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (arg == "-h" || arg == "--help" || arg == "--help-all") return EarlyAnswer::Help;
        if (arg == "-v" || arg == "--version") return EarlyAnswer::Version;
    }
    return EarlyAnswer::None;
}

// What QApplication left of the arguments: the program takes none.
bool refuseLeftoverArguments(const QStringList& arguments) {
    if (arguments.size() <= 1) return false;
    const std::string shown = morvant::escapedForMessage(QFile::encodeName(arguments.at(1)).toStdString());
    std::fprintf(stderr, "morvant: unexpected argument '%s'; try 'morvant --help'\n", shown.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    switch (earlyAnswer(argc, argv)) {
        case EarlyAnswer::Help: std::fputs(kUsage, stdout); return 0;
        case EarlyAnswer::Version: std::printf("morvant %s\n", MORVANT_VERSION); return 0;
        case EarlyAnswer::None: break;
    }
    if (!haveDisplay()) {
        std::fprintf(stderr, "morvant: no display (DISPLAY and WAYLAND_DISPLAY are unset); "
                             "morvant-render draws the graphs into files without one.\n");
        return 1;
    }
    const QtMessageHandler previousHandler = qInstallMessageHandler(startupMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);
    morvant::nameProgramSettings();  // and the application's name
    QApplication::setDesktopFileName("morvant");
    QApplication::setWindowIcon(QIcon(":/morvant/morvant.svg"));
    if (refuseLeftoverArguments(QApplication::arguments())) return 2;
    morvant::installQtJapanese(app);

    morvant::MainWindow window;
    window.showWithFirstDrawing();
    return QApplication::exec();
}
