#pragma once
// The renderer's PDF: one page printed through the program's own print path
// (printGraph), onto a PDF printer instead of a printer the user picks.

#include <QByteArray>
#include <QString>
#include <string>

namespace morvant {

// Prints the current analysis at `printerDpi` into a PDF in memory and saves it
// to the file named by the bytes `nativePath` with writeFileSafely. The file
// appears (or replaces the old one) only when the whole document was made and
// written; on failure `error` is one line naming the file and the reason, and
// nothing is left behind.
bool printToPdf(const QByteArray& nativePath, int printerDpi, std::string& error);

// True when `bytes` is a whole PDF file as Qt's PDF engine writes it: it ends
// with "%%EOF" and the cross-reference table sits where "startxref" says. A
// write that failed part of the way (a full disk) leaves it short or shifted.
bool isCompletePdf(const QByteArray& bytes);

}  // namespace morvant
