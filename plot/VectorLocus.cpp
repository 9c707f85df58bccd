/*
 * Plots each response at its real and imaginary parts, and gives the descriptor the real part of
 * the sweep's first point.
 */
#include "plot/VectorLocus.h"

#include "draw/PointPlot.h"

namespace morvant {
namespace {

Complex locusStartPoint;

}  // namespace

void plotLocusPoint(int /*graphId*/, const Complex& response, double frequency, GraphDescriptor& d,
                    int curveIndex) {
    if (frequency == d.freqMin) locusStartPoint = response;
    d.locusStartReal = real(locusStartPoint);
    plotGraphPoint(46, real(response), imag(response), d, curveIndex, 0);
}

}  // namespace morvant
