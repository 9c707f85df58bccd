#pragma once
// The renderer's PDF: one page drawn by the program's own print pass
// (printAnalysis), onto a PDF printer instead of a printer the user picks.

#include <QByteArray>
#include <QString>
#include <string>

#include "pass/PaintPass.h"

namespace morvant {

// Prints the owner's analysis at `printerDpi` into the PDF file at `path`, as the
// window prints it after a paint on a screen of `screenDpi`. The file appears
// only when the whole page was written; on failure `error` names the problem
// and nothing is left behind.
bool printToPdf(const QString& path, int printerDpi, PassOwner& owner, int screenDpi, std::string& error);

// True when `bytes` is a whole PDF file as Qt's PDF engine writes it: it ends
// with "%%EOF" and the cross-reference table sits where "startxref" says. A
// write that failed part of the way (a full disk) leaves it short or shifted.
bool isCompletePdf(const QByteArray& bytes);

}  // namespace morvant
