#include "draw/PointPlot.h"

#include "draw/Primitives.h"
#include "shell/DisplayState.h"

namespace morvant {
namespace {

double firstPointValue(int graphId, const GraphDescriptor& d) {
    if (graphId >= 2 && graphId <= 12) return d.inputMin;
    if (graphId >= 18 && graphId <= 43) return d.timeMin;
    if (graphId >= 44 && graphId <= 60) return d.locusStartReal;
    if (graphId >= 61 && graphId <= 143) return d.freqMin;
    return 0.0;
}

bool isTwoPanel(int graphId) { return (graphId >= 99 && graphId <= 129) || (graphId >= 132 && graphId <= 141); }

// Device rectangle of logical (l, t)-(r, b): the screen uses the display
// magnification, a print job its scale factors.
void selectScaledClip(int l, int t, int r, int b) {
    const DisplayState& ds = displayState;
    double sx = ds.printing == 1 ? ds.printScaleX : ds.displayMagnification;
    double sy = ds.printing == 1 ? ds.printScaleY : ds.displayMagnification;
    ds.dc->selectClipRect({saturateLogical(l * sx), saturateLogical(t * sy)},
                          {saturateLogical(r * sx), saturateLogical(b * sy)});
}

}  // namespace

void plotGraphPoint(int graphId, double x, double y, GraphDescriptor& d, int colour, int slot) {
    double s = firstPointValue(graphId, d);
    singleViewport.startX = s;
    upperViewport.startX = s;
    lowerViewport.startX = s;
    copyPenSettings(d);
    if (isTwoPanel(graphId)) {
        clipToPlotArea(upperViewport);
        if (d.panelSelect == 1 || d.panelSelect == 3) {
            plotPoint(upperViewport, x, y, colour, slot);
        } else if (d.panelSelect == 2) {
            clipToPlotArea(lowerViewport);
            plotPoint(lowerViewport, x, y, colour, slot);
        }
    } else if (graphId >= 2 && graphId <= 98) {
        clipToPlotArea(singleViewport);
        plotPoint(singleViewport, x, y, colour, slot);
    }
    clipToWindow();
}

void plotPoint(PlotViewport& v, double x, double y, int colour, int slot) {
    if (x == v.startX) {
        moveToPoint(v, x, y, colour, slot);
        v.prevY[slot] = y;
    }
    lineToPoint(v, x, y, colour, slot);
}

void clipToPlotArea(const PlotViewport& v) {
    selectScaledClip(v.left, v.bottom - v.height, v.left + v.width, v.bottom);
}

void clipToWindow() {
    ClientSize size = displayState.mainWindow != nullptr ? displayState.mainWindow->clientSize() : ClientSize{};
    selectScaledClip(0, 0, size.width, size.height);
}

}  // namespace morvant
