#pragma once
// The 極・零点 analysis: the gain's two poles for each shown feedback ratio (a
// cross in the curve's colour), its zeros at the origin and at infinity (rings
// at the ends of the plane), and the root locus, the path the poles take as
// the ratio goes from 0 to 100 %, on the plane of kPoleZeroGraph
// (graph/GraphKind.h: |s| on the frequency axis's logarithmic scale against
// the angle from the negative real axis).

#include <string_view>

#include "curves/CurveState.h"
#include "model/Circuit.h"

namespace morvant {

// Steps of the ratio from 0 to 100 % along which the root locus is drawn, and
// its pen's width [logical units]: wide enough to show over the real axis.
inline constexpr int kRootLocusSteps = 200;
inline constexpr int kRootLocusWidth = 3;

// A point of the s-plane as the plane shows it: the frequency of its
// magnitude |s| / 2 pi [Hz] and its angle from the negative real axis,
// positive above it [degrees, -180 to 180].
struct PlanePoint {
    double hz = 0.0;
    double angleDeg = 0.0;
};
PlanePoint planePoint(const Complex& s);

// The half-size of a pole's cross and the radius of a zero's ring [logical units].
inline constexpr int kPoleMarkHalf = 4;
inline constexpr int kZeroMarkRadius = 4;

// The whole analysis after its frame: the root locus, the crosses, the zeros,
// the centre's line with its label, and one legend entry per shown curve
// (`heading` and `unit` in Shift-JIS, as the other analyses' legends).
void drawPoleZeroPlane(const Circuit& circuit, CurveContext& pass, std::string_view title, std::string_view heading,
                       std::string_view unit);

}  // namespace morvant
