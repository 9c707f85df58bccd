/*
 * Draws one curve onto a graph. The first curve of a pass lays the graph out. Each curve then
 * copies the descriptor's pen settings into all three viewports, sweeps the response, and labels
 * itself with its legend tag. When not printing, it also shows the print hint and the typed keys
 * on row 24.
 */
#include "plot/CurvePlot.h"

#include <cstring>
#include <string>

#include "axes/CurveLabels.h"
#include "draw/PlotViewport.h"
#include "draw/ShiftJis.h"
#include "graph/GraphKinds.h"
#include "plot/BodeCurves.h"
#include "shell/DisplayState.h"

namespace morvant {

// Converted on the first call only; later calls return the same stored string.
const std::string& printHintText() {
    static const std::string hint = toSjis(" 印刷：　Ｐ．Ａ４ 　　Ｑ．Ｂ５   　Ｒ．Ａ５-->");
    return hint;
}

// Returns the count of curves drawn, this one included, so later calls skip the layout.
int plotCurve(int graphId, ResponseFunction response, GraphDescriptor& d, int curveIndex, std::string_view title) {
    DisplayState& ds = displayState;
    const std::string& hint = printHintText();
    if (ds.curvesDrawn == 0) layoutGraph(graphId, d, title);
    for (PlotViewport* v : {&singleViewport, &upperViewport, &lowerViewport}) {
        v->lineMode = d.lineMode;
        v->penStyle = d.penStyle;
        v->penWidth = d.penWidth;
        v->dotPattern = d.dotPattern;
    }
    sweepCurve(graphId, response, d, curveIndex);
    drawTagLabel(graphId, std::string_view(d.legendTag, strnlen(d.legendTag, sizeof d.legendTag)), 3);
    // Graph ids from 99 up use the two-panel positions for the hint and its echo.
    bool twoPanel = graphId >= 99;
    int hintColumn = twoPanel ? -7 : 1;
    int echoOffset = twoPanel ? -10 : -3;
    if (ds.printing == 0) {
        drawCellLabel(hintColumn, 24, hint, 7, 1);
        std::string_view echo(ds.keyText, strnlen(ds.keyText, sizeof ds.keyText));
        drawCellLabel(static_cast<int>(hint.size()) + echoOffset, 24, echo, 2, 1);
    }
    return ++ds.curvesDrawn;
}

}  // namespace morvant
