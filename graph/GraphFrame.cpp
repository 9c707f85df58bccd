/*
 * Places one or two plot areas and draws their axes, then, only when every axis set draws, the
 * title and the build date stamp. After that, each curve slot's last point is reset to the first
 * area's bottom-left corner. The stamp turns compiler-style date text into year-month-day.
 */
#include "graph/GraphFrame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "BuildDate.h"
#include "axes/AxisFrame.h"
#include "axes/NumberFormat.h"
#include "axes/ScaleErrors.h"

namespace morvant {
namespace {

struct Geometry {
    int width, height, bottom;
};

// With one panel, bottom 328 less height 304 puts the top at 24; with two panels, the upper area
// spans 24 to 180 and the lower 196 to 352.
Geometry firstGeometry(FrameLayout layout, AxisKind xKind) {
    if (layout == FrameLayout::TwoPanels) return {448, 156, 180};
    int width = (xKind == AxisKind::Locus || xKind == AxisKind::FixedDivisionsB) ? 320
                : xKind == AxisKind::FixedDivisions                         ? 400
                                                                             : 448;
    return {width, 304, 328};
}

void place(PlotViewport& v, const Geometry& g) {
    v.width = g.width;
    v.height = g.height;
    v.bottom = g.bottom;
}

}  // namespace

void setFrameGeometry(FrameLayout layout, PlotViewport& first, PlotViewport& second) {
    first.frameLayout = layout;
    second.frameLayout = layout;
    first.left = 64;
    second.left = 64;
    place(first, firstGeometry(layout, first.xKind));
    if (layout == FrameLayout::TwoPanels) place(second, {448, 156, 352});
}

void drawFrameAndTitle(const DrawContext& dc, FrameLayout layout, PlotViewport& first, PlotViewport& second,
                       std::string_view title) {
    setFrameGeometry(layout, first, second);
    int code = drawAxes(dc, first, ' ', ' ');
    if (code == kAxesDrawn && layout == FrameLayout::TwoPanels) code = drawAxes(dc, second, ' ', ' ');
    if (code != kAxesDrawn) {
        showScaleError(dc, code);
        return;
    }
    int titleLength = static_cast<int>(title.size());
    // Centres at half of 8 units per title byte: width 448 and 20 bytes give x = 64 + 224 - 80 =
    // 208, and the text sits 20 units above the area.
    drawPlainText(dc, first.left + first.width / 2 - 4 * titleLength, first.bottom - first.height - 20, title,
                  ColourSlot::Black, 0);
    // Both layouts put the stamp 8 units right of the area, at y 398 (352 + 46 or 328 + 70).
    if (layout == FrameLayout::TwoPanels)
        drawPlainText(dc, second.left + second.width + 8, second.bottom + 46, buildDateStamp(), ColourSlot::Black, 0);
    else
        drawPlainText(dc, first.left + first.width + 8, first.bottom + 70, buildDateStamp(), ColourSlot::Black, 0);
    for (int i = 0; i < kCurveSlots; ++i) {
        first.lastX[i] = first.left;
        first.lastY[i] = first.bottom;
    }
}

std::string dateStampFrom(std::string_view compilerDate) {
    static constexpr char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    std::string date(compilerDate);
    if (date.size() < 11) date.resize(11, ' ');
    int month = 0;
    for (int i = 0; i < 12; ++i) {
        if (std::strncmp(date.c_str(), kMonths + 3 * i, 3) == 0) {
            month = i + 1;
            break;
        }
    }
    // Padding to 11 characters keeps offsets 4 and 7 in range; atoi skips a one-digit day's blank,
    // and a month name that matches none leaves 00.
    int day = std::atoi(date.c_str() + 4);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s-%02d-%02d", date.c_str() + 7, month, day);
    return buffer;
}

const char* buildDateText = MORVANT_BUILD_DATE;

const char* buildDateStamp() {
    static char stamp[32];
    // Each call reformats into the same buffer, so every returned pointer shows the latest stamp.
    std::snprintf(stamp, sizeof stamp, "%s", dateStampFrom(buildDateText).c_str());
    return stamp;
}

}  // namespace morvant
