#pragma once
// The fields of one line of a measurement file.

#include <string_view>
#include <vector>

#include "measurement/MeasurementFile.h"

namespace morvant::measurement_reading {

// The fields of a content line, trimmed and unquoted, without empty trailing
// ones. True when split at blanks.
bool splitFields(std::string_view content, Separator separator, std::vector<std::string_view>& fields);

}  // namespace morvant::measurement_reading
