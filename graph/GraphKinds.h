#pragma once
// Graph kinds by graph id: which plot areas, axis kinds, ranges, captions and
// frame layout. The program draws ids 105 (gain and phase, two panels),
// 63 (gain), 70 (phase) and 46 (vector locus).

#include <string_view>

#include "draw/PlotViewport.h"
#include "graph/GraphDescriptor.h"

namespace morvant {

// Caption rows: X caption table row m across, Y caption table row m up; the
// lower panel of a two-panel graph takes row m + 1. Shift-JIS texts.
const char* xCaptionRow(int row);
const char* yCaptionRow(int row);

// Fills the viewports of the graph from the descriptor, then draws the frame,
// axes, title and date stamp. Resolves and then clears the one-shot x ranges.
void layoutGraph(const DrawContext& dc, GraphViewports& views, int graphId, GraphDescriptor& d, std::string_view title);

// Pen defaults into the descriptor (dot pattern 0xAAAA, marker size 2), then its
// six pen settings into all three viewports.
void copyPenSettings(GraphViewports& views, GraphDescriptor& d);

void setAxes(PlotViewport& v, AxisKind xKind, AxisKind yKind, int xDivisions, int yDivisions, const char* xCaption,
             const char* yCaption);
void setRanges(PlotViewport& v, double xMin, double xMax, double yMin, double yMax);

}  // namespace morvant
