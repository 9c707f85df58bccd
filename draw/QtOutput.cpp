#include "draw/QtOutput.h"

#include <QIODevice>
#include <QImageWriter>
#include <QList>
#include <QRect>
#include <QSvgGenerator>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include <sys/mman.h>

namespace morvant {
namespace {

int truncatedSide(double v) {
    if (!(v > 0.0)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    return static_cast<int>(v);
}

// An 8-bit palette copy of a 32-bit image, colours in order of first
// appearance; a null image when there are more than 256 of them.
QImage toPalette(const QImage& image) {
    const int width = image.width();
    const int height = image.height();
    // RGB32 pixels are 0xffRRGGBB by contract; hold them to it so the table is opaque.
    const QRgb forceOpaque = image.format() == QImage::Format_RGB32 ? 0xff000000u : 0u;
    QImage out(width, height, QImage::Format_Indexed8);
    if (out.isNull()) return {};

    // Open addressing on a table four times the palette: short probes, no allocation.
    constexpr unsigned kSlots = 1024;
    std::array<QRgb, kSlots> colourAt{};
    std::array<std::int16_t, kSlots> indexAt;
    indexAt.fill(-1);
    QList<QRgb> palette;
    palette.reserve(256);

    // Flat pictures come in long runs of one colour: the last one skips the lookup.
    QRgb last = 0;
    uchar lastIndex = 0;
    bool haveLast = false;
    for (int y = 0; y < height; ++y) {
        const QRgb* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* target = out.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const QRgb colour = source[x] | forceOpaque;
            if (haveLast && colour == last) {
                target[x] = lastIndex;
                continue;
            }
            unsigned slot = (colour * 2654435761u) >> 22;  // top 10 bits of a multiplicative hash
            while (indexAt[slot] >= 0 && colourAt[slot] != colour) slot = (slot + 1) & (kSlots - 1);
            if (indexAt[slot] < 0) {
                if (palette.size() == 256) return {};
                indexAt[slot] = static_cast<std::int16_t>(palette.size());
                colourAt[slot] = colour;
                palette.push_back(colour);
            }
            last = colour;
            lastIndex = static_cast<uchar>(indexAt[slot]);
            haveLast = true;
            target[x] = lastIndex;
        }
    }
    out.setColorTable(palette);
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    return out;
}

}  // namespace

QSize canvasSize(double magnification) {
    return {truncatedSide(640.0 * magnification), truncatedSide(480.0 * magnification)};
}

QImage newCanvas(double magnification) {
    const QSize size = canvasSize(magnification);
    if (size.isEmpty()) return {};
    // A large canvas on huge pages where the system offers them: the first
    // touch of every fresh page of memory is a fault, and on a virtual machine
    // the faults of a 4 KB page each cost more than painting it.
    constexpr size_t kHugePage = size_t(2) << 20;
    const size_t bytes = size_t(size.width()) * 4 * size_t(size.height());
    if (size.width() <= (1 << 24) && bytes >= kHugePage / 2) {
        const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        if (void* memory = std::aligned_alloc(kHugePage, rounded)) {
            madvise(memory, rounded, MADV_HUGEPAGE);  // a request only; it may be refused
            QImage image(static_cast<uchar*>(memory), size.width(), size.height(), qsizetype(size.width()) * 4,
                         QImage::Format_RGB32, std::free, memory);
            if (!image.isNull()) {
                image.fill(Qt::white);
                return image;
            }
            std::free(memory);
        }
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

bool writeCompactPng(const QImage& image, QIODevice& output) {
    if (image.isNull()) return false;
    QImage source = image;
    if (source.format() != QImage::Format_RGB32 && source.format() != QImage::Format_ARGB32)
        source = source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const QImage palette = toPalette(source);
    QImageWriter writer(&output, "png");
    // Qt's PNG scale, 0 to 100, for zlib's levels. The program's pictures are a
    // few flat colours: at 60 a picture is some 18 kB and takes 3 ms; the best
    // compression saves another 5 kB for ten times the time.
    writer.setCompression(60);
    return writer.write(palette.isNull() ? source : palette);
}

void setUpSvgGenerator(QSvgGenerator& generator, QIODevice& output, double magnification) {
    const QSize size = canvasSize(magnification);
    generator.setOutputDevice(&output);
    generator.setResolution(96);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
}

}  // namespace morvant
