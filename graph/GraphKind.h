#pragma once
// The kinds of graph the program draws, one row each: which plot areas it
// has and what each shows, how they are laid out, their axis kinds, ranges and
// captions, the x value that starts a curve, and how its phase is plotted.
// Everything that differs between the kinds reads its row; a new kind of graph
// is a new row.

#include <span>
#include <string_view>

#include "draw/PlotViewport.h"
#include "graph/GraphDescriptor.h"

namespace morvant {

// What a plot area shows: gain [dB] or phase [degrees] against frequency, the
// response's imaginary part against its real part, the output voltage against
// time (the square wave's answer), or the gain's poles and zeros on the s-plane
// (pass/PoleZeroPlane.h).
enum class Quantity { Gain, Phase, Locus, Time, PoleZero };

// How a graph plots the phase of its points: unwrapped from point to point
// (the memory is kept from drawing to drawing), computed and not plotted, or
// not computed at all (the locus plots the response itself).
enum class PhaseRule { Unwrapped, Raw, None };

// One plot area of a graph kind.
struct PanelKind {
    Quantity shows;
    AxisKind xKind, yKind;
    const char* xCaptionUtf8;  // drawn in Shift-JIS
    const char* yCaptionUtf8;
    double GraphDescriptor::*xMin;  // the descriptor fields that give the world ranges
    double GraphDescriptor::*xMax;
    double GraphDescriptor::*yMin;
    double GraphDescriptor::*yMax;
};

struct GraphKind {
    std::string_view name;  // for tests and messages
    FrameLayout layout;     // TwoPanels: panels[0] upper, panels[1] lower; OnePanel: panels[0] alone
    int panelCount;         // 2 for TwoPanels, 1 for OnePanel, 0 for a picture without a plot area
    PanelKind panels[2];
    double GraphDescriptor::*curveStartX;  // a point at this x starts a new curve
    PhaseRule phaseRule;

