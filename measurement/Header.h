#pragma once
// A measurement file's header line: which column holds frequency, gain and
// phase, and in what units.

#include <optional>
#include <string_view>
#include <vector>

namespace morvant::measurement_reading {

struct Columns {
    int frequency = 0;
    int gain = 1;
    int phase = 2;
    int frequencyExponent = 0;  // "[kHz]" -> 3
    bool phaseInRadians = false;
    bool fromHeader = false;
    int count = 0;  // the columns a header names; a line with more fields has columns nobody named
};

// The columns a header line names; nullopt unless it names frequency and gain.
// Split at blanks, "Frequency [Hz]" comes as two fields: the unit joins its name
// again, so the column numbers match the data lines'.
std::optional<Columns> recogniseHeader(const std::vector<std::string_view>& fields, bool splitAtBlanks);

}  // namespace morvant::measurement_reading
