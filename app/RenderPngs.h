#pragma once
// PNG pictures: drawn by the pass, then encoded; several from one command
// line drawn and written on two cores at once.

#include <QByteArray>
#include <QImage>
#include <string>

#include "app/RenderCommandLine.h"
#include "app/RenderProgram.h"

namespace morvant {

// The picture of a PNG, drawn but not yet encoded; on `canvas` when one is given.
QImage drawPngImage(const RenderOptions& options, const StartUp& startUp, QImage canvas = {});
QByteArray encodePng(const QImage& image);

// Whether every analysis of the line goes to a PNG file.
bool allPng(const RenderCommandLine& line);

// Draws and writes every analysis of the line as a PNG; false with the first
// failure, in the order asked for, in `error`.
bool renderPngsOverlapped(const RenderCommandLine& line, std::string& error);

}  // namespace morvant
