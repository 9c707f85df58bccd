#pragma once
// Plot-area placement in the 640 x 480 logical space, the axes, and the title
// block: the title centred above the first plot area, the build date beside it.

#include <string>
#include <string_view>

#include "draw/PlotViewport.h"

namespace morvant {

// Two panels: 448 x 156 each (bottoms 180 and 352); one panel: 304 high, 320
// wide for x kinds 4 and 5, 400 for kind 0, else 448. Every left edge is 64.
void setFrameGeometry(FrameLayout layout, PlotViewport& first, PlotViewport& second);

// Places the areas, draws the axes (a scale fault is reported and ends the
// frame), the title and the date stamp, and resets the first viewport's curve slots.
void drawFrameAndTitle(const DrawContext& dc, FrameLayout layout, PlotViewport& first, PlotViewport& second,
                       std::string_view title);

// "yyyy-mm-dd" from a compiler-style date "Mmm dd yyyy" (a blank before days below 10).
std::string dateStampFrom(std::string_view compilerDate);
// The build date in the compiler's form, as the build tools gave it; tests may
// point it elsewhere to fix the date the pictures show.
extern const char* buildDateText;

// dateStampFrom(buildDateText) in a static buffer.
const char* buildDateStamp();

}  // namespace morvant
