#pragma once
// The 回路図 (circuit diagram) analysis, chosen from the 探索 menu or with
// `--analysis schematic`: the stage the curves are computed for, drawn as the
// small-signal circuit the model solves. The input source in series with the
// feedback voltage beta v_out drives the gate (C_gs to ground, C_gd to the
// drain); the drain node carries R_D, the FET's output resistance r_d and
// C_ds, and the coupling capacitor C_c takes it to the next stage's input
// (its gate resistor R_G and Miller input capacitance C_in), where v_out is
// read and fed back through the network beta. Every part carries its name and
// its value in the circuit being drawn, so a changed constant shows where it
// sits. Lines and texts only, in the 640 x 480 logical picture.

#include <string>
#include <string_view>
#include <vector>

#include "curves/CurveState.h"
#include "model/Circuit.h"

namespace morvant {

// The parts a student can point at; each but C_in (worked out from the FET's
// constants) is a field of the explore panel. None: no part.
enum class SchematicPart {
    None,
    Fet,                     // g_m: transconductance
    GateSourceCapacitance,   // C_gs
    GateDrainCapacitance,    // C_gd
    DrainResistor,           // R_D
    DrainResistance,         // r_d, the FET's output resistance
    DrainSourceCapacitance,  // C_ds
    CouplingCapacitor,       // C_c
    GateResistor,            // R_G of the next stage
    NextInputCapacitance,    // C_in of the next stage (Miller), derived
    Feedback,                // beta: the feedback ratios
};

// A part's two lines of label: its name ("R_D", "β") and its value in the
// circuit ("10 kΩ", "0, 1, 3, 10, 30, 100 %"), UTF-8.
struct SchematicLabel {
    SchematicPart part = SchematicPart::None;
    std::string name;
    std::string value;
};

// Every part's label, in drawing order; the names are the textbooks'
// symbols in either language. Values have four significant digits and their
// prefix letter against the unit (u for micro: the picture's font has no µ);
// the feedback's lists the shown curves' ratios in percent ("-" for none).
std::vector<SchematicLabel> schematicLabels(const Circuit& circuit);

// A rectangle of the logical picture, `right` and `bottom` exclusive.
struct SchematicBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Where a part answers a click: its symbol and its label's place (wide enough
// for the longest value). The boxes do not overlap.
SchematicBox schematicHitBox(SchematicPart part);
// The part under a logical point of the picture; None off every part.
SchematicPart schematicPartAt(int logicalX, int logicalY);

// The explore panel's field of a part ("drainResistor", "feedback[0]"); empty
// for C_in and None, which no field sets.
std::string_view schematicFieldKey(SchematicPart part);
// The part a field's value belongs to ("feedback[3]" is the feedback network);
// None for the sweep's and the axes' fields.
SchematicPart schematicPartOfField(std::string_view key);

// The whole picture: title, circuit and labels; `highlighted` (if any) in the
// highlight colour with a wider pen.
void drawSchematic(const Circuit& circuit, SchematicPart highlighted, CurveContext& pass);

}  // namespace morvant
