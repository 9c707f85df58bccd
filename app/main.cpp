// The desktop program: one always-on-top window showing the selected analysis
// of the amplifier, until it is closed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <string>
#include <string_view>

#include <QFile>

#include <QApplication>
#include <QIcon>

#include "io/UntrustedText.h"
#include "shell/DialogFit.h"
#include "shell/MainWindow.h"
#include "shell/WindowLanguage.h"
#include "shell/WindowTrace.h"

namespace {

// Without a display Qt would abort with a long platform-plugin message; say
// plainly what is missing instead. A platform chosen explicitly (for example
// QT_QPA_PLATFORM=offscreen) is left to Qt.
bool haveDisplay() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// What Qt says while the application starts, held back: a display that is set
// but cannot be reached (no server, a closed session) makes Qt print its
// warnings and then end the program with abort(), a core dump and advice to
// reinstall. Then only one line, saying which display failed, is printed and
// the program ends with status 1 as when none is set; once the application
// has started, the held lines are printed as they came.
QStringList heldStartupLines;

void startupMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        heldStartupLines.append(qFormatLogMessage(type, context, message));
        return;
    }
    // Under the window trace, what Qt said is kept: a test that failed here
    // needs the reason, not only the display's name.
    if (morvant::windowTraceEnabled()) {
        heldStartupLines.append(qFormatLogMessage(type, context, message));
        for (const QString& line : heldStartupLines) std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    }
    std::fprintf(stderr, "morvant: cannot open a window on the display (DISPLAY=%s, WAYLAND_DISPLAY=%s); "
                         "morvant-render draws the graphs into files without one.\n",
                 qgetenv("DISPLAY").constData(), qgetenv("WAYLAND_DISPLAY").constData());
    std::fflush(stderr);
    std::_Exit(1);
}

void printHeldStartupLines() {
    for (const QString& line : heldStartupLines) std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    heldStartupLines.clear();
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

void refuseArgument(std::string_view arg) {
    const std::string shown = morvant::escapedForMessage(std::string(arg));
    std::fprintf(stderr, "morvant: unexpected argument '%s'; try 'morvant --help'\n", shown.c_str());
}

// What QApplication left of the arguments: the program takes none.
bool refuseLeftoverArguments(const QStringList& arguments) {
    if (arguments.size() <= 1) return false;
    refuseArgument(QFile::encodeName(arguments.at(1)).toStdString());
    return true;
}

// Qt's own options (QGuiApplication, QApplication and the X11 platform's), with
// one or two dashes; the number says how many values follow.
constexpr std::pair<std::string_view, int> kQtOptions[] = {
    {"platform", 1},   {"platformpluginpath", 1}, {"platformtheme", 1}, {"plugin", 1},
    {"qmljsdebugger", 1}, {"qwindowgeometry", 1}, {"qwindowicon", 1},   {"qwindowtitle", 1},
    {"reverse", 0},    {"session", 1},            {"style", 1},         {"stylesheet", 1},
    {"widgetcount", 0}, {"display", 1},           {"geometry", 1},      {"title", 1},
    {"icon", 1},       {"name", 1},               {"visual", 1},        {"ncols", 1},
    {"cmap", 0},       {"nograb", 0},             {"dograb", 0},        {"sync", 0},
    {"testability", 0},
};

// Without a display Qt never looks at the arguments; a wrong one is still the
// first thing to say (status 2), before that there is no display.
bool refuseUnknownArgumentsEarly(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view name = arg;
        if (name.starts_with("--")) name.remove_prefix(2);
        else if (name.starts_with("-")) name.remove_prefix(1);
        else name = {};
        if (const std::size_t equals = name.find('='); equals != std::string_view::npos) name = name.substr(0, equals);
        const auto* known = std::find_if(std::begin(kQtOptions), std::end(kQtOptions),
                                         [name](const auto& option) { return option.first == name; });
        if (name.empty() || known == std::end(kQtOptions)) {
            refuseArgument(arg);
            return true;
        }
        if (arg.find('=') == std::string_view::npos) i += known->second;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    switch (earlyAnswer(argc, argv)) {
        case EarlyAnswer::Help: std::fputs(kUsage, stdout); return 0;
        case EarlyAnswer::Version: std::printf("morvant %s\n", MORVANT_VERSION); return 0;
        case EarlyAnswer::None: break;
    }
    if (!haveDisplay()) {
        if (refuseUnknownArgumentsEarly(argc, argv)) return 2;
        std::fprintf(stderr, "morvant: no display (DISPLAY and WAYLAND_DISPLAY are unset); "
                             "morvant-render draws the graphs into files without one.\n");
        return 1;
    }
    const QtMessageHandler previousHandler = qInstallMessageHandler(startupMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);
    printHeldStartupLines();
    morvant::nameProgramSettings();  // and the application's name
    QApplication::setDesktopFileName("morvant");
    QApplication::setWindowIcon(QIcon(":/morvant/morvant.svg"));
    if (refuseLeftoverArguments(QApplication::arguments())) return 2;

    morvant::MainWindow window;
    window.startInLanguage(morvant::startupLanguage());
    window.showWithFirstDrawing();
    return QApplication::exec();
}
