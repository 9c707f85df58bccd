#pragma once
// The window's SPICE照合: the check against ngspice for the circuit the window
// draws, its marks in the picture and its verdict. Off until chosen.

#include <functional>
#include <optional>
#include <string>

#include "model/Circuit.h"
#include "pass/PassExtras.h"

namespace morvant {

struct SpiceWindowCheck {
    bool on = false;
    std::optional<Circuit> checked;  // the circuit the marks and the verdict are for
    std::string verdictUtf8;         // Japanese: the verdict's line, then the full circuit's departures; empty while off
    bool failed = false;             // the last check could not run (the verdict says why)
};

// Runs the check when it is on and `circuit` is not the one last checked:
// sets the marks in `extras` (none when the simulator failed) and the verdict.
// Turning it off clears both. Returns true when it ran a check or cleared a
// verdict: a new verdict to tell (a new check's time is new even when the rest
// is not).
bool refreshSpiceCheck(SpiceWindowCheck& spice, const Circuit& circuit, PassExtras& extras);

}  // namespace morvant
