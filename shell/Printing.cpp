#include "shell/Printing.h"

#include <memory>

#include "shell/WindowState.h"

namespace morvant {

void printGraph(DesktopServices& desktop) {
    WindowState& ws = mainWindowState;
    std::unique_ptr<PrintJob> job = desktop.startPrintJob("PRT");
    if (!job) return;

    desktop.setWaitCursor(true);
    ws.printing = true;
    ws.printScaleX = printScale(job->dpiX(), ws.choices.printMagnification, ws.screenDpiX);
    ws.printScaleY = printScale(job->dpiY(), ws.choices.printMagnification, ws.screenDpiY);
    PassOwner owner{ws.choices, ws.pass, ws.window, {}, &ws.extras};
    printAnalysis(job->surface(), ws.printScaleX, ws.printScaleY, owner, ws.circuit);

    job.reset();  // ends the page and the document
    desktop.setWaitCursor(false);
    ws.printing = false;
}

}  // namespace morvant
