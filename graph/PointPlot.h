#pragma once
// The door through which a computed point reaches the screen: pick the viewport
// of the graph kind's panel, clip to its plot area, continue the curve of the slot.

#include <span>

#include "draw/PlotViewport.h"
#include "graph/GraphDescriptor.h"
#include "graph/GraphKind.h"

namespace morvant {

// Adds (x, y) to the curve in `slot` of panel `panel` of the graph kind,
// clipped to its plot area. A panel the kind does not have draws nothing.
void plotGraphPoint(const DrawContext& dc, GraphViewports& views, const GraphKind& kind, int panel, double x, double y,
                    GraphDescriptor& d, ColourSlot colour, int slot);

// The whole curve (xs[k], ys[k]) in `slot` of panel `panel`, clipped once and
// thinned: of the points that fall in one logical column only the first, the
// highest, the lowest and the last are drawn, in their order. The segments
// between them are vertical, so they cover the pixels the whole run would;
// a curve of many more points than columns costs the columns, not the points.
// For the pictures that are not the design's, whose draw lists nothing keeps.
void plotGraphCurve(const DrawContext& dc, GraphViewports& views, const GraphKind& kind, int panel,
                    std::span<const double> xs, std::span<const double> ys, GraphDescriptor& d, ColourSlot colour,
                    int slot);

// A point whose x equals startX starts a new curve; every point then extends it.
void plotPoint(const DrawContext& dc, PlotViewport& v, double x, double y, ColourSlot colour, int slot);

// Limits drawing to the plot area (device units, right and bottom edges excluded).
void clipToPlotArea(const DrawContext& dc, const PlotViewport& v);
// Lifts the limit: the whole client area, scaled as the plot-area clip is.
void clipToWindow(const DrawContext& dc);

}  // namespace morvant
