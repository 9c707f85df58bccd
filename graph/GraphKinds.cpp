/*
 * Turns a graph kind's row and the descriptor into filled viewports: each shown panel gets its
 * axis kinds, translated Shift-JIS captions and ranges, and then the frame is drawn. The one-shot
 * frequency range is resolved before layout and cleared after it, so it serves one drawing.
 */
#include "graph/GraphKinds.h"

#include <cstring>
#include <string>
#include <utility>

#include "text/Catalogue.h"
#include "text/ShiftJis.h"
#include "graph/GraphFrame.h"

namespace morvant {
namespace {

// Cuts the caption to 39 bytes and always terminates it, since strncpy leaves no terminator when
// the text fills the field.
void copyCaption(char (&field)[40], const char* text) {
    std::strncpy(field, text, sizeof field - 1);
    field[sizeof field - 1] = '\0';
}

// The one-shot x range: 0.0 stands for the base value, end by end.
void resolveOneShotRange(GraphDescriptor& d) {
    // Each end resolves on its own: axis ends 0 and 1e4 with a sweep of 10 to 1e6 give 10 to 1e4.
    if (d.freqAxisMin == 0.0) d.freqAxisMin = d.freqMin;
    if (d.freqAxisMax == 0.0) d.freqAxisMax = d.freqMax;
}

void clearOneShotRange(GraphDescriptor& d) { d.freqAxisMin = d.freqAxisMax = 0.0; }

void layoutPanel(PlotViewport& v, const PanelKind& panel, const GraphDescriptor& d, Language language) {
    // The converted captions live until the end of this statement, long enough for setAxes to copy
    // them; divisions are passed as 0.
    setAxes(v, panel.xKind, panel.yKind, 0, 0, toSjis(translate(panel.xCaptionUtf8, language)).c_str(),
            toSjis(translate(panel.yCaptionUtf8, language)).c_str());
    setRanges(v, d.*panel.xMin, d.*panel.xMax, d.*panel.yMin, d.*panel.yMax);
}

}  // namespace

const PlotViewport& panelViewport(const GraphViewports& views, const GraphKind& kind, int panel) {
    if (kind.layout == FrameLayout::OnePanel) return views.single;
    return panel == 0 ? views.upper : views.lower;
}

PlotViewport& panelViewport(GraphViewports& views, const GraphKind& kind, int panel) {
    return const_cast<PlotViewport&>(panelViewport(std::as_const(views), kind, panel));
}

const PlotViewport* viewportShowing(const GraphViewports& views, const GraphKind& kind, Quantity quantity) {
    for (int i = 0; i < kind.panelCount; ++i)
        if (kind.panels[i].shows == quantity) return &panelViewport(views, kind, i);
    // A kind with no matching panel, such as the schematic with a panel count of 0, gives null.
    return nullptr;
}

void setAxes(PlotViewport& v, AxisKind xKind, AxisKind yKind, int xDivisions, int yDivisions, const char* xCaption,
             const char* yCaption) {
    v.xKind = xKind;
    v.yKind = yKind;
    v.xDivisions = xDivisions;
    v.yDivisions = yDivisions;
    copyCaption(v.xCaption, xCaption);
    copyCaption(v.yCaption, yCaption);
}

void setRanges(PlotViewport& v, double xMin, double xMax, double yMin, double yMax) {
    v.xMin = xMin;
    v.xMax = xMax;
    v.yMin = yMin;
    v.yMax = yMax;
}

void layoutGraph(const DrawContext& dc, GraphViewports& views, const GraphKind& kind, GraphDescriptor& d,
                 std::string_view title) {
    // This must come first because the gain, phase and pole-zero panels read their x range through
    // freqAxisMin and freqAxisMax.
    resolveOneShotRange(d);
    copyPenSettings(views, d);
    PlotViewport scratch;  // the frame's unused second area on a one-panel graph
    PlotViewport& first = panelViewport(views, kind, 0);
    PlotViewport& second = kind.panelCount > 1 ? panelViewport(views, kind, 1) : scratch;
    for (int i = 0; i < kind.panelCount; ++i) layoutPanel(panelViewport(views, kind, i), kind.panels[i], d, dc.language);
    drawFrameAndTitle(dc, kind.layout, first, second, title);
    clearOneShotRange(d);
}

void copyPenSettings(GraphViewports& views, GraphDescriptor& d) {
    // A zero pattern is replaced in the descriptor itself, so later calls keep 0xAAAA.
    if (d.dotPattern == 0) d.dotPattern = 0xAAAA;
    for (PlotViewport* v : {&views.single, &views.upper, &views.lower}) {
        v->penStyle = d.penStyle;
        v->penWidth = d.penWidth;
        v->dotPattern = d.dotPattern;
    }
}

}  // namespace morvant
