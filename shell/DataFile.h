#pragma once
// The window's ".dat" data file commands (the file's bytes: io/DataArrays.h).

#include "io/DataArrays.h"
#include "shell/DesktopServices.h"

namespace morvant {

// The program's one instance, all zero at start. Nothing draws or computes from
// it: it only travels between the two file commands.
extern DataArrays dataArrays;

// The file dialog request both commands use: title "Select Data File", the
// ".dat" filter and the default suffix "dat".
FileDialogRequest prepareFileDialog(bool forSaving);

// "読出し": asks for a file and replaces `dataArrays` with its contents. A
// cancelled dialog, or a file that cannot be opened or read, shows a message and
// leaves the arrays as they were.
void openDataFile(DesktopServices& desktop);

// "保存": asks for a name containing ".dat" and writes `dataArrays` to it. The
// old file is replaced only once all 8016 bytes are written and flushed; on any
// failure it stays as it was and a message says so.
void saveDataFile(DesktopServices& desktop);

}  // namespace morvant
