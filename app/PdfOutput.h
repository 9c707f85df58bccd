#pragma once
// The renderer's PDF: one page printed through the program's own print path
// (printGraph), into a PDF in memory instead of onto a printer the user picks.

#include <QByteArray>
#include <QString>
#include <string>

#include "shell/QtPrintJob.h"  // isCompletePdf

namespace morvant {

// Prints the current analysis at `printerDpi` into a PDF in memory and saves it
// to the file named by the bytes `nativePath` with writeFileSafely. The file
// appears (or replaces the old one) only when the whole document was made and
// written; on failure `error` is one line naming the file and the reason, and
// nothing is left behind.
bool printToPdf(const QByteArray& nativePath, int printerDpi, std::string& error);

}  // namespace morvant
