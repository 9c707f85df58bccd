/*
 * Draws one whole analysis, on the screen or on a print page, through runPass. paintAnalysis
 * builds its DrawContext with screenContext, which also sets the surface's mapping. printAnalysis
 * builds one with no mapping, the page's scales and printing set. runPass wraps the owner's
 * observer so the extras see the sweep points, then dispatches by analysis: the circuit diagram
 * and the square wave return early, and only the frequency analyses get drawPassExtras after
 * drawAnalysis. The owner's CurveState is handed through, so what one drawing leaves in it is what
 * the next one finds.
 */
#include "pass/PaintPass.h"

#include <cstring>
#include <vector>

#include "draw/PlotViewport.h"
#include "pass/AnalysisDriver.h"
#include "pass/Schematic.h"
#include "pass/SquareWavePass.h"

namespace morvant {
namespace {

void runPass(const DrawContext& dc, PassOwner& owner, const Circuit& circuit) {
    const char* key = owner.choices.keyText;
    // strnlen is bounded by the array's size, so a keyText missing its terminating zero gives at
    // most 4 bytes and is never read past its end.
    CurveContext pass{dc, owner.state, std::string_view(key, strnlen(key, sizeof owner.choices.keyText)),
                     owner.observer};
    // Parts drawn after the curves may need where the curves went (the phase
    // turn the unwrapping chose); they are recorded only then.
    std::vector<SweepPoint> drawn;
    // The observers below capture drawn and trace by reference; both outlive their use because
    // drawPassExtras reads them before runPass returns.
    PassExtrasTrace trace;
    if (owner.extras != nullptr) {
        if (owner.extras->needsSweepPoints()) {
            // A point first reaches the observer observeForExtras builds around this one, which
            // records the compared curve, then this one appends it to drawn, then the owner's own
            // observer gets it.
            pass.observer = [&drawn, next = std::move(pass.observer)](const SweepPoint& p) {
                drawn.push_back(p);
                if (next) next(p);
            };
        }
        // With no measurement, observeForExtras hands the observer back unchanged and trace stays
        // empty.
        pass.observer = observeForExtras(*owner.extras, trace, std::move(pass.observer));
    }
    // The circuit diagram plots nothing: the extras have no panel to draw on.
    if (isSchematicAnalysis(owner.choices.analysis)) {
        drawSchematic(circuit, owner.choices.highlightedPart, pass);
        return;
    }
    // The square wave's answer is drawn against time: nothing of the frequency
    // pictures' extras (readout, annotations, marks, notes) has a place on it,
    // only an oscilloscope trace.
    if (isTimeAnalysis(owner.choices.analysis)) {
        const SquareWaveInput& input = circuit.squareWave;
        drawSquareWaveAnalysis(circuit, input.frequencyHz, pass);
        if (owner.extras != nullptr && !owner.extras->scopeTrace.empty())
            drawScopeTrace(owner.extras->scopeTrace, circuit, input.frequencyHz, input.amplitudeV, pass);
        return;
    }
    // The extras come after the analysis because they read the viewports and the recorded points
    // this drawing has just left in pass.
    drawAnalysis(circuit, owner.choices.analysis, pass);
    if (owner.extras != nullptr) drawPassExtras(*owner.extras, circuit, owner.choices.analysis, pass, drawn, trace);
}

}  // namespace

void setScreenMapping(Surface& surface, int width, int height, double magnification) {
    // For example, 640 x 480 at magnification 1.5 maps onto 960 x 720 device units.
    surface.setMapping(width, height, saturateLogical(width * magnification), saturateLogical(height * magnification));
}

void paintAnalysis(Surface& surface, PassOwner& owner, const Circuit& circuit, const Palette& palette,
                   double devicePixelRatio) {
    runPass(screenContext(surface, owner.choices, palette, owner.window, devicePixelRatio), owner, circuit);
}

DrawContext screenContext(Surface& surface, const PassChoices& choices, const Palette& palette, WindowLink* window,
                          double devicePixelRatio) {
    // m x 1.0 is m exactly: the classic picture is untouched at ratio 1.
    setScreenMapping(surface, kLogicalWidth, kLogicalHeight, choices.displayMagnification * devicePixelRatio);
    return DrawContext{.surface = surface,
                       .palette = palette,
                       .window = window,
                       .displayMagnification = choices.displayMagnification,
                       .printMagnification = choices.printMagnification,
                       .devicePixelRatio = devicePixelRatio,
                       .language = choices.language,
                       .lecture = lectureScale(choices)};
}

LectureScale lectureScale(const PassChoices& choices) {
    // Without lecture mode, the default-constructed LectureScale applies.
    if (!choices.lectureMode) return {};
    return {.curveWidth = 2, .textScale = 1.6, .readoutScale = 2.0};
}

double printScale(int printerDpi, double printMagnification, int screenDpi) {
    // The multiplication comes first: 600 dpi x 1.2 / 96 = 7.5 units per logical unit.
    return printerDpi * printMagnification / (screenDpi > 0 ? screenDpi : kAssumedScreenDpi);
}

void printAnalysis(Surface& page, double scaleX, double scaleY, PassOwner& owner, const Circuit& circuit,
                   const Palette& palette) {
    const PassChoices& choices = owner.choices;
    // No mapping is set and lecture is left at its default, so lecture mode never changes a
    // printed page.
    const DrawContext dc{.surface = page,
                         .palette = palette,
                         .window = owner.window,
                         .displayMagnification = choices.displayMagnification,
                         .printMagnification = choices.printMagnification,
                         .printing = true,
                         .printScaleX = scaleX,
                         .printScaleY = scaleY,
                         .language = choices.language};
    runPass(dc, owner, circuit);
}

}  // namespace morvant
