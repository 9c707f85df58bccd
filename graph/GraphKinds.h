#pragma once
// Laying out a graph of one kind (graph/GraphKind.h): its plot areas, axis
// kinds, ranges, captions and frame, from its row and the descriptor.

#include <string_view>

#include "draw/PlotViewport.h"
#include "graph/GraphDescriptor.h"
#include "graph/GraphKind.h"

namespace morvant {

// Fills the viewports of the graph from the descriptor, then draws the frame,
// axes, title and date stamp. Resolves and then clears the one-shot x range.
void layoutGraph(const DrawContext& dc, GraphViewports& views, const GraphKind& kind, GraphDescriptor& d,
                 std::string_view title);

// The pen default into the descriptor (dot pattern 0xAAAA), then its three pen
// settings into all three viewports.
void copyPenSettings(GraphViewports& views, GraphDescriptor& d);

void setAxes(PlotViewport& v, AxisKind xKind, AxisKind yKind, int xDivisions, int yDivisions, const char* xCaption,
             const char* yCaption);
void setRanges(PlotViewport& v, double xMin, double xMax, double yMin, double yMax);

}  // namespace morvant
