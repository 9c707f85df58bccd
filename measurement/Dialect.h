#pragma once
// How a measurement file writes its points, decided per file and never from
// the locale: the separator (declared by Excel's "sep=" line, else the one on
// at least half of the lines) and whether commas are decimal points.

#include <string_view>

#include "measurement/MeasurementFile.h"

namespace morvant::measurement_reading {

struct Layout {
    Separator separator = Separator::Blanks;
    bool decimalComma = false;
    int declarationLine = 0;  // Excel's "sep=;" line, 0 when none
};

Layout detectLayout(std::string_view text);

}  // namespace morvant::measurement_reading
