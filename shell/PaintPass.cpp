/*
 * Runs one screen pass of the current analysis on a surface, with the display magnification's
 * mapping.
 */
#include "shell/PaintPass.h"

#include "draw/PlotViewport.h"
#include "model/AnalysisDriver.h"
#include "shell/DisplayState.h"

namespace morvant {

// For example, 640 x 480 at magnification 1.5 maps onto 960 x 720 device units.
void setScreenMapping(int width, int height, double magnification) {
    displayState.dc->setMapping(width, height, saturateLogical(width * magnification),
                                saturateLogical(height * magnification));
}

void paintAnalysis(Surface& surface) {
    DisplayState& ds = displayState;
    ds.dc = &surface;
    setScreenMapping(ds.logicalWidth, ds.logicalHeight, ds.displayMagnification);
    ds.screenDpiX = surface.dpiX();
    ds.screenDpiY = surface.dpiY();
    // The scales go back to 1 here, which ends what a print left in them.
    ds.printScaleX = 1.0;
    ds.printScaleY = 1.0;
    ds.printing = 0;
    drawAnalysis();
}

}  // namespace morvant
