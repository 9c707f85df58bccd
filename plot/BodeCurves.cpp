#include "plot/BodeCurves.h"

#include "draw/PointPlot.h"
#include "model/VectorState.h"
#include "plot/Response.h"
#include "plot/VectorLocus.h"

namespace morvant {

SweepPointObserver sweepPointObserver = nullptr;

void sweepCurve(int graphId, ResponseFunction response, GraphDescriptor& d, int curveIndex) {
    resetPhaseUnwrap();
    startSweep(d);
    for (int index = 0; sweepContinues(d); ++index) {
        // The surface drew the previous point, perhaps through library code
        // that leaves the vector registers in their slow state.
        clearUpperVectorState();
        evaluateResponse(response);
        double frequency = sweepState.sweepFrequency;
        if (graphId == 46)
            plotLocusPoint(graphId, lastResponse, frequency, d, curveIndex);
        else
            plotBodePoint(graphId, lastResponse, d, frequency, curveIndex);
        if (sweepPointObserver != nullptr)
            sweepPointObserver({graphId, index, frequency, lastResponse, sweepState.phaseDeg});
        nextSweepFrequency();
    }
}

void plotBodePoint(int graphId, const Complex& response, GraphDescriptor& d, double frequency, int curveIndex) {
    SweepState& s = sweepState;
    gainAndPhase(response);
    switch (graphId) {
        case 105:
            unwrapPhase(s.phaseDeg);
            d.panelSelect = 1;
            plotGraphPoint(graphId, frequency, s.gainDb, d, curveIndex, 0);
            d.panelSelect = 2;
            plotGraphPoint(graphId, frequency, s.phaseDeg, d, curveIndex, 1);
            break;
        case 63:
            // The phase is computed and not used; the unwrap memory stays as it was.
            plotGraphPoint(graphId, frequency, s.gainDb, d, curveIndex, 0);
            break;
        case 70:
            unwrapPhase(s.phaseDeg);
            plotGraphPoint(graphId, frequency, s.phaseDeg, d, curveIndex, 1);
            break;
        default:
            break;
    }
}

}  // namespace morvant
