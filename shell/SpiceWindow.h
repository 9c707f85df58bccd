#pragma once
// The window's SPICE照合: the check against ngspice for the circuit the window
// draws, its marks in the picture and its verdict. Off until chosen.

#include <functional>
#include <future>
#include <optional>
#include <string>

#include "model/Circuit.h"
#include "appmodel/AppModel.h"
#include "spice/SpiceCheck.h"

namespace morvant {

// The check runs on a thread of its own, never the window's: ngspice may take
// up to its time limit (see spice/Ngspice.h) for each netlist, and the window
// keeps painting and answering meanwhile.
struct SpiceWindowCheck {
    bool on = false;
    std::optional<Circuit> checked;  // the circuit the marks and the verdict are for
    std::string verdictUtf8;         // Japanese: the verdict's line, then the full circuit's departures; empty while off
    bool failed = false;             // the last check could not run (the verdict says why)
    std::optional<Circuit> running;  // the circuit being checked, while a check runs
    std::future<SpiceCheck> result;  // that check's result (waited for on destruction)
};

// Starts the check of `circuit` when it is on, `circuit` is not the one last
// checked and no check is running; true when it started one.
bool startSpiceCheck(SpiceWindowCheck& spice, const Circuit& circuit);

// Whether a check is running and has finished: its result is ready to take.
bool spiceCheckFinished(const SpiceWindowCheck& spice);

// Takes a finished check's result. When it is still wanted (the item on and
// the model's circuit the one checked), sets the model's marks (none when the
// simulator failed) and the verdict, and returns true: a new verdict to tell
// (a new check's time is new even when the rest is not). A result no longer
// wanted is dropped.
bool takeSpiceCheck(SpiceWindowCheck& spice, AppModel& model);

// The item turned off: clears the model's marks and the verdict (a running
// check finishes unseen). True when there was a verdict to take back.
bool clearSpiceCheck(SpiceWindowCheck& spice, AppModel& model);

}  // namespace morvant
