#pragma once
// One curve of a frequency-response graph: sweep the frequencies, evaluate the
// response at each, and hand the point to the graph kind's point plotter.

#include "graph/GraphDescriptor.h"
#include "model/Amplifier.h"

namespace morvant {

// A computed point as the drawing saw it, for readers of the sweep (the table
// output of the renderer). `plottedPhase` is the phase as the Bode graphs plot it.
struct SweepPoint {
    int graphId;
    int index;          // from 0 within the curve
    double frequency;   // Hz
    Complex response;
    double plottedPhase;  // degrees; unwrapped on graphs 105 and 70, raw on 63, unset on 46
};
using SweepPointObserver = void (*)(const SweepPoint&);
// Called after every plotted point when set; null by default.
extern SweepPointObserver sweepPointObserver;

void sweepCurve(int graphId, ResponseFunction response, GraphDescriptor& d, int curveIndex);

// Gain and phase against frequency: graph 105 both (gain above, phase below),
// 63 gain, 70 phase.
void plotBodePoint(int graphId, const Complex& response, GraphDescriptor& d, double frequency, int curveIndex);

}  // namespace morvant
