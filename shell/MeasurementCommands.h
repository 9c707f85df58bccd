#pragma once
// The 探索 menu's measurement: a lab measurement file opened over the curves
// (its marks are part of the window's picture, so they print with it), taken
// away again, and compared with the model at the curve the student picks.

#include <string>
#include <vector>

#include "appmodel/AppModel.h"
#include "measurement/Comparison.h"
#include "shell/DesktopServices.h"

namespace morvant {

// "測定データ (*.csv *.txt *.tsv *.dat);;*.* (*.*)", for opening.
FileDialogRequest measurementFileDialog();

// 測定データ...: asks for a file and reads it against the model's sweep. A
// refused file gets an error box with the reason and nothing changes; a read
// file replaces the model's measurement (its notices, lines not read and
// points outside the sweep, shown once in an information box; the picture
// follows the model). A cancelled dialog changes nothing. True when a file was loaded.
// While the square wave is shown the file is read as an oscilloscope trace
// (time, voltage) and replaces the model's trace, refused with the trace
// reader's reason. A file the frequency reader refuses or reads with no point
// within the sweep, but that reads as a trace, is taken as one, and the square
// wave is shown to draw it over.
bool openMeasurement(AppModel& model, DesktopServices& desktop);

// The model's measurement against its circuit at the compared ratio; no rows
// without a measurement.
Comparison windowComparison(const AppModel& model);

}  // namespace morvant
