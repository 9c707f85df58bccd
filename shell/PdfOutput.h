#pragma once
// A PDF of one page drawn by the program's own print pass
// (printAnalysis), into memory instead of onto a printer the user picks: the
// renderer's PDF output and the window's 画像として保存... as a PDF.

#include <QByteArray>
#include <QString>
#include <string>

#include "pass/PaintPass.h"
#include "shell/QtFiles.h"  // isCompletePdf

namespace morvant {

// Prints the owner's analysis at `printerDpi`, as the window prints it after a
// paint on a screen of `screenDpi`, into a PDF in memory and saves it to the
// file named by the bytes `nativePath` with writeFileSafely. The file
// appears (or replaces the old one) only when the whole document was made and
// written; on failure `error` is one line naming the file and the reason, and
// nothing is left behind.
// The page draws `circuit` in `palette`.
bool printToPdf(const QByteArray& nativePath, int printerDpi, PassOwner& owner, int screenDpi, const Circuit& circuit,
                std::string& error, const Palette& palette = classicPalette());

}  // namespace morvant
