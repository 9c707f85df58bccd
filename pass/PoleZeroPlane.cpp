#include "pass/PoleZeroPlane.h"

#include <array>
#include <cmath>
#include <string>

#include "axes/CurveLabels.h"
#include "curves/CurvePlot.h"
#include "draw/Primitives.h"
#include "graph/GraphKinds.h"
#include "graph/PointPlot.h"
#include "model/PoleZero.h"
#include "pass/MarkText.h"
#include "text/Catalogue.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

constexpr double kDegreesPerRadian = 57.295779513082321;

struct LogicalPoint {
    int x = 0, y = 0;
};

LogicalPoint onPlane(const PlotViewport& v, const Complex& s) {
    const PlanePoint p = planePoint(s);
    return {worldToLogicalX(v, p.hz), worldToLogicalY(v, p.angleDeg)};
}

bool finite(const Complex& s) { return std::isfinite(s.re) && std::isfinite(s.im); }

// A polyline drawn as few segments as it takes: points that continue a
// horizontal run in the same direction lengthen it (a real pole moves along
// the real axis, and each segment of the wide pen costs as much as a long one).
struct Run {
    LogicalPoint from, to;
    bool open = false;
};

void flush(const DrawContext& dc, Run& run) {
    if (run.open && (run.from.x != run.to.x || run.from.y != run.to.y))
        penSegment(dc, run.from.x, run.from.y, run.to.x, run.to.y, ColourSlot::Grey, kRootLocusWidth, PenStyle::Solid);
    run.open = false;
}

void extend(const DrawContext& dc, Run& run, LogicalPoint p) {
    if (!run.open) {
        run = {p, p, true};
        return;
    }
    const bool straight = p.y == run.to.y && run.to.y == run.from.y &&
                          static_cast<long long>(p.x - run.to.x) * (run.to.x - run.from.x) >= 0;
    if (straight) {
        run.to = p;
        return;
    }
    flush(dc, run);
    run = {run.to, p, true};
}

// The path of each pole as the ratio goes from 0 to 100 %. The slow (or upper)
// pole and the fast (or lower) one keep their places in polesAndZeros' order, so
// each branch is one polyline; where a real pair meets and turns complex the two
// branches meet at the centre's line and leave it upwards and downwards.
void drawRootLocus(const DrawContext& dc, const PlotViewport& v, const AmplifierConstants& k,
                   const AmplifierDerived& derived) {
    std::array<Run, 2> runs{};
    for (int step = 0; step <= kRootLocusSteps; ++step) {
        const double beta = static_cast<double>(step) / kRootLocusSteps;
        const PoleZeroSet pz = polesAndZeros(gainPolynomial(k, derived, beta));
        for (std::size_t branch = 0; branch < 2; ++branch) {
            if (!finite(pz.poles[branch]) || pz.poles[branch] == Complex(0.0, 0.0)) flush(dc, runs[branch]);
            else extend(dc, runs[branch], onPlane(v, pz.poles[branch]));
        }
    }
    for (Run& run : runs) flush(dc, run);
}

void poleCross(const DrawContext& dc, const PlotViewport& v, const Complex& pole, ColourSlot colour) {
    if (!finite(pole)) return;
    const LogicalPoint p = onPlane(v, pole);
    if (!insideX(v, p.x) || !insideY(v, p.y)) return;
    penSegment(dc, p.x - kPoleMarkHalf, p.y - kPoleMarkHalf, p.x + kPoleMarkHalf, p.y + kPoleMarkHalf, colour, 0,
               PenStyle::Solid);
    penSegment(dc, p.x - kPoleMarkHalf, p.y + kPoleMarkHalf, p.x + kPoleMarkHalf, p.y - kPoleMarkHalf, colour, 0,
               PenStyle::Solid);
}

// A ring of twelve sides around (x, y).
void zeroRing(const DrawContext& dc, int x, int y) {
    constexpr int kSides = 12;
    int px = x + kZeroMarkRadius, py = y;
    for (int i = 1; i <= kSides; ++i) {
        const double a = 6.283185307179586 * i / kSides;
        const int qx = x + static_cast<int>(std::lround(kZeroMarkRadius * std::cos(a)));
        const int qy = y - static_cast<int>(std::lround(kZeroMarkRadius * std::sin(a)));
        penSegment(dc, px, py, qx, qy, ColourSlot::Black, 0, PenStyle::Solid);
        px = qx;
        py = qy;
    }
}

