/*
 * Draws one curve of a frequency-response graph for the analysis driver, then finishes it with the
 * legend tag and, on screen, the print hint. plotCurve lays the graph out only while curvesDrawn
 * is zero, copies the descriptor's pen settings onto the viewports, sweeps through sweepCurve and
 * calls drawTagAndHint. The returned, incremented count is what stops later curves of the pass
 * from laying the graph out again.
 */
#include "curves/CurvePlot.h"

#include <cstring>

#include "axes/CurveLabels.h"
#include "graph/GraphKinds.h"
#include "curves/BodeCurves.h"
#include "text/Catalogue.h"
#include "text/ShiftJis.h"

namespace morvant {

// Both encodings are built once, on the first call, so the returned reference stays valid for the
// rest of the program.
const std::string& printHintText(Language language) {
    static const std::string japanese = toSjis(" 印刷：　Ｐ．Ａ４ 　　Ｑ．Ｂ５   　Ｒ．Ａ５-->");
    static const std::string english = toSjis(translate(" 印刷：　Ｐ．Ａ４ 　　Ｑ．Ｂ５   　Ｒ．Ａ５-->", Language::English));
    return language == Language::English ? english : japanese;
}

int plotCurve(CurveContext& pass, const GraphKind& kind, const CurveResponse& response, int curveIndex,
              std::string_view title) {
    const DrawContext& dc = pass.draw;
    CurveState& st = pass.state;
    GraphDescriptor& d = st.descriptor;
    if (st.curvesDrawn == 0) layoutGraph(dc, st.viewports, kind, d, title);
    // Copied before every curve so that each sweep draws with the descriptor's current pen; all
    // three viewports are set whatever the kind's layout.
    for (PlotViewport* v : {&st.viewports.single, &st.viewports.upper, &st.viewports.lower}) {
        v->penStyle = d.penStyle;
        v->brokenCurve = d.brokenCurve;
        v->penWidth = d.penWidth;
        v->dotPattern = d.dotPattern;
    }
    sweepCurve(pass, kind, response, curveIndex);
    drawTagAndHint(pass, kind);
    return ++st.curvesDrawn;
}

void drawTagAndHint(CurveContext& pass, const GraphKind& kind) {
    const DrawContext& dc = pass.draw;
    CurveState& st = pass.state;
    GraphDescriptor& d = st.descriptor;
    const std::string& hint = printHintText(dc.language);
    // strnlen stops at the array's end, so a tag that fills legendTag without a terminating zero
    // is read at its full length and no further.
    drawTagLabel(dc, firstViewport(st.viewports, kind),
                 std::string_view(d.legendTag, strnlen(d.legendTag, sizeof d.legendTag)), ColourSlot::Magenta);
    const bool twoPanel = kind.layout == FrameLayout::TwoPanels;
    // Two-panel frames shift both labels left; the echo starts at the hint's byte length plus the
    // offset, e.g. 46 - 10 = column 36 there, against 46 - 3 = 43 for one panel.
    int hintColumn = twoPanel ? -7 : 1;
    int echoOffset = twoPanel ? -10 : -3;
    if (!dc.printing) {
        drawCellLabel(dc, st.viewports, hintColumn, 24, hint, ColourSlot::White, ColourSlot::Blue);
        drawCellLabel(dc, st.viewports, static_cast<int>(hint.size()) + echoOffset, 24, pass.keyEcho, ColourSlot::Red,
                      ColourSlot::Blue);
    }
}

}  // namespace morvant
