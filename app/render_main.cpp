#include <QGuiApplication>
#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Render.h"
#include "io/UntrustedText.h"

namespace {

// Qt's own messages, one line each with anything odd in them escaped. The
// offscreen platform complains when the session has no runtime directory;
// that is normal for a headless tool and would bury its own one-line messages.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains("XDG_RUNTIME_DIR")) return;
    const QByteArray text = qFormatLogMessage(type, context, message).toUtf8();
    std::fprintf(stderr, "%s\n", morvant::escapedForMessage(text.toStdString()).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(quietMessages);
    // No window, ever: the offscreen platform serves fonts and painting without
    // a display, whatever platform the environment names (one without its
    // display would abort the program). Qt sees no argument of the command
    // line, so "-platform" and its other options stay the renderer's to refuse.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    static char fallbackName[] = "morvant-render";
    char* qtArgv[] = {argc > 0 ? argv[0] : fallbackName, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    std::vector<std::string> args(argv + 1, argv + argc);
    const int status = morvant::runRender(args);
#ifdef __SANITIZE_ADDRESS__
    return status;  // the leak checker runs at a normal exit
#else
    // Every file is written and synced by now. Freeing Qt's fonts, caches and
    // application object would take a few milliseconds of a process that
    // lives some twenty; the system takes the memory back at once.
    std::cout.flush();
    std::fflush(nullptr);
    _exit(status);
#endif
}
