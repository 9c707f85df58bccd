#include "app/RenderProgram.h"

#include "draw/DiscardingSurface.h"
#include "scenario/ChangedValues.h"

namespace morvant {

// Scales the 640 x 480 layout, saturating rather than overflowing: a magnification of 1.5 gives
// 960 x 720.
ClientSize pictureSize(double magnification) {
    return {saturateLogical(640 * magnification), saturateLogical(480 * magnification)};
}

const Palette& paletteOf(const RenderOptions& options) {
    return options.palette == RenderPalette::Accessible ? accessiblePalette() : classicPalette();
}

StartUp::StartUp(const RenderOptions& options)
    : window(pictureSize(options.magnification), nullptr), palette(paletteOf(options)) {
    choices.displayMagnification = options.magnification;
    choices.printMagnification = options.printMagnification;
    choices.language = options.language;
    DiscardingSurface scratch;  // only the state it leaves matters
    PassExtras startExtras;     // the explorations come after the first drawing
    startExtras.changedValuesNote = changedValuesNote(options.circuit, options.language);
    PassOwner owner{choices, state, &window, {}, &startExtras};
    // Drawn at device ratio 1.0: only the choices and state it leaves in this StartUp are kept.
    paintAnalysis(scratch, owner, options.circuit, palette, 1.0);
}

Program::Program(const RenderOptions& options, const StartUp& startUp)
    : choices(startUp.choices), state(startUp.state), window(startUp.window), palette(startUp.palette) {
    circuit = options.circuit;
    extras.changedValuesNote = changedValuesNote(circuit, options.language);
    choices.analysis = options.analysis;
    choices.lectureMode = options.lecture;
    extras.bandwidthAnnotations = options.annotate;
    extras.asymptotes = options.asymptotes;
    extras.readoutHz = options.readoutHz;
    // This points into this Program's own `drawn`, which is why copying is deleted: a copy would
    // go on writing into the original's curves.
    extras.readoutDrawn = &drawn;
    // The user turns explorations on after the window's first drawing.
    extras.spiceMarks = options.spiceMarks;
    // These were filled earlier by loadMeasuredOption or compareScopeTraceOption; empty marks draw
    // nothing.
    extras.measured = options.extras.measured;
    extras.scopeTrace = options.extras.scopeTrace;
}

void Program::paint(Surface& surface, SweepPointObserver observer, double devicePixelRatio) {
    PassOwner owner{choices, state, &window, withDrawnCurves(std::move(observer)), &extras};
    paintAnalysis(surface, owner, circuit, palette, devicePixelRatio);
}

// Cleared on every paint, so the readout sees only the curves of the latest pass. With no readout
// (readoutHz of 0 or less) the caller's observer is returned untouched. Otherwise each point is
// recorded first and then passed on to the caller's observer, if there is one.
SweepPointObserver Program::withDrawnCurves(SweepPointObserver observer) {
    drawn.clear();
    if (extras.readoutHz <= 0.0) return observer;
    SweepPointObserver collect = collectDrawnCurves(circuit, drawn);
    if (!observer) return collect;
    return [collect, observer](const SweepPoint& p) {
        collect(p);
        observer(p);
    };
}

}  // namespace morvant
