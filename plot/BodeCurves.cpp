#include "plot/BodeCurves.h"

#include "graph/PointPlot.h"
#include "model/VectorState.h"
#include "plot/VectorLocus.h"

namespace morvant {

void sweepCurve(PassContext& pass, int graphId, const CurveResponse& response, int curveIndex) {
    PassState& st = pass.state;
    resetPhaseUnwrap(st.unwrap);
    startSweep(st.sweep, st.descriptor);
    // Only the graphs that unwrap touch the memory; the design's sweep goes on from what it holds.
    if ((graphId == 105 || graphId == 70) && !isDesignSweep(st.descriptor))
        seedPhaseUnwrap(st.unwrap, response, st.sweep);
    for (int index = 0; sweepContinues(st.sweep, st.descriptor); ++index) {
        // The surface drew the previous point, perhaps through library code
        // that leaves the vector registers in their slow state.
        clearUpperVectorState();
        double frequency = st.sweep.sweepFrequency;
        Complex value = response.at(frequency);
        if (graphId == 46)
            plotLocusPoint(pass, value, frequency, curveIndex);
        else
            plotBodePoint(pass, graphId, value, frequency, curveIndex);
        if (pass.observer) pass.observer({graphId, index, response.beta, frequency, value, st.sweep.phaseDeg});
        nextSweepFrequency(st.sweep);
    }
}

void plotBodePoint(PassContext& pass, int graphId, const Complex& response, double frequency, int curveIndex) {
    const DrawContext& dc = pass.draw;
    PassState& st = pass.state;
    SweepState& s = st.sweep;
    GraphDescriptor& d = st.descriptor;
    const ColourSlot colour = curveColour(curveIndex);
    gainAndPhase(s, response);
    switch (graphId) {
        case 105:
            unwrapPhase(st.unwrap, s.phaseDeg);
            d.panelSelect = 1;
            plotGraphPoint(dc, st.viewports, graphId, frequency, s.gainDb, d, colour, 0);
            d.panelSelect = 2;
            plotGraphPoint(dc, st.viewports, graphId, frequency, s.phaseDeg, d, colour, 1);
            break;
        case 63:
            // The phase is computed and not used; the unwrap memory stays as it was.
            plotGraphPoint(dc, st.viewports, graphId, frequency, s.gainDb, d, colour, 0);
            break;
        case 70:
            unwrapPhase(st.unwrap, s.phaseDeg);
            plotGraphPoint(dc, st.viewports, graphId, frequency, s.phaseDeg, d, colour, 1);
            break;
        default:
            break;
    }
}

}  // namespace morvant
