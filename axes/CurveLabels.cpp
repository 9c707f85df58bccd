/*
 * Draws small labels at positions derived from a viewport's corners, on a cell grid 8 units wide
 * and 16 high per byte. Each label first fills a box so that grid lines do not show through the
 * text. legendValueText formats a legend value through splitPrefix in the base unit.
 * drawLegendEntry relies on a labelsDrawn counter that the caller keeps across one pass and resets
 * to 0 at the start of that pass.
 */
#include "axes/CurveLabels.h"

#include <cstdio>

#include "axes/NumberFormat.h"
#include "draw/PlotViewport.h"
#include "draw/Primitives.h"

namespace morvant {
namespace {

int textWidth(std::string_view text) { return 8 * static_cast<int>(text.size()); }

}  // namespace

std::string legendValueText(double value) {
    char letter = ' ';
    // A blank input letter takes the value in the base unit. For example, 0.0473 becomes mantissa
    // 47.3 with the letter of exponent -3.
    double m = splitPrefix(value, ' ', letter);
    const char* format = "%g%c";
    // A negative mantissa fails every range test, so it always falls back to "%g". 47.3 takes
    // "%#3.1f" and prints as "47.3".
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

int drawLegendEntry(const DrawContext& dc, const PlotViewport& v, int& labelsDrawn, int curveIndex, int rowOffset,
                    std::string_view heading, std::string_view unit, double value, ColourSlot colour) {
    int right = v.left + v.width;
    int top = v.bottom - v.height;
    // The heading goes on row curveIndex and the unit on the row below it; each value goes
    // rowOffset rows further down.
    if (labelsDrawn == 0) {
        drawPlainText(dc, right + 10, top + 16 * curveIndex, heading, ColourSlot::Black, 0);
        drawPlainText(dc, right + 14, top + 16 * (curveIndex + 1), unit, ColourSlot::Black, 0);
    }
    std::string text = legendValueText(value);
    int x = right + 16;
    int y = top + 16 * (curveIndex + rowOffset + 1);
    // The box is 20 units wider than the value's text.
    filledBox(dc, x, y + 1, x + textWidth(text) + 20, y + 15, ColourSlot::White);
    drawPlainText(dc, x, y, text, colour, 0);
    // The pre-increment makes the return value the count after this entry.
    return ++labelsDrawn;
}

void drawTagLabel(const DrawContext& dc, const PlotViewport& v, std::string_view text, ColourSlot colour) {
    int right = v.left + v.width;
    int top = v.bottom - v.height;
    // An empty text still gets a 3-unit box.
    int w = text.empty() ? 3 : textWidth(text);
    // Right-aligns the text with a 10-unit margin from the plot area's right edge.
    int x = right - w - 10;
    int y = top + 1;
    filledBox(dc, x - 8, y + 1, x + w, y + 15, ColourSlot::White);
    drawPlainText(dc, x - 10, y, text, colour, 0);
}

void drawCellLabel(const DrawContext& dc, const GraphViewports& views, int column, int row, std::string_view text,
                   ColourSlot textColour, ColourSlot boxColour) {
    const PlotViewport& v = views.upper;
    int x = v.left + 8 * column;
    int y = v.bottom - v.height + 16 * row - 8;
    int w = textWidth(text);
    // Texts under 96 units (12 bytes) get 4 units of padding; longer ones get 26.
    int boxWidth = w < 96 ? w + 4 : w + 26;
    filledBox(dc, x, y + 1, x + boxWidth, y + 15, boxColour);
    // The print keys' hint and the typed key speak to whoever sits at the
    // keyboard: 講義モード leaves them their size (larger, the hint would run
    // under the key's box beside it).
    DrawContext keyboardSized = dc;
    // A copy is changed, so the caller's context keeps its own text scale.
    keyboardSized.lecture.textScale = 1.0;
    drawPlainText(keyboardSized, x + 2, y, text, textColour, 0);
}

}  // namespace morvant
