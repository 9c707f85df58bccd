#pragma once
// The renderer's PDF: one page printed through the program's own print path
// (printGraph), onto a PDF printer instead of a printer the user picks.

#include <QByteArray>
#include <QString>
#include <string>

namespace morvant {

// Prints the current analysis at `printerDpi` into the PDF file at `path`. The
// file appears only when the whole page was written; on failure `error` names
// the problem and nothing is left behind.
bool printToPdf(const QString& path, int printerDpi, std::string& error);

// True when `bytes` is a whole PDF file as Qt's PDF engine writes it: it ends
// with "%%EOF" and the cross-reference table sits where "startxref" says. A
// write that failed part of the way (a full disk) leaves it short or shifted.
bool isCompletePdf(const QByteArray& bytes);

}  // namespace morvant
