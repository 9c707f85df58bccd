#pragma once
// The simulator's points over the drawn curves: small marks in each curve's
// colour, a few per decade so that the curve itself stays visible. The
// model's circuit gets hollow squares, the full circuit crosses; a legend
// beside the plot says so.

#include <vector>

#include "curves/CurveState.h"
#include "spice/MarkSeries.h"

namespace morvant {

// Every how many of `points` simulated points a mark is drawn: about 20 marks
// a curve at most, every point when there are few, so that the curves show
// between them.
int spiceMarkStride(size_t points);

enum class MarkShape { Square, Cross };  // the model's circuit, the full circuit

// The first point marked of a curve's series (then every `stride`-th): each
// curve's marks start a little after the one before's, and the crosses halfway
// between the squares, so that where curves or the two circuits meet, the
// marks lie side by side instead of on one another.
size_t spiceMarkStart(int stride, int curve, MarkShape shape);

// The phase to draw for a simulated phase `phaseDeg` [degrees]: moved by whole
// turns to lie within half a turn of `curvePhaseDeg`, the drawn curve's
// (unwrapped) phase near that frequency. A non-finite curve phase leaves it.
double phaseOnCurveTurn(double phaseDeg, double curvePhaseDeg);

// Draws the marks on each panel of the analysis just drawn, and their legend,
// clipped to the plot areas. `drawn` are the pass's sweep points,
// which give each curve's drawn phase. Returns the number of marks drawn,
// those clipped away included.
int drawSpiceMarks(const SpiceMarks& marks, const GraphKind& kind, CurveContext& pass,
                   const std::vector<SweepPoint>& drawn);

}  // namespace morvant
