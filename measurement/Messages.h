#pragma once
// What the reader of measurement files says when it refuses one, in Japanese
// for the window and one English line for the renderer.

#include <cstddef>
#include <string>

#include "measurement/MeasurementFile.h"

namespace morvant::measurement_reading {

MeasurementFile refused(MeasurementRefusal why, std::string message, std::string line);
MeasurementFile tooLarge(std::size_t size);      // the bytes given
MeasurementFile tooLargeToRead();                // a file longer than the limit, not read whole
MeasurementFile notText();
MeasurementFile emptyFile();
MeasurementFile cannotOpen(const Message& why);  // a file that could not be read
// Not one point read: the first line not read says why.
MeasurementFile noUsablePoint(const MeasurementReport& report);

}  // namespace morvant::measurement_reading
