// The desktop program: one always-on-top window showing the selected analysis
// of the amplifier, until it is closed.
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QIcon>

#include "shell/MainWindow.h"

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

}  // namespace

int main(int argc, char** argv) {
    if (!haveDisplay()) {
        std::fprintf(stderr, "morvant: no display (DISPLAY and WAYLAND_DISPLAY are unset); "
                             "morvant-render draws the graphs into files without one.\n");
        return 1;
    }
    const QtMessageHandler previousHandler = qInstallMessageHandler(startupMessages);
    QApplication app(argc, argv);
    qInstallMessageHandler(previousHandler);
    QApplication::setApplicationName("morvant");
    QApplication::setDesktopFileName("morvant");
    QApplication::setWindowIcon(QIcon(":/morvant/morvant.svg"));

    morvant::MainWindow window;
    window.showWithFirstDrawing();
    return QApplication::exec();
}
