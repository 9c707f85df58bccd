#include "pass/Schematic.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "axes/NumberFormat.h"
#include "draw/Primitives.h"
#include "model/VectorState.h"
#include "pass/AnalysisDriver.h"
#include "teaching/Explanation.h"
#include "text/Catalogue.h"
#include "text/ShiftJis.h"
#include "text/SiNumber.h"

namespace morvant {
namespace {

// The rows the circuit is drawn on [logical y].
constexpr int kSupplyY = 64;
constexpr int kDrainY = 136;
constexpr int kGateY = 232;
constexpr int kGroundY = 372;
// The feedback path runs under the ground rail, high enough that its ratios
// end by 446: the window's caption and menu bar hide the picture's bottom 34
// units (its outer size is the picture's).
constexpr int kFeedbackY = 412;

// The columns [logical x].
constexpr int kInputX = 28;
constexpr int kSeriesSourceX = 92;
constexpr int kGateSourceX = 148;
constexpr int kGateDrainX = 176;
constexpr int kChannelX = 214;
constexpr int kLeadX = 240;
constexpr int kDrainColumnX = 326;
constexpr int kDrainSourceX = 410;
constexpr int kCouplingX = 446;
constexpr int kNextGateX = 496;
constexpr int kNextInputX = 576;
constexpr int kOutputX = 620;

constexpr int kSourceRadius = 12;
constexpr int kTerminalRadius = 4;
constexpr int kPlateHalf = 12;      // a capacitor plate's half length
constexpr int kPlateGap = 8;        // between the plates
constexpr int kResistorHalf = 5;    // a resistor body's half width
constexpr int kResistorLength = 36;

// The labels are a little smaller than the title so that two lines sit beside
// a symbol; a cell is kLabelCell wide, kLabelLineHeight apart.
constexpr double kLabelFactor = 0.875;
constexpr int kLabelCell = 7;  // truncated 8 x kLabelFactor
constexpr int kLabelLineHeight = 16;
constexpr int kPictureWidth = 640;
constexpr int kEdgeMargin = 4;

constexpr ColourSlot kInk = ColourSlot::Black;
constexpr ColourSlot kHighlightInk = ColourSlot::Red;
constexpr int kWireWidth = 1;
constexpr int kHighlightWidth = 2;

enum class Align { Left, Right, Centre };

// Where a part's two label lines go: the name's anchor, the value `valueDown`
// below it; where it answers a click (a second box where the part is in two
// places, as the feedback's source and network are).
struct PartPlace {
    SchematicPart part;
    SchematicBox hit;
    int labelX, labelY;
    Align align;
    std::string_view fieldKey;
    int valueDown = kLabelLineHeight;
    SchematicBox alsoHit = {};
};

constexpr PartPlace kPlaces[] = {
    {SchematicPart::Fet, {196, 160, 314, 262}, 248, 168, Align::Left, "transconductance"},
    {SchematicPart::GateSourceCapacitance, {136, 262, 234, 340}, 166, 278, Align::Left, "gateSourceCapacitance"},
    {SchematicPart::GateDrainCapacitance, {96, 150, 190, 200}, 160, 160, Align::Right, "gateDrainCapacitance"},
    {SchematicPart::DrainResistor, {314, 76, 402, 124}, 336, 84, Align::Left, "drainResistor"},
    {SchematicPart::DrainResistance, {314, 150, 402, 240}, 336, 188, Align::Left, "drainResistance"},
    {SchematicPart::DrainSourceCapacitance, {398, 262, 496, 330}, 428, 280, Align::Left, "drainSourceCapacitance"},
    {SchematicPart::CouplingCapacitor, {410, 84, 482, 150}, kCouplingX, 90, Align::Centre, "couplingCapacitance"},
    {SchematicPart::GateResistor, {484, 150, 572, 240}, 506, 174, Align::Left, "gateResistor"},
    {SchematicPart::NextInputCapacitance, {496, 262, 596, 330}, 560, 280, Align::Right, ""},
    // The name inside the network's box, the ratios below it; the series source too.
    {SchematicPart::Feedback, {140, 388, 500, 450}, 324, 405, Align::Centre, "feedback[0]", 27, {78, 200, 120, 246}},
};

const PartPlace* placeOf(SchematicPart part) {
    for (const PartPlace& p : kPlaces)
        if (p.part == part) return &p;
    return nullptr;
}

// Four significant digits and the prefix against the unit, as 解説 writes its
// values, with u for micro.
std::string valueText(double value, std::string_view unit) {
    return siQuantityText(value, unit, {4, MantissaRange::FromOne, MicroSign::LetterU});
}

// The shown curves' ratios in percent: "0, 1, 3, 10, 30, 100 %".
std::string ratiosText(const Circuit& circuit) {
    std::string text;
    for (const FeedbackCurve& curve : circuit.curves) {
        if (!curve.shown) continue;
        if (!text.empty()) text += ", ";
        text += numberText(curve.ratio * 100.0, std::chars_format::general, 4);
    }
    return text.empty() ? std::string("-") : text + " %";
}

// The text's width at the labels' size [logical units]: a cell per Shift-JIS byte.
int labelWidth(const std::string& sjis) { return static_cast<int>(sjis.size()) * kLabelCell; }

// The left end of a text anchored at `x`, kept inside the picture.
int alignedLeft(int x, int width, Align align) {
    const int left = align == Align::Left ? x : align == Align::Right ? x - width : x - width / 2;
    return std::max(kEdgeMargin, std::min(left, kPictureWidth - kEdgeMargin - width));
}

void labelText(const DrawContext& dc, int x, int y, const std::string& utf8, Align align, ColourSlot colour) {
    const std::string sjis = toSjis(utf8);
    drawText(dc, alignedLeft(x, labelWidth(sjis), align), y, sjis, kLabelFactor, kLabelFactor, colour, 0);
}

// ---- Symbols and wires ------------------------------------------------------

void wire(const DrawContext& dc, int x1, int y1, int x2, int y2) {
    penSegment(dc, x1, y1, x2, y2, kInk, kWireWidth, PenStyle::Solid);
}

void node(const DrawContext& dc, int x, int y) { filledBox(dc, x - 1, y - 1, x + 1, y + 1, kInk); }

// A circle as a polygon of 24 sides.
void circle(const DrawContext& dc, int cx, int cy, int radius, ColourSlot colour, int width) {
    constexpr int kSides = 24;
    int lastX = cx + radius, lastY = cy;
    for (int i = 1; i <= kSides; ++i) {
        const double angle = kTwoPi * i / kSides;
        const int x = cx + static_cast<int>(std::lround(radius * std::cos(angle)));
        const int y = cy - static_cast<int>(std::lround(radius * std::sin(angle)));
        penSegment(dc, lastX, lastY, x, y, colour, width, PenStyle::Solid);
        lastX = x;
        lastY = y;
    }
}

// Plates across a vertical wire at x, the upper at `top`.
void verticalCapacitor(const DrawContext& dc, int x, int top, ColourSlot colour, int width) {
    penSegment(dc, x - kPlateHalf, top, x + kPlateHalf + 1, top, colour, width, PenStyle::Solid);
    penSegment(dc, x - kPlateHalf, top + kPlateGap, x + kPlateHalf + 1, top + kPlateGap, colour, width,
               PenStyle::Solid);
}

// A resistor's body on a vertical wire at x, from `top` down.
void verticalResistor(const DrawContext& dc, int x, int top, ColourSlot colour, int width) {
    const int l = x - kResistorHalf, r = x + kResistorHalf, b = top + kResistorLength;
    penSegment(dc, l, top, r, top, colour, width, PenStyle::Solid);
    penSegment(dc, r, top, r, b, colour, width, PenStyle::Solid);
    penSegment(dc, r, b, l, b, colour, width, PenStyle::Solid);
    penSegment(dc, l, b, l, top, colour, width, PenStyle::Solid);
}

// A vertical branch from `fromY` down to `toY` with a capacitor whose upper plate is at `plateY`.
void capacitorBranch(const DrawContext& dc, int x, int fromY, int plateY, int toY, ColourSlot colour, int width) {
    wire(dc, x, fromY, x, plateY);
    verticalCapacitor(dc, x, plateY, colour, width);
    wire(dc, x, plateY + kPlateGap, x, toY);
}

void resistorBranch(const DrawContext& dc, int x, int fromY, int bodyTop, int toY, ColourSlot colour, int width) {
    wire(dc, x, fromY, x, bodyTop);
    verticalResistor(dc, x, bodyTop, colour, width);
    wire(dc, x, bodyTop + kResistorLength, x, toY);
}

// The n-channel JFET: its channel, the gate's arrow into it, the drain and
// source leads to their wires.
void fetSymbol(const DrawContext& dc, ColourSlot colour, int width) {
    penSegment(dc, kChannelX, 208, kChannelX, 257, colour, width, PenStyle::Solid);
    penSegment(dc, kChannelX - 8, kGateY, kChannelX, kGateY, colour, width, PenStyle::Solid);
    penSegment(dc, kChannelX - 8, kGateY - 4, kChannelX, kGateY, colour, width, PenStyle::Solid);
    penSegment(dc, kChannelX - 8, kGateY + 4, kChannelX, kGateY, colour, width, PenStyle::Solid);
    penSegment(dc, kChannelX, 214, kLeadX, 214, colour, width, PenStyle::Solid);
    penSegment(dc, kChannelX, 250, kLeadX, 250, colour, width, PenStyle::Solid);
}

// The input source v_in from the ground to the gate row, a sine inside.
void inputSource(const DrawContext& dc) {
    const int cy = 300;
    wire(dc, kInputX, kGateY, kInputX, cy - kSourceRadius);
    circle(dc, kInputX, cy, kSourceRadius, kInk, kWireWidth);
    wire(dc, kInputX, cy + kSourceRadius, kInputX, kGroundY);
    const int xs[] = {-6, -3, 0, 3, 6};
    const int ys[] = {0, -4, 0, 4, 0};
    for (int i = 0; i + 1 < 5; ++i)
        wire(dc, kInputX + xs[i], cy + ys[i], kInputX + xs[i + 1], cy + ys[i + 1]);
    wire(dc, kInputX, kGateY, kSeriesSourceX - kSourceRadius, kGateY);
}

// The feedback network: the source beta v_out in series with the input (plus
// towards the gate), the network's box fed from the output, and the dashed
// path of the fed-back signal from the box to the source.
void feedbackNetwork(const DrawContext& dc, ColourSlot colour, int width) {
    const int cx = kSeriesSourceX;
    circle(dc, cx, kGateY, kSourceRadius, colour, width);
    penSegment(dc, cx + 2, kGateY, cx + 9, kGateY, colour, 1, PenStyle::Solid);  // +
    penSegment(dc, cx + 5, kGateY - 3, cx + 5, kGateY + 4, colour, 1, PenStyle::Solid);
    penSegment(dc, cx - 9, kGateY, cx - 2, kGateY, colour, 1, PenStyle::Solid);  // -
    const int boxLeft = 296, boxRight = 352, boxTop = kFeedbackY - 16, boxBottom = kFeedbackY + 16;
    for (const auto& [x1, y1, x2, y2] : {std::array{boxLeft, boxTop, boxRight, boxTop},
                                         std::array{boxRight, boxTop, boxRight, boxBottom},
                                         std::array{boxRight, boxBottom, boxLeft, boxBottom},
                                         std::array{boxLeft, boxBottom, boxLeft, boxTop}})
        penSegment(dc, x1, y1, x2, y2, colour, width, PenStyle::Solid);
    wire(dc, kOutputX, kDrainY + kTerminalRadius, kOutputX, kFeedbackY);
    wire(dc, kOutputX, kFeedbackY, boxRight, kFeedbackY);
    const int tipY = kGateY + kSourceRadius + 1;
    // Hairlines: a wider pen draws solid whatever its style, as the platform's do.
    penSegment(dc, boxLeft, kFeedbackY, cx, kFeedbackY, colour, 0, PenStyle::Dash);
    penSegment(dc, cx, kFeedbackY, cx, tipY, colour, 0, PenStyle::Dash);
    penSegment(dc, cx - 4, tipY + 8, cx, tipY, colour, 1, PenStyle::Solid);
    penSegment(dc, cx + 4, tipY + 8, cx, tipY, colour, 1, PenStyle::Solid);
}

void groundSymbol(const DrawContext& dc, int x) {
    wire(dc, x, kGroundY, x, kGroundY + 10);
    wire(dc, x - 12, kGroundY + 10, x + 13, kGroundY + 10);
    wire(dc, x - 8, kGroundY + 14, x + 9, kGroundY + 14);
    wire(dc, x - 4, kGroundY + 18, x + 5, kGroundY + 18);
}

// The next stage's input framed in dots, its words above the frame (the
// feedback path runs below it).
void nextStageFrame(const DrawContext& dc) {
    const int l = 484, t = 100, r = 598, b = 392;
    for (const auto& [x1, y1, x2, y2] : {std::array{l, t, r, t}, std::array{r, t, r, b}, std::array{r, b, l, b},
                                         std::array{l, b, l, t}})
        penSegment(dc, x1, y1, x2, y2, ColourSlot::Grey, 0, PenStyle::Dot);
    labelText(dc, l, t - kLabelLineHeight - 2, std::string(translate("次段の入力", dc.language)), Align::Left, kInk);
}

// The parts that are one vertical branch between two rows, with a
// capacitor's upper plate or a resistor's body top at `symbolY`.
struct Branch {
    SchematicPart part;
    bool capacitor;
    int x, fromY, symbolY, toY;
};

constexpr Branch kBranches[] = {
    {SchematicPart::GateSourceCapacitance, true, kGateSourceX, kGateY, 296, kGroundY},
    {SchematicPart::GateDrainCapacitance, true, kGateDrainX, kDrainY, 184, kGateY},
    {SchematicPart::DrainResistor, false, kDrainColumnX, kSupplyY, 82, kDrainY},
    {SchematicPart::DrainResistance, false, kDrainColumnX, kDrainY, 186, kGroundY},
    {SchematicPart::DrainSourceCapacitance, true, kDrainSourceX, kDrainY, 292, kGroundY},
    {SchematicPart::GateResistor, false, kNextGateX, kDrainY, 170, kGroundY},
    {SchematicPart::NextInputCapacitance, true, kNextInputX, kDrainY, 288, kGroundY},
};

// A part's symbol, and the wires that belong to its place, in its ink.
void partSymbol(const DrawContext& dc, SchematicPart part, ColourSlot colour, int width) {
    for (const Branch& b : kBranches) {
        if (b.part != part) continue;
        (b.capacitor ? capacitorBranch : resistorBranch)(dc, b.x, b.fromY, b.symbolY, b.toY, colour, width);
        return;
    }
    switch (part) {
        case SchematicPart::Fet: fetSymbol(dc, colour, width); break;
        case SchematicPart::CouplingCapacitor:
            for (int plateX : {kCouplingX - 4, kCouplingX + 4})
                penSegment(dc, plateX, kDrainY - kPlateHalf, plateX, kDrainY + kPlateHalf + 1, colour, width,
                           PenStyle::Solid);
            break;
        case SchematicPart::Feedback: feedbackNetwork(dc, colour, width); break;
        default: break;  // the branches above, or none
    }
}

// The wires between the parts: the gate row, the drain row, the ground rail,
// the FET's leads to their rows, the supply rail and the output terminal.
void wiring(const DrawContext& dc) {
    inputSource(dc);
    wire(dc, kSeriesSourceX + kSourceRadius, kGateY, kChannelX - 8, kGateY);
    wire(dc, kGateDrainX, kDrainY, kCouplingX - 4, kDrainY);
    wire(dc, kCouplingX + 4, kDrainY, kOutputX - kTerminalRadius, kDrainY);
    wire(dc, kLeadX, 214, kLeadX, kDrainY);
    wire(dc, kLeadX, 250, kLeadX, kGroundY);
    wire(dc, kInputX, kGroundY, kNextInputX, kGroundY);
    wire(dc, kDrainColumnX - 16, kSupplyY, kDrainColumnX + 17, kSupplyY);
    circle(dc, kOutputX, kDrainY, kTerminalRadius, kInk, kWireWidth);
    for (const auto& [x, y] : {std::pair{kGateSourceX, kGateY}, std::pair{kGateDrainX, kGateY},
                               std::pair{kLeadX, kDrainY}, std::pair{kDrainColumnX, kDrainY},
                               std::pair{kDrainSourceX, kDrainY}, std::pair{kNextGateX, kDrainY},
                               std::pair{kNextInputX, kDrainY}, std::pair{kLeadX, kGroundY},
                               std::pair{kDrainColumnX, kGroundY}, std::pair{kDrainSourceX, kGroundY},
                               std::pair{kNextGateX, kGroundY}, std::pair{kGateSourceX, kGroundY}})
        node(dc, x, y);
    groundSymbol(dc, 280);
}

// The words that name no part: the signals, the supply and the network.
void signalNames(const DrawContext& dc) {
    labelText(dc, 36, 264, "v_in", Align::Left, kInk);
    labelText(dc, kSeriesSourceX, 200, "βv_out", Align::Centre, kInk);
    labelText(dc, 346, kSupplyY - 7, "+V_DD", Align::Left, kInk);
    labelText(dc, 600, 116, "v_out", Align::Left, kInk);
    labelText(dc, 150, kFeedbackY - 20, std::string(translate("帰還回路", dc.language)), Align::Left, kInk);
}

}  // namespace

std::vector<SchematicLabel> schematicLabels(const Circuit& circuit) {
    const AmplifierConstants& k = circuit.amplifier;
    const AmplifierDerived d = deriveAmplifier(k);
    return {
        {SchematicPart::Fet, "g_m", valueText(k.transconductance, "S")},
        {SchematicPart::GateSourceCapacitance, "C_gs", valueText(k.gateSourceCapacitance, "F")},
        {SchematicPart::GateDrainCapacitance, "C_gd", valueText(k.gateDrainCapacitance, "F")},
        {SchematicPart::DrainResistor, "R_D", valueText(k.drainResistor, "Ω")},
        {SchematicPart::DrainResistance, "r_d", valueText(k.drainResistance, "Ω")},
        {SchematicPart::DrainSourceCapacitance, "C_ds", valueText(k.drainSourceCapacitance, "F")},
        {SchematicPart::CouplingCapacitor, "C_c", valueText(k.couplingCapacitance, "F")},
        {SchematicPart::GateResistor, "R_G", valueText(k.gateResistor, "Ω")},
        {SchematicPart::NextInputCapacitance, "C_in", valueText(d.inputCapacitance, "F")},
        {SchematicPart::Feedback, "β", ratiosText(circuit)},
    };
}

SchematicBox schematicHitBox(SchematicPart part) {
    const PartPlace* place = placeOf(part);
    return place != nullptr ? place->hit : SchematicBox{};
}

SchematicPart schematicPartAt(int logicalX, int logicalY) {
    for (const PartPlace& p : kPlaces)
        if (p.hit.contains(logicalX, logicalY) || p.alsoHit.contains(logicalX, logicalY)) return p.part;
    return SchematicPart::None;
}

std::string_view schematicFieldKey(SchematicPart part) {
    const PartPlace* place = placeOf(part);
    return place != nullptr ? place->fieldKey : std::string_view();
}

SchematicPart schematicPartOfField(std::string_view key) {
    if (key.rfind("feedback[", 0) == 0) return SchematicPart::Feedback;
    for (const PartPlace& p : kPlaces)
        if (!p.fieldKey.empty() && p.fieldKey == key) return p.part;
    return SchematicPart::None;
}

void drawSchematic(const Circuit& circuit, SchematicPart highlighted, CurveContext& pass) {
    clearUpperVectorState();
    const DrawContext& dc = pass.draw;
    GraphDescriptor& d = pass.state.descriptor;
    storeAnalysisDescriptor(d, circuit, Analysis::Schematic, dc.language);
    const std::string_view title(d.title, strnlen(d.title, sizeof d.title));
    drawPlainText(dc, kPictureWidth / 2 - 4 * static_cast<int>(title.size()), 8, title, kInk, 0);
    wiring(dc);
    nextStageFrame(dc);
    signalNames(dc);
    for (const SchematicLabel& label : schematicLabels(circuit)) {
        const bool lit = label.part == highlighted;
        const ColourSlot colour = lit ? kHighlightInk : kInk;
        partSymbol(dc, label.part, colour, lit ? kHighlightWidth : kWireWidth);
        const PartPlace& place = *placeOf(label.part);
        labelText(dc, place.labelX, place.labelY, label.name, place.align, colour);
        labelText(dc, place.labelX, place.labelY + place.valueDown, label.value, place.align, colour);
    }
    finishAnalysis(pass);
}

}  // namespace morvant