// The two zeros: s = 0 lies infinitely far left on the logarithmic scale and
// s = infinity infinitely far right, so each is a ring at its end of the
// negative real axis, named below it.
void drawZeros(const DrawContext& dc, const PlotViewport& v) {
    const int y = worldToLogicalY(v, 0.0);
    if (!insideY(v, y)) return;
    const int leftX = v.left + kZeroMarkRadius + 2;
    const int rightX = v.left + v.width - kZeroMarkRadius - 2;
    zeroRing(dc, leftX, y);
    zeroRing(dc, rightX, y);
    const std::string origin(translate("零点 s=0", dc.language));
    const std::string infinity(translate("零点 s=∞", dc.language));
    const int below = y + kZeroMarkRadius + 3;
    smallText(dc, v.left + 2, below, origin, ColourSlot::Black);
    smallText(dc, v.left + v.width - 2 - kSmallCharWidth * static_cast<int>(toSjis(infinity).size()), below, infinity,
              ColourSlot::Black);
}

// The centre f0 = 1 / (2 pi sqrt(c2)), the same for every ratio: a dotted
// line, the geometric mean of every real pair and the circle of every
// complex one, named at its top.
void drawCentre(const DrawContext& dc, const PlotViewport& v, double centreHz) {
    if (!std::isfinite(centreHz) || !(centreHz > 0.0)) return;
    const int x = worldToLogicalX(v, centreHz);
    if (!insideX(v, x)) return;
    const int top = v.bottom - v.height;
    penSegment(dc, x, top, x, v.bottom, ColourSlot::Purple, 0, PenStyle::Dash);
    // At the bottom, clear of the latch warning and the legend's tag at the top.
    const std::string label = std::string(translate("中心 f0=", dc.language)) + prefixed(centreHz, "Hz");
    smallText(dc, x + 3, v.bottom - 3 - kSmallLineHeight, label, ColourSlot::Purple);
}

// The j-omega axis is the two lines at +-90 degrees: the stability limit.
void nameImaginaryAxis(const DrawContext& dc, const PlotViewport& v) {
    const std::string name(translate("jω軸（安定の境）", dc.language));
    for (const double angle : {90.0, -90.0}) {
        const int y = worldToLogicalY(v, angle);
        if (insideY(v, y - kSmallLineHeight - 2)) smallText(dc, v.left + 3, y - kSmallLineHeight - 1, name, ColourSlot::Black);
    }
}

}  // namespace

PlanePoint planePoint(const Complex& s) {
    return {std::hypot(s.re, s.im) / kTwoPi, std::atan2(s.im, -s.re) * kDegreesPerRadian};
}

void drawPoleZeroPlane(const Circuit& circuit, CurveContext& pass, std::string_view title, std::string_view heading,
                       std::string_view unit) {
    const DrawContext& dc = pass.draw;
    CurveState& st = pass.state;
    GraphDescriptor& d = st.descriptor;
    const GraphKind& kind = kPoleZeroGraph;
    layoutGraph(dc, st.viewports, kind, d, title);
    const PlotViewport& v = st.viewports.single;
    const AmplifierConstants& k = circuit.amplifier;
    const AmplifierDerived derived = deriveAmplifier(k);

    clipToPlotArea(dc, v);
    nameImaginaryAxis(dc, v);
    drawCentre(dc, v, bandPassFigures(gainPolynomial(k, derived, 0.0)).centreHz);
    drawRootLocus(dc, v, k, derived);
    for (int i = 0; i < kCurveCount; ++i) {
        const FeedbackCurve& curve = circuit.curves[static_cast<std::size_t>(i)];
        if (!curve.shown) continue;
        const PoleZeroSet pz = polesAndZeros(gainPolynomial(k, derived, curve.ratio));
        for (const Complex& pole : pz.poles) poleCross(dc, v, pole, curveColour(i));
    }
    drawZeros(dc, v);
    clipToWindow(dc);

    for (int i = 0; i < kCurveCount; ++i) {
        const FeedbackCurve& curve = circuit.curves[static_cast<std::size_t>(i)];
        if (!curve.shown) continue;
        d.curveIndex = i;
        st.feedbackRatio = curve.ratio;
        ++st.curvesDrawn;
        drawLegendEntry(dc, v, st.labelsDrawn, i, 1, heading, unit, curve.ratio * 100.0, curveColour(i));
    }
    drawTagAndHint(pass, kind);
}

}  // namespace morvant
