/*
 * Plots one response as a complex-plane point and keeps the curve's start, found by exact equality
 * with freqMin, so the descriptor can restart the polyline.
 */
#include "curves/VectorLocus.h"

#include "graph/PointPlot.h"

namespace morvant {

void plotLocusPoint(CurveContext& pass, const GraphKind& kind, const Complex& response, double frequency,
                    int curveIndex) {
    CurveState& st = pass.state;
    GraphDescriptor& d = st.descriptor;
    if (frequency == d.freqMin) st.locusStart = response;
    d.locusStartReal = real(st.locusStart);
    plotGraphPoint(pass.draw, st.viewports, kind, 0, real(response), imag(response), d, curveColour(curveIndex), 0);
}

}  // namespace morvant
