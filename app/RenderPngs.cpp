#include "app/RenderPngs.h"

#include <QBuffer>
#include <QPainter>
#include <future>
#include <vector>

#include "qtdraw/QtOutput.h"
#include "qtdraw/QtSurface.h"

namespace morvant {

// The picture of a PNG, drawn but not yet encoded.
QImage drawPngImage(const RenderOptions& options, const StartUp& startUp, QImage canvas) {
    Program program(options, startUp);
    // The same layout on scale times as many pixels each way: the pass maps
    // onto trunc(640 m s) x trunc(480 m s) and draws lines and text there.
    QImage image = canvas.isNull() ? newCanvas(options.magnification * options.scale) : std::move(canvas);
    {
        QPainter painter(&image);
        QtSurface surface(painter);
        program.paint(surface, {}, options.scale);
    }
    // Tagged after drawing: the pass sees the screen's resolution (its fonts
    // and print scale depend on it), the file the resolution of its pixels.
    if (!image.isNull()) {
        image.setDotsPerMeterX(pngDotsPerMeter(options.scale));
        image.setDotsPerMeterY(pngDotsPerMeter(options.scale));
    }
    return image;
}

QByteArray encodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeCompactPng(image, buffer);
    return bytes;
}

bool allPng(const RenderCommandLine& line) {
    for (Analysis analysis : line.analyses) {
        RenderOptions options = line.options;
        options.output = outputPathFor(line, analysis);
        if (effectiveFormat(options) != RenderFormat::Png) return false;
    }
    return true;
}

// Several PNGs from one process: each picture is drawn here, in turn (the pass
// and its fonts belong to this thread), while the one before is encoded and
// written on another core. The canvases of the later pictures are made on
// that core while the first is drawn (a fresh canvas costs the first touch of
// each of its pages). The first failure in the order asked for is the one
// reported.
bool renderPngsOverlapped(const RenderCommandLine& line, std::string& error) {
    const double canvasMagnification = line.options.magnification * line.options.scale;
    std::future<std::vector<QImage>> laterCanvases =
        std::async(std::launch::async, [count = line.analyses.size() - 1, canvasMagnification] {
            std::vector<QImage> canvases;
            for (size_t i = 0; i < count; ++i) canvases.push_back(newCanvas(canvasMagnification));
            return canvases;
        });
    std::vector<QImage> canvases;
    std::vector<std::future<std::string>> writes;
    const StartUp startUp(line.options);
    for (Analysis analysis : line.analyses) {
        RenderOptions options = line.options;
        options.analysis = analysis;
        options.output = outputPathFor(line, analysis);
        QImage canvas;
        if (!writes.empty()) {
            if (laterCanvases.valid()) canvases = laterCanvases.get();
            canvas = std::move(canvases[writes.size() - 1]);
        }
        writes.push_back(std::async(std::launch::async, [image = drawPngImage(options, startUp, std::move(canvas)),
                                                         path = options.output] {
            std::string failure;
            writeRenderOutput(path, encodePng(image), failure);
            return failure;
        }));
    }
    for (std::future<std::string>& write : writes) {
        std::string failure = write.get();
        if (!failure.empty() && error.empty()) error = failure;
    }
    return error.empty();
}

}  // namespace morvant
