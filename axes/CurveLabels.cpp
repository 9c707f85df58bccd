#include "axes/CurveLabels.h"

#include <cstdio>

#include "axes/NumberFormat.h"
#include "draw/PlotViewport.h"
#include "draw/Primitives.h"
#include "shell/DisplayState.h"

namespace morvant {
namespace {

// Legend and tag label hang off the upper panel of two-panel graphs.
const PlotViewport& anchorViewport(int graphId) { return graphId >= 99 ? upperViewport : singleViewport; }

int textWidth(std::string_view text) { return 8 * static_cast<int>(text.size()); }

}  // namespace

std::string legendValueText(double value) {
    char letter = ' ';
    double m = splitPrefix(value, ' ', letter);
    const char* format = "%g%c";
    if (m >= 0.1 && m < 10.0)
        format = "%#3.2f%c";
    else if (m >= 10.0 && m < 100.0)
        format = "%#3.1f%c";
    else if (m >= 100.0 && m < 1000.0)
        format = "%3.0f%c";
    char buffer[48];
    formatInCLocale(buffer, sizeof buffer, format, m, letter);
    return buffer;
}

int drawLegendEntry(int graphId, int curveIndex, int rowOffset, std::string_view heading, std::string_view unit,
                    double value, int colour) {
    const PlotViewport& v = anchorViewport(graphId);
    int right = v.left + v.width;
    int top = v.bottom - v.height;
    if (displayState.labelsDrawn == 0) {
        drawPlainText(right + 10, top + 16 * curveIndex, heading, 0, 0);
        drawPlainText(right + 14, top + 16 * (curveIndex + 1), unit, 0, 0);
    }
    std::string text = legendValueText(value);
    int x = right + 16;
    int y = top + 16 * (curveIndex + rowOffset + 1);
    filledBox(x, y + 1, x + textWidth(text) + 20, y + 15, 7);
    drawPlainText(x, y, text, colour, 0);
    return ++displayState.labelsDrawn;
}

void drawTagLabel(int graphId, std::string_view text, int colour) {
    const PlotViewport& v = anchorViewport(graphId);
    int right = v.left + v.width;
    int top = v.bottom - v.height;
    int w = text.empty() ? 3 : textWidth(text);
    int x = right - w - 10;
    int y = top + 1;
    filledBox(x - 8, y + 1, x + w, y + 15, 7);
    drawPlainText(x - 10, y, text, colour, 0);
}

void drawCellLabel(int column, int row, std::string_view text, int textColour, int boxColour) {
    const PlotViewport& v = upperViewport;
    int x = v.left + 8 * column;
    int y = v.bottom - v.height + 16 * row - 8;
    int w = textWidth(text);
    int boxWidth = w < 96 ? w + 4 : w + 26;
    filledBox(x, y + 1, x + boxWidth, y + 15, boxColour);
    drawPlainText(x + 2, y, text, textColour, 0);
}

}  // namespace morvant
