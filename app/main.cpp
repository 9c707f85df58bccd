// The desktop program: one always-on-top window showing the selected analysis
// of the amplifier, until it is closed.
#include <cstdio>

#include <QApplication>
#include <QIcon>

#include "shell/DisplayState.h"
#include "shell/MainWindow.h"

namespace {

// Without a display Qt would abort with a long platform-plugin message; say
// plainly what is missing instead. A platform chosen explicitly (for example
// QT_QPA_PLATFORM=offscreen) is left to Qt.
bool haveDisplay() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    if (!haveDisplay()) {
        std::fprintf(stderr, "morvant: no display (DISPLAY and WAYLAND_DISPLAY are unset); "
                             "morvant-render draws the graphs into files without one.\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("morvant");
    QApplication::setDesktopFileName("morvant");
    QApplication::setWindowIcon(QIcon(":/morvant/morvant.svg"));

    morvant::initColourSlots();
    morvant::MainWindow window;
    window.showWithFirstDrawing();
    return QApplication::exec();
}
