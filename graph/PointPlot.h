#pragma once
// The door through which a computed point reaches the screen: pick the viewport
// of the graph kind's panel, clip to its plot area, continue the curve of the slot.

#include "draw/PlotViewport.h"
#include "graph/GraphDescriptor.h"
#include "graph/GraphKind.h"

namespace morvant {

// Adds (x, y) to the curve in `slot` of panel `panel` of the graph kind,
// clipped to its plot area. A panel the kind does not have draws nothing.
void plotGraphPoint(const DrawContext& dc, GraphViewports& views, const GraphKind& kind, int panel, double x, double y,
                    GraphDescriptor& d, ColourSlot colour, int slot);

// A point whose x equals startX starts a new curve; every point then extends it.
void plotPoint(const DrawContext& dc, PlotViewport& v, double x, double y, ColourSlot colour, int slot);

// Limits drawing to the plot area (device units, right and bottom edges excluded).
void clipToPlotArea(const DrawContext& dc, const PlotViewport& v);
// Lifts the limit: the whole client area, scaled as the plot-area clip is.
void clipToWindow(const DrawContext& dc);

}  // namespace morvant
