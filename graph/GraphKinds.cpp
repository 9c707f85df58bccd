#include "graph/GraphKinds.h"

#include <cstring>
#include <string>

#include "text/ShiftJis.h"
#include "graph/GraphFrame.h"

namespace morvant {
namespace {

constexpr int kCaptionRows = 20;

struct CaptionTables {
    std::string x[kCaptionRows];
    std::string y[kCaptionRows];
};

const CaptionTables& captionTables() {
    static const CaptionTables tables = [] {
        static const char* const kX[kCaptionRows] = {
            "入力", "時間 ［ｓ］", "入力電圧［Ｖ］", "実軸", "－＞Ｘ", "周波数［Ｈｚ］", "周波数［Ｈｚ］",
            "周波数［Ｈｚ］", "周波数［Ｈｚ］", "周波数［Ｈｚ］", "周波数［Ｈｚ］", "周波数［Ｈｚ］",
            "周波数［Ｈｚ］", "周波数［Ｈｚ］", "周波数［Ｈｚ］", "ＡＤ　２進ステージ", "周波数［Ｈｚ］",
            "周波数［Ｈｚ］", "周波数［Ｈｚ］", "周波数［Ｈｚ］",
        };
        static const char* const kY[kCaptionRows] = {
            "出力", "出力電圧［Ｖ］", "出力電圧［Ｖ］", "虚軸", "－＞Ｙ", "利得［ｄＢ］", "位相［度］",
            "｜Ｚ｜ ［Ω］", "位相［度］", "抵抗［Ω］", "リアクタンス［Ω］", "群遅延時間［ｓ］", "位相［度］",
            "出力振幅", "位相［度］", "Ａ－＞Ｄ　出力", "｜Ｙ｜ ［Ｓ］", "位相［度］", "｜Ｚ｜ ［Ω］",
            "位相［度］",
        };
        CaptionTables t;
        for (int i = 0; i < kCaptionRows; ++i) {
            t.x[i] = toSjis(kX[i]);
            t.y[i] = toSjis(kY[i]);
        }
        return t;
    }();
    return tables;
}

void copyCaption(char (&field)[40], const char* text) {
    std::strncpy(field, text, sizeof field - 1);
    field[sizeof field - 1] = '\0';
}

// One-shot x ranges: 0.0 stands for the base value, end by end.
void resolveOneShotRanges(GraphDescriptor& d) {
    if (d.timeAxisMin == 0.0) d.timeAxisMin = d.timeMin;
    if (d.timeAxisMax == 0.0) d.timeAxisMax = d.timeMax;
    if (d.freqAxisMin == 0.0) d.freqAxisMin = d.freqMin;
    if (d.freqAxisMax == 0.0) d.freqAxisMax = d.freqMax;
    if (d.inputAxisMin == 0.0) d.inputAxisMin = d.inputMin;
    if (d.inputAxisMax == 0.0) d.inputAxisMax = d.inputMax;
}

void clearOneShotRanges(GraphDescriptor& d) {
    d.timeAxisMin = d.timeAxisMax = 0.0;
    d.freqAxisMin = d.freqAxisMax = 0.0;
    d.inputAxisMin = d.inputAxisMax = 0.0;
}

// The single-panel graph kinds differ only in data: axis kinds, caption row,
// and which descriptor fields give the x and y ranges.
struct SinglePanelKind {
    int graphId;
    AxisKind xKind, yKind;
    int captionRow;
    double GraphDescriptor::*xMin;
    double GraphDescriptor::*xMax;
    double GraphDescriptor::*yMin;
    double GraphDescriptor::*yMax;
};

constexpr SinglePanelKind kSinglePanelKinds[] = {
    {63, AxisKind::Logarithmic, AxisKind::Gain, 5, &GraphDescriptor::freqAxisMin, &GraphDescriptor::freqAxisMax,
     &GraphDescriptor::gainMin, &GraphDescriptor::gainMax},
    {70, AxisKind::Logarithmic, AxisKind::Phase, 6, &GraphDescriptor::freqAxisMin, &GraphDescriptor::freqAxisMax,
     &GraphDescriptor::phaseMin, &GraphDescriptor::phaseMax},
    {46, AxisKind::Locus, AxisKind::Locus, 3, &GraphDescriptor::locusRealMin, &GraphDescriptor::locusRealMax,
     &GraphDescriptor::locusImagMin, &GraphDescriptor::locusImagMax},
};

const SinglePanelKind* singlePanelKind(int graphId) {
    for (const SinglePanelKind& k : kSinglePanelKinds)
        if (k.graphId == graphId) return &k;
    return nullptr;  // graph kinds this program never draws
}

void layoutSinglePanel(const DrawContext& dc, GraphViewports& views, int graphId, const GraphDescriptor& d,
                       std::string_view title) {
    const SinglePanelKind* k = singlePanelKind(graphId);
    if (k == nullptr) return;
    PlotViewport scratch;  // the frame's unused second area
    setAxes(views.single, k->xKind, k->yKind, 0, 0, xCaptionRow(k->captionRow), yCaptionRow(k->captionRow));
    setRanges(views.single, d.*k->xMin, d.*k->xMax, d.*k->yMin, d.*k->yMax);
    drawFrameAndTitle(dc, 1, views.single, scratch, title);
}

void layoutGainAndPhase(const DrawContext& dc, GraphViewports& views, const GraphDescriptor& d, std::string_view title) {
    constexpr int kRow = 5;
    setAxes(views.upper, AxisKind::Logarithmic, AxisKind::Gain, 0, 0, xCaptionRow(kRow), yCaptionRow(kRow));
    setAxes(views.lower, AxisKind::Logarithmic, AxisKind::Phase, 0, 0, xCaptionRow(kRow + 1), yCaptionRow(kRow + 1));
    setRanges(views.upper, d.freqAxisMin, d.freqAxisMax, d.gainMin, d.gainMax);
    setRanges(views.lower, d.freqAxisMin, d.freqAxisMax, d.phaseMin, d.phaseMax);
    drawFrameAndTitle(dc, 0, views.upper, views.lower, title);
}

}  // namespace

const char* xCaptionRow(int row) { return captionTables().x[row].c_str(); }
const char* yCaptionRow(int row) { return captionTables().y[row].c_str(); }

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

void layoutGraph(const DrawContext& dc, GraphViewports& views, int graphId, GraphDescriptor& d, std::string_view title) {
    resolveOneShotRanges(d);
    copyPenSettings(views, d);
    if (graphId >= 2 && graphId <= 98)
        layoutSinglePanel(dc, views, graphId, d, title);
    else if (graphId == 105)
        layoutGainAndPhase(dc, views, d, title);
    clearOneShotRanges(d);
}

void copyPenSettings(GraphViewports& views, GraphDescriptor& d) {
    if (d.markerSize == 0) d.markerSize = 2;
    if (d.dotPattern == 0) d.dotPattern = 0xAAAA;
    for (PlotViewport* v : {&views.single, &views.upper, &views.lower}) {
        v->lineMode = d.lineMode;
        v->penStyle = d.penStyle;
        v->penWidth = d.penWidth;
        v->markerKind = d.markerKind;
        v->dotPattern = d.dotPattern;
        v->markerSize = d.markerSize;
    }
}

}  // namespace morvant
