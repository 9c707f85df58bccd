#include <QGuiApplication>
#include <string>
#include <vector>

#include "app/Render.h"

int main(int argc, char** argv) {
    // No window: the offscreen platform serves fonts and painting without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    return morvant::runRender(args);
}
