#pragma once
// The door through which a computed point reaches the screen: pick the viewport
// of the graph kind, clip to its plot area, continue the curve of the slot.

#include "draw/PlotViewport.h"
#include "graph/GraphDescriptor.h"

namespace morvant {

// Adds (x, y) to the curve in `slot` of the viewport that the graph id (and for
// two-panel graphs the descriptor's panelSelect) chooses, clipped to its plot area.
void plotGraphPoint(const DrawContext& dc, GraphViewports& views, int graphId, double x, double y, GraphDescriptor& d,
                    ColourSlot colour, int slot);

// A point whose x equals startX starts a new curve; every point then extends it.
void plotPoint(const DrawContext& dc, PlotViewport& v, double x, double y, ColourSlot colour, int slot);

// Limits drawing to the plot area (device units, right and bottom edges excluded).
void clipToPlotArea(const DrawContext& dc, const PlotViewport& v);
// Lifts the limit: the whole client area, scaled as the plot-area clip is.
void clipToWindow(const DrawContext& dc);

}  // namespace morvant
