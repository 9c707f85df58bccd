#pragma once
// 画像として保存... and 画像をコピー: the window's picture as a file or on the
// clipboard. A PNG holds the pixels the window shows (the readout included);
// an SVG and a PDF are drawn again by the same passes the renderer uses for
// those formats, from the window's model.

#include <QImage>
#include <QString>
#include <string>

#include "shell/DesktopServices.h"
#include "shell/WindowState.h"

namespace morvant {

enum class PictureFileFormat { Png, Svg, Pdf };

// The format the suffix of `path` names (png, svg, pdf in any case); a name
// with none of them is saved as a PNG.
PictureFileFormat pictureFileFormatOf(const QString& path);

// The dialog of 画像として保存...: PNG, SVG and PDF.
FileDialogRequest pictureFileDialog();

// Writes the picture to `path` with the safe writer: `shown` (the window's
// pixels) for a PNG, the window's pass for an SVG or a PDF. False, with one
// line in `error` naming the file and the reason, when it cannot be written;
// an existing file is then kept as it was.
bool savePictureFile(WindowFace& face, const QImage& shown, const QString& path, std::string& error);

}  // namespace morvant
