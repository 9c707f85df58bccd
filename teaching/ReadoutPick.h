#pragma once
// Picking the readout: which frequency a point over a plot against frequency
// stands for, or which drawn sample of the locus lies nearest it, and the
// readout there with every phase on the turn of its drawn curve. Plain
// logical units and world ranges, no drawing: the window's mouse, the
// renderer and the tests ask the same question of the same numbers.

#include <array>
#include <vector>

#include "teaching/Readout.h"
#include "model/Circuit.h"

namespace morvant {

// The points a pass drew, per curve index (colour slot): the phases as plotted
// on the graphs that plot phase (none on the gain graph and the locus) and the
// locus points.
struct DrawnCurves {
    std::array<std::vector<DrawnPhasePoint>, kCurveCount> phases;
    std::array<std::vector<LocusSample>, kCurveCount> locus;
    void clear() { *this = DrawnCurves{}; }
};

// readoutAt with each shown curve's phase moved to the turn of its drawn curve
// near `hz`; where the graph drew no phase for it (the gain graph, the locus),
// to the turn the phase graphs draw it on (followedPhaseDeg,
// model/PhaseBranch.h), so every box and table states one turn for a curve.
Readout readoutOnDrawnTurns(const Circuit& circuit, double hz, const DrawnCurves& drawn);

// A plot area as the picking sees it: where it lies [logical units, y growing
// downwards] and the world ranges of its axes.
struct PickArea {
    int left = 0, bottom = 0, width = 0, height = 0;
    double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0;
    // Whether the logical point lies over the area, its edges included; an
    // empty area holds nothing.
    bool contains(double x, double y) const;
};

// What a point over a graph reads. Not found outside the plot areas or where
// nothing was drawn.
struct PointReadout {
    bool found = false;
    Readout readout;
    int locusCurve = -1;  // the picked curve on the locus; -1 on the frequency plots
};

// Over an area with a logarithmic frequency axis across: every curve at the
// frequency under `x` (phases on the drawn turns). Not found for a point
// outside the area or an axis whose range is not positive and rising.
PointReadout readoutOverFrequencyAxis(const Circuit& circuit, const PickArea& area, double x, double y,
                                      const DrawnCurves& drawn);

// Over the locus: the drawn sample nearest the point (in logical units, as the
// eye sees it) and every curve at that sample's frequency.
PointReadout readoutOverLocus(const Circuit& circuit, const PickArea& area, double x, double y,
                              const DrawnCurves& drawn);

}  // namespace morvant
