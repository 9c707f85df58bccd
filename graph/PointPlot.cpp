#include "graph/PointPlot.h"

#include <algorithm>
#include <utility>

#include "draw/Primitives.h"
#include "graph/GraphKinds.h"

namespace morvant {
namespace {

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

void selectScaledClip(const DrawContext& dc, int l, int t, int r, int b) {
    double sx = dc.printing ? dc.printScaleX : dc.displayMagnification * dc.devicePixelRatio;
    double sy = dc.printing ? dc.printScaleY : dc.displayMagnification * dc.devicePixelRatio;
    for (const ScaledClip& c : scaledClips) {
        // Equal scales give equal products; NaN scales never match and are computed.
        if (c.l == l && c.t == t && c.r == r && c.b == b && c.sx == sx && c.sy == sy && sx != 0.0 && sy != 0.0) {
            dc.surface.selectClipRect(c.from, c.to);
            return;
        }
    }
    ScaledClip& c = scaledClips[nextScaledClip];
    nextScaledClip = (nextScaledClip + 1) % 4;
    c = {l, t, r, b, sx, sy, {saturateLogical(l * sx), saturateLogical(t * sy)},
         {saturateLogical(r * sx), saturateLogical(b * sy)}};
    dc.surface.selectClipRect(c.from, c.to);
}

}  // namespace

void plotGraphPoint(const DrawContext& dc, GraphViewports& views, const GraphKind& kind, int panel, double x, double y,
                    GraphDescriptor& d, ColourSlot colour, int slot) {
    double s = d.*kind.curveStartX;
    views.single.startX = s;
    views.upper.startX = s;
    views.lower.startX = s;
    copyPenSettings(views, d);
    // A two-panel graph selects the upper panel's clip first, whichever panel
    // the point is for: the draw lists keep that order.
    if (kind.panelCount > 1) clipToPlotArea(dc, views.upper);
    if (panel >= 0 && panel < kind.panelCount) {
        PlotViewport& v = panelViewport(views, kind, panel);
        if (&v != &views.upper) clipToPlotArea(dc, v);
        plotPoint(dc, v, x, y, colour, slot);
    }
    clipToWindow(dc);
}

void plotGraphCurve(const DrawContext& dc, GraphViewports& views, const GraphKind& kind, int panel,
                    std::span<const double> xs, std::span<const double> ys, GraphDescriptor& d, ColourSlot colour,
                    int slot) {
    if (panel < 0 || panel >= kind.panelCount) return;
    const double s = d.*kind.curveStartX;
    views.single.startX = s;
    views.upper.startX = s;
    views.lower.startX = s;
    copyPenSettings(views, d);
    PlotViewport& v = panelViewport(views, kind, panel);
    clipToPlotArea(dc, v);
    const size_t n = std::min(xs.size(), ys.size());
    const std::vector<int>& columns = worldToLogicalXs(v, xs.first(n));
    // Each y is mapped once; the kept points go on as logical points.
    auto keep = [&](size_t k, int px, int py) {
        if (xs[k] == v.startX) {
            moveToLogical(dc, v, px, py, colour, slot);
            v.prevY[slot] = ys[k];
        }
        lineToLogical(dc, v, px, py, colour, slot);
    };
    for (size_t first = 0, end = 0; first < n; first = end) {
        const int column = columns[first];
        const int firstY = worldToLogicalY(v, ys[first]);
        size_t highest = first, lowest = first;
        int highestY = firstY, lowestY = firstY, lastY = firstY;
        for (end = first + 1; end < n; ++end) {
            if (columns[end] != column) break;
            lastY = worldToLogicalY(v, ys[end]);
            if (lastY < highestY) highestY = lastY, highest = end;
            if (lastY > lowestY) lowestY = lastY, lowest = end;
        }
        keep(first, column, firstY);
        // The extremes in their order, then the last: each only once.
        const bool highFirst = highest < lowest;
        const std::pair<size_t, int> inner[] = {{highFirst ? highest : lowest, highFirst ? highestY : lowestY},
                                                {highFirst ? lowest : highest, highFirst ? lowestY : highestY},
                                                {end - 1, lastY}};
        size_t previous = first;
        for (const auto& [k, py] : inner) {
            if (k == previous) continue;
            keep(k, column, py);
            previous = k;
        }
    }
    clipToWindow(dc);
}

void plotPoint(const DrawContext& dc, PlotViewport& v, double x, double y, ColourSlot colour, int slot) {
    if (x == v.startX) {
        moveToPoint(dc, v, x, y, colour, slot);
        v.prevY[slot] = y;
    }
    lineToPoint(dc, v, x, y, colour, slot);
}

void clipToPlotArea(const DrawContext& dc, const PlotViewport& v) {
    selectScaledClip(dc, v.left, v.bottom - v.height, v.left + v.width, v.bottom);
}

void clipToWindow(const DrawContext& dc) {
    ClientSize size = dc.window != nullptr ? dc.window->clientSize() : ClientSize{};
    selectScaledClip(dc, 0, 0, size.width, size.height);
}

}  // namespace morvant
