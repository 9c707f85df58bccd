#include <QGuiApplication>
#include <string>
#include <vector>

#include "app/Render.h"

namespace {

// The offscreen platform complains when the session has no runtime directory;
// that is normal for a headless tool and would bury its own one-line messages.
void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains("XDG_RUNTIME_DIR")) return;
    fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(quietMessages);
    // No window: the offscreen platform serves fonts and painting without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    return morvant::runRender(args);
}