    std::span<const PanelKind> shownPanels() const { return {panels, static_cast<std::size_t>(panelCount)}; }
};

inline constexpr PanelKind kGainPanel{Quantity::Gain,
                                      AxisKind::Logarithmic,
                                      AxisKind::Gain,
                                      "周波数［Ｈｚ］",
                                      "利得［ｄＢ］",
                                      &GraphDescriptor::freqAxisMin,
                                      &GraphDescriptor::freqAxisMax,
                                      &GraphDescriptor::gainMin,
                                      &GraphDescriptor::gainMax};
inline constexpr PanelKind kPhasePanel{Quantity::Phase,
                                       AxisKind::Logarithmic,
                                       AxisKind::Phase,
                                       "周波数［Ｈｚ］",
                                       "位相［度］",
                                       &GraphDescriptor::freqAxisMin,
                                       &GraphDescriptor::freqAxisMax,
                                       &GraphDescriptor::phaseMin,
                                       &GraphDescriptor::phaseMax};
inline constexpr PanelKind kLocusPanel{Quantity::Locus,
                                       AxisKind::Locus,
                                       AxisKind::Locus,
                                       "実軸",
                                       "虚軸",
                                       &GraphDescriptor::locusRealMin,
                                       &GraphDescriptor::locusRealMax,
                                       &GraphDescriptor::locusImagMin,
                                       &GraphDescriptor::locusImagMax};

// The square wave's answer: the output from switch-on over the first periods
// above, the steady state below, both against time [s] (linear axes with round
// steps, labelled with SI prefixes).
inline constexpr PanelKind kSwitchedOnPanel{Quantity::Time,
                                            AxisKind::Gain,
                                            AxisKind::Gain,
                                            "時間［ｓ］（入力を加えてから）",
                                            "出力［Ｖ］",
                                            &GraphDescriptor::timeMin,
                                            &GraphDescriptor::timeMax,
                                            &GraphDescriptor::outputMin,
                                            &GraphDescriptor::outputMax};
inline constexpr PanelKind kSteadyStatePanel{Quantity::Time,
                                             AxisKind::Gain,
                                             AxisKind::Gain,
                                             "時間［ｓ］（定常状態）",
                                             "出力［Ｖ］",
                                             &GraphDescriptor::timeMin,
                                             &GraphDescriptor::timeMax,
                                             &GraphDescriptor::outputMin,
                                             &GraphDescriptor::outputMax};
// The s-plane drawn as the plane of ln(-s): a point's distance from the origin
// on the frequency axis's logarithmic scale (|s| / 2 pi, so that a real pole
// sits at the corner it makes on the Bode plot), its angle from the negative
// real axis upwards. The poles of this stage span six decades (a fraction of a
// hertz to megahertz), which a linear plane cannot show together; the map is
// conformal, keeps the left half-plane between -90 and +90 degrees (the
// j-omega axis is the two lines at +-90) and turns circles about the origin into
// vertical lines: a product of the poles that feedback leaves fixed shows as
// real poles mirrored about one vertical line, a complex pair moving along it.
inline constexpr PanelKind kPoleZeroPanel{Quantity::PoleZero,
                                          AxisKind::Logarithmic,
                                          AxisKind::Phase,
                                          "｜ｓ｜／２π［Ｈｚ］",
                                          "負の実軸からの角度［度］",
                                          &GraphDescriptor::freqAxisMin,
                                          &GraphDescriptor::freqAxisMax,
                                          &GraphDescriptor::planeAngleMin,
                                          &GraphDescriptor::planeAngleMax};

inline constexpr GraphKind kGainAndPhaseGraph{"gain and phase", FrameLayout::TwoPanels, 2, {kGainPanel, kPhasePanel},
                                              &GraphDescriptor::freqMin, PhaseRule::Unwrapped};
inline constexpr GraphKind kGainGraph{"gain", FrameLayout::OnePanel, 1, {kGainPanel, {}},
                                      &GraphDescriptor::freqMin, PhaseRule::Raw};
inline constexpr GraphKind kPhaseGraph{"phase", FrameLayout::OnePanel, 1, {kPhasePanel, {}},
                                       &GraphDescriptor::freqMin, PhaseRule::Unwrapped};
inline constexpr GraphKind kLocusGraph{"vector locus", FrameLayout::OnePanel, 1, {kLocusPanel, {}},
                                       &GraphDescriptor::locusStartReal, PhaseRule::None};
inline constexpr GraphKind kSquareWaveGraph{"square wave", FrameLayout::TwoPanels, 2,
                                            {kSwitchedOnPanel, kSteadyStatePanel}, &GraphDescriptor::timeMin,
                                            PhaseRule::None};

inline constexpr GraphKind kPoleZeroGraph{"poles and zeros", FrameLayout::OnePanel, 1, {kPoleZeroPanel, {}},
                                          &GraphDescriptor::freqMin, PhaseRule::None};
// The circuit diagram (pass/Schematic.h): a picture without a plot area, so
// nothing that reads or marks a panel finds one on it.
inline constexpr GraphKind kSchematicGraph{"schematic", FrameLayout::OnePanel, 0, {{}, {}},
                                           &GraphDescriptor::freqMin, PhaseRule::None};

// Every kind, for tests that check each row.
inline constexpr const GraphKind* kGraphKinds[] = {&kGainAndPhaseGraph, &kGainGraph, &kPhaseGraph, &kLocusGraph,
                                                   &kSquareWaveGraph, &kPoleZeroGraph, &kSchematicGraph};

// The viewport of panel `panel` (0 or 1) of the kind: the single one of a
// one-panel graph, the upper and lower ones of a two-panel graph.
const PlotViewport& panelViewport(const GraphViewports& views, const GraphKind& kind, int panel);
PlotViewport& panelViewport(GraphViewports& views, const GraphKind& kind, int panel);

// The viewport of the kind's first panel: the legend, the tag and the
// readout's box hang off it.
inline const PlotViewport& firstViewport(const GraphViewports& views, const GraphKind& kind) {
    return panelViewport(views, kind, 0);
}

// The viewport of the panel that shows `quantity`; none when the kind has no such panel.
const PlotViewport* viewportShowing(const GraphViewports& views, const GraphKind& kind, Quantity quantity);

inline bool shows(const GraphKind& kind, Quantity quantity) {
    for (const PanelKind& p : kind.shownPanels())
        if (p.shows == quantity) return true;
    return false;
}

}  // namespace morvant
