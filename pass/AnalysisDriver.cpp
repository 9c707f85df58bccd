/*
 * Runs one drawing pass of an analysis. It fills the pass's graph descriptor from the circuit's
 * sweep and axis ranges and a translated Shift-JIS title. It then draws the schematic, the
 * pole-zero plane, or every shown feedback curve with its legend entry. The translated texts are
 * built once per language and shared by every later pass; finishAnalysis ends each pass except the
 * schematic's.
 */
#include "pass/AnalysisDriver.h"

#include <cstring>
#include <iterator>
#include <string>

#include "axes/CurveLabels.h"
#include "teaching/Latch.h"
#include "draw/Primitives.h"
#include "model/VectorState.h"
#include "curves/CurvePlot.h"
#include "pass/PoleZeroPlane.h"
#include "pass/Schematic.h"
#include "text/Catalogue.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

// The title array holds the classic table's rows first, then the explore table's, so index i at or
// past kClassicCount is explore row i - kClassicCount.
constexpr size_t kClassicCount = std::size(kAnalysisTable);
constexpr size_t kAnalysisCount = kClassicCount + std::size(kExploreAnalysisTable);

struct DriverTexts {
    std::string titles[kAnalysisCount];  // Shift-JIS, the classic table's then the explore table's
    std::string heading;
    std::string unit;
};

DriverTexts textsIn(Language language) {
    DriverTexts t;
    for (size_t i = 0; i < kClassicCount; ++i) t.titles[i] = toSjis(translate(kAnalysisTable[i].titleUtf8, language));
    for (size_t i = kClassicCount; i < kAnalysisCount; ++i)
        t.titles[i] = toSjis(translate(kExploreAnalysisTable[i - kClassicCount].titleUtf8, language));
    t.heading = toSjis(translate("負帰還率", language));
    t.unit = toSjis(translate("  ［％］", language));
    return t;
}

// Both languages are built together on the first call and kept for the program's life; any
// language but English gets the Japanese texts.
const DriverTexts& driverTexts(Language language) {
    static const DriverTexts japanese = textsIn(Language::Japanese);
    static const DriverTexts english = textsIn(Language::English);
    return language == Language::English ? english : japanese;
}

// Searches both tables in the titles' order; an analysis found in neither gets the first title, as
// analysisInfo gives the first row.
const std::string& titleOf(Analysis analysis, Language language) {
    const DriverTexts& texts = driverTexts(language);
    for (size_t i = 0; i < kClassicCount; ++i)
        if (kAnalysisTable[i].analysis == analysis) return texts.titles[i];
    for (size_t i = kClassicCount; i < kAnalysisCount; ++i)
        if (kExploreAnalysisTable[i - kClassicCount].analysis == analysis) return texts.titles[i];
    return texts.titles[0];
}

// Copies at most N - 1 bytes and always terminates. For example, N = 8 and a 10-byte text stores 7
// bytes and a NUL.
template <size_t N>
void copyText(char (&field)[N], const std::string& text) {
    size_t n = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

}  // namespace

void storeAnalysisDescriptor(GraphDescriptor& d, const Circuit& circuit, Analysis analysis, Language language) {
    d.pointCount = circuit.sweep.pointCount;
    d.freqMin = circuit.sweep.freqMin;
    d.freqMax = circuit.sweep.freqMax;
    const AxisRanges& a = circuit.axes;
    d.gainMin = a.gainMin;
    d.gainMax = a.gainMax;
    d.phaseMin = a.phaseMin;
    d.phaseMax = a.phaseMax;
    d.locusRealMin = a.locusRealMin;
    d.locusRealMax = a.locusRealMax;
    d.locusImagMin = a.locusImagMin;
    d.locusImagMax = a.locusImagMax;
    copyText(d.title, titleOf(analysis, language));
    copyText(d.legendTag, std::string("(Quelvrin)"));
    d.penWidth = 1;
}

void finishAnalysis(CurveContext& pass) {
    alertUser(pass.draw);
    pass.state.labelsDrawn = 0;
    pass.state.curvesDrawn = 0;
}

void drawAnalysis(const Circuit& circuit, Analysis analysis, CurveContext& pass) {
    // Returns before the descriptor is filled and without finishAnalysis, so the counters keep
    // their values.
    if (isSchematicAnalysis(analysis)) {  // no curves: the circuit they are computed for
        drawSchematic(circuit, SchematicPart::None, pass);
        return;
    }
    clearUpperVectorState();
    CurveState& st = pass.state;
    GraphDescriptor& d = st.descriptor;
    storeAnalysisDescriptor(d, circuit, analysis, pass.draw.language);
    // beta starts at 0 and is replaced by each curve's ratio before it is plotted.
    CurveResponse response{circuit.amplifier, deriveAmplifier(circuit.amplifier), 0.0};
    const GraphKind& kind = *analysisInfo(analysis).kind;
    const DriverTexts& texts = driverTexts(pass.draw.language);
    const std::string_view title(d.title, strnlen(d.title, sizeof d.title));
    // The plane is drawn once for the whole family, not once per curve.
    if (shows(kind, Quantity::PoleZero)) {
        drawPoleZeroPlane(circuit, pass, title, texts.heading, texts.unit);
        finishAnalysis(pass);
        return;
    }
    // Each shown curve sets the state's ratio, the response's beta and the descriptor's index
    // before plotCurve, which reads them. The legend shows the ratio as a percentage, so 0.05 is
    // written as 5.
    for (int i = 0; i < kCurveCount; ++i) {
        const FeedbackCurve& curve = circuit.curves[static_cast<size_t>(i)];
        if (!curve.shown) continue;
        st.feedbackRatio = curve.ratio;
        response.beta = curve.ratio;
        d.curveIndex = i;
        d.brokenCurve = latchesAtMidband(circuit, curve.ratio);
        plotCurve(pass, kind, response, i, title);
        drawLegendEntry(pass.draw, firstViewport(st.viewports, kind), st.labelsDrawn, i, 1, texts.heading, texts.unit,
                        curve.ratio * 100.0, curveColour(i));
    }
    finishAnalysis(pass);
}

}  // namespace morvant
