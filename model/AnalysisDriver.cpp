/*
 * Fills the shared graph descriptor for one of the menu's analyses and draws it as six curves, one
 * per feedback ratio, each with a legend entry. drawAnalysis sets the descriptor and derives the
 * amplifier values before any curve, sets the global feedbackRatio before each drawCurve, and ends
 * with finishAnalysis, which alerts the user and resets the display's drawn counters.
 */
#include "model/AnalysisDriver.h"

#include <cstring>
#include <string>

#include "axes/CurveLabels.h"
#include "draw/Primitives.h"
#include "draw/ShiftJis.h"
#include "model/VectorState.h"
#include "plot/CurvePlot.h"
#include "shell/DisplayState.h"

namespace morvant {
namespace {

struct DriverTexts {
    std::string titles[5];
    std::string heading;
    std::string unit;
};

const DriverTexts& driverTexts() {
    // Converted to Shift-JIS once, on first use, and shared by every later call.
    static const DriverTexts texts = {
        {
            toSjis("   ＦＥＴ負帰還増幅器の周波数特性"),
            toSjis("ＦＥＴ負帰還増幅器の利得、位相－周波数特性 "),
            toSjis("ＦＥＴ負帰還増幅器の利得－周波数特性 "),
            toSjis("ＦＥＴ負帰還増幅器の位相－周波数特性 "),
            toSjis("ＦＥＴ負帰還増幅器のベクトル軌跡 "),
        },
        toSjis("負帰還率"),
        toSjis("  ［％］"),
    };
    return texts;
}

template <size_t N>
void copyText(char (&field)[N], const std::string& text) {
    // Copies at most N - 1 bytes and always writes the terminator, so a longer text is cut to fit
    // the fixed field.
    size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// analysisIndex is 1..4 from the menu; anything else draws the gain and phase.
int clampedAnalysisIndex(int index) { return index >= 1 && index <= 4 ? index : 1; }

}  // namespace

void storeAnalysisDescriptor(GraphDescriptor& d, int analysisIndex) {
    d.pointCount = 250;
    d.freqMin = 0.1;
    d.freqMax = 1.0e7;
    d.gainMin = -10.0;
    d.gainMax = 40.0;
    d.phaseMin = -360.0;
    d.phaseMax = 0.0;
    d.locusRealMin = -80.0;
    d.locusRealMax = 0.0;
    d.locusImagMin = -40.0;
    d.locusImagMax = 40.0;
    copyText(d.title, driverTexts().titles[clampedAnalysisIndex(analysisIndex)]);
    copyText(d.legendTag, std::string("(Quelvrin)"));
    d.penWidth = 1;
}

void drawCurve(int graphId, ResponseFunction response, GraphDescriptor& d) {
    // strnlen is bounded by the field's size, so the title is read within the field even if it had
    // no terminator.
    plotCurve(graphId, response, d, d.curveIndex, std::string_view(d.title, strnlen(d.title, sizeof d.title)));
}

void finishAnalysis() {
    alertUser();
    displayState.labelsDrawn = 0;
    displayState.curvesDrawn = 0;
}

void drawAnalysis() {
    clearUpperVectorState();
    GraphDescriptor& d = graphDescriptor;
    int analysisIndex = clampedAnalysisIndex(displayState.analysisIndex);
    storeAnalysisDescriptor(d, analysisIndex);
    deriveAmplifierValues();
    // AnalysisGraphIds counts from zero, so menu index 1 picks its first entry.
    int graphId = AnalysisGraphIds[analysisIndex - 1];
    const DriverTexts& texts = driverTexts();
    for (int i = 0; i < 6; ++i) {
        // Ratios are drawn from FeedbackRatios[5] down to [0], while the curve and legend index i
        // counts up from 0.
        feedbackRatio = FeedbackRatios[5 - i];
        d.curveIndex = i;
        drawCurve(graphId, feedbackAmplifierGain, d);
        // The ratio is shown times 100, matching the percent unit in the legend text.
        drawLegendEntry(graphId, i, 1, texts.heading, texts.unit, feedbackRatio * 100.0, i);
    }
    finishAnalysis();
}

}  // namespace morvant
