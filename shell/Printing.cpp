/*
 * Prints the current analysis on one page: it scales from the face's screen resolution, draws the
 * print pass, and ends the job.
 */
#include "shell/Printing.h"

#include <memory>

namespace morvant {

void printGraph(WindowFace& face, DesktopServices& desktop) {
    const AppModel& model = face.model;
    // A null job means the print dialog was cancelled; nothing in the face changes then.
    std::unique_ptr<PrintJob> job = desktop.startPrintJob("PRT");
    if (!job) return;

    desktop.setWaitCursor(true);
    face.printing = true;
    face.printScaleX = printScale(job->dpiX(), model.choices().printMagnification, face.screenDpiX);
    face.printScaleY = printScale(job->dpiY(), model.choices().printMagnification, face.screenDpiY);
    const PassExtras extras = model.extrasForPrint();
    PassOwner owner{model.choices(), face.model.passState(), face.window, {}, &extras};
    printAnalysis(job->surface(), face.printScaleX, face.printScaleY, owner, model.circuit(), model.palette());

    // The job ends before `printing` is cleared and the cursor restored, so both cover the end of
    // the document.
    job.reset();  // ends the page and the document
    desktop.setWaitCursor(false);
    face.printing = false;
}

}  // namespace morvant
