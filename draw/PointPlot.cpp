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
// A pass selects the same two or three clips around every curve point: the
// last few are kept with their device corners.
struct ScaledClip {
    int l = 0, t = 0, r = 0, b = 0;
    double sx = 0.0, sy = 0.0;  // 0: an empty entry (no scale is 0 when it is used)
    Point from, to;
};
ScaledClip scaledClips[4];
unsigned nextScaledClip = 0;

void selectScaledClip(int l, int t, int r, int b) {
    const DisplayState& ds = displayState;
    double sx = ds.printing == 1 ? ds.printScaleX : ds.displayMagnification;
    double sy = ds.printing == 1 ? ds.printScaleY : ds.displayMagnification;
    for (const ScaledClip& c : scaledClips) {
        // Equal scales give equal products; NaN scales never match and are computed.
        if (c.l == l && c.t == t && c.r == r && c.b == b && c.sx == sx && c.sy == sy && sx != 0.0 && sy != 0.0) {
            ds.dc->selectClipRect(c.from, c.to);
            return;
        }
    }
    ScaledClip& c = scaledClips[nextScaledClip];
    nextScaledClip = (nextScaledClip + 1) % 4;
    c = {l, t, r, b, sx, sy, {saturateLogical(l * sx), saturateLogical(t * sy)},
         {saturateLogical(r * sx), saturateLogical(b * sy)}};
    ds.dc->selectClipRect(c.from, c.to);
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
