#include "shell/Printing.h"

#include <memory>

#include "model/AnalysisDriver.h"

namespace morvant {
namespace {

int screenDpiOrAssumed(int captured) { return captured > 0 ? captured : kAssumedScreenDpi; }

}  // namespace

void printGraph(DesktopServices& desktop) {
    DisplayState& ds = displayState;
    std::unique_ptr<PrintJob> job = desktop.startPrintJob("PRT");
    if (!job) return;

    Surface* const previousDc = ds.dc;
    ds.dc = &job->surface();
    desktop.setWaitCursor(true);
    ds.printing = 1;
    // Printer dots per inch times the magnification, then divided by the
    // screen's: this order decides the last bit of the factor.
    ds.printScaleX = job->dpiX() * ds.printMagnification / screenDpiOrAssumed(ds.screenDpiX);
    ds.printScaleY = job->dpiY() * ds.printMagnification / screenDpiOrAssumed(ds.screenDpiY);

    drawAnalysis();

    job.reset();  // ends the page and the document
    // The job's surface is gone; nothing may draw on it by mistake.
    ds.dc = previousDc;
    desktop.setWaitCursor(false);
    ds.printing = 0;
}

}  // namespace morvant
