#include "curves/BodeCurves.h"

#include "graph/PointPlot.h"
#include "model/VectorState.h"
#include "curves/VectorLocus.h"

namespace morvant {

void sweepCurve(CurveContext& pass, const GraphKind& kind, const CurveResponse& response, int curveIndex) {
    CurveState& st = pass.state;
    resetPhaseUnwrap(st.unwrap);
    startSweep(st.sweep, st.descriptor);
    // Only the graphs that unwrap touch the memory; the design's sweep goes on from what it holds.
    if (kind.phaseRule == PhaseRule::Unwrapped && !isDesignSweep(st.descriptor))
        seedPhaseUnwrap(st.unwrap, response, st.sweep);
    for (int index = 0; sweepContinues(st.sweep, st.descriptor); ++index) {
        // The surface drew the previous point, perhaps through library code
        // that leaves the vector registers in their slow state.
        clearUpperVectorState();
        double frequency = st.sweep.sweepFrequency;
        Complex value = response.at(frequency);
        if (shows(kind, Quantity::Locus))
            plotLocusPoint(pass, kind, value, frequency, curveIndex);
        else
            plotBodePoint(pass, kind, value, frequency, curveIndex);
        if (pass.observer) pass.observer({&kind, index, response.beta, frequency, value, st.sweep.phaseDeg});
        nextSweepFrequency(st.sweep);
    }
}

void plotBodePoint(CurveContext& pass, const GraphKind& kind, const Complex& response, double frequency,
                   int curveIndex) {
    const DrawContext& dc = pass.draw;
    CurveState& st = pass.state;
    SweepState& s = st.sweep;
    GraphDescriptor& d = st.descriptor;
    const ColourSlot colour = curveColour(curveIndex);
    gainAndPhase(s, response);
    // Under the Raw rule the phase is computed and not used; the unwrap memory stays as it was.
    if (kind.phaseRule == PhaseRule::Unwrapped) unwrapPhase(st.unwrap, s.phaseDeg);
    for (int panel = 0; panel < kind.panelCount; ++panel) {
        switch (kind.panels[panel].shows) {
            case Quantity::Gain:
                plotGraphPoint(dc, st.viewports, kind, panel, frequency, s.gainDb, d, colour, 0);
                break;
            case Quantity::Phase:
                plotGraphPoint(dc, st.viewports, kind, panel, frequency, s.phaseDeg, d, colour, 1);
                break;
            case Quantity::Locus: break;  // plotLocusPoint's
            case Quantity::Time: break;   // not a frequency response
            case Quantity::PoleZero: break;  // not swept: pass/PoleZeroPlane
        }
    }
}

}  // namespace morvant
