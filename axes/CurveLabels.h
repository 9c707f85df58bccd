#pragma once
// Small labels over the graph: the feedback-ratio legend, the tag label at the
// top right of the plot area, and cell labels on a fixed character grid.

#include <string>
#include <string_view>

#include "draw/PlotViewport.h"

namespace morvant {

// The legend text of a value: its prefix mantissa with two decimals below 10,
// one below 100, none below 1000, "%g" otherwise; then the prefix letter.
std::string legendValueText(double value);

// One legend entry to the right of the plot area `anchor` (the graph's first
// panel); the first entry of a pass also
// draws the heading and the unit line (labelsDrawn 0: the first of its pass).
// Counts the entry in labelsDrawn and returns its new value.
int drawLegendEntry(const DrawContext& dc, const PlotViewport& anchor, int& labelsDrawn, int curveIndex, int rowOffset,
                    std::string_view heading, std::string_view unit, double value, ColourSlot colour);

// A short text right-aligned at the top right inside the plot area `anchor`, on a white box.
void drawTagLabel(const DrawContext& dc, const PlotViewport& anchor, std::string_view text, ColourSlot colour);

// A text on a bar at (column, row) of the 8 x 16 grid anchored at the upper
// viewport's top-left corner.
void drawCellLabel(const DrawContext& dc, const GraphViewports& views, int column, int row, std::string_view text,
                   ColourSlot textColour, ColourSlot boxColour);

}  // namespace morvant
