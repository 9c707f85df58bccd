#include "qtdraw/QtOutput.h"

#include <QIODevice>
#include <QImageWriter>
#include <QList>
#include <QRect>
#include <QSvgGenerator>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <png.h>
#include <sys/mman.h>
#include <vector>

namespace morvant {
namespace {

int truncatedSide(double v) {
    if (!(v > 0.0)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    return static_cast<int>(v);
}

// The palette of a picture, colours in order of first appearance, with a
// quick lookup of a colour's index. RGB32 pixels are 0xffRRGGBB by contract;
// they are held to it so that the palette is opaque.
class PaletteIndex {
public:
    explicit PaletteIndex(const QImage& image)
        : forceOpaque_(image.format() == QImage::Format_RGB32 ? 0xff000000u : 0u) {
        indexAt_.fill(-1);
        colours_.reserve(256);
    }

    // The index of the pixel value `pixel`, added when new; -1 when the
    // palette already has 256 colours.
    int indexOf(QRgb pixel) {
        const QRgb colour = pixel | forceOpaque_;
        // Flat pictures come in long runs of one colour: the last one skips the lookup.
        if (haveLast_ && colour == last_) return lastIndex_;
        unsigned slot = (colour * 2654435761u) >> 22;  // top 10 bits of a multiplicative hash
        while (indexAt_[slot] >= 0 && colourAt_[slot] != colour) slot = (slot + 1) & (kSlots - 1);
        if (indexAt_[slot] < 0) {
            if (colours_.size() == 256) return -1;
            indexAt_[slot] = static_cast<std::int16_t>(colours_.size());
            colourAt_[slot] = colour;
            colours_.push_back(colour);
        }
        last_ = colour;
        lastIndex_ = indexAt_[slot];
        haveLast_ = true;
        return lastIndex_;
    }

    // Every colour of `image` looked up once; false when there are more than 256.
    bool collect(const QImage& image) {
        for (int y = 0; y < image.height(); ++y) {
            const QRgb* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                if (indexOf(source[x]) < 0) return false;
        }
        return true;
    }

    const QList<QRgb>& colours() const { return colours_; }
    bool opaque() const {
        return std::all_of(colours_.begin(), colours_.end(), [](QRgb c) { return qAlpha(c) == 255; });
    }

private:
    // Open addressing on a table four times the palette: short probes, no allocation.
    static constexpr unsigned kSlots = 1024;
    QRgb forceOpaque_;
    std::array<QRgb, kSlots> colourAt_{};
    std::array<std::int16_t, kSlots> indexAt_;
    QList<QRgb> colours_;
    QRgb last_ = 0;
    int lastIndex_ = 0;
    bool haveLast_ = false;
};

// An 8-bit palette copy of a 32-bit image whose colours `index` holds.
QImage toPaletteImage(const QImage& image, PaletteIndex& index) {
    QImage out(image.width(), image.height(), QImage::Format_Indexed8);
    if (out.isNull()) return {};
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* target = out.scanLine(y);
        for (int x = 0; x < image.width(); ++x) target[x] = static_cast<uchar>(index.indexOf(source[x]));
    }
    out.setColorTable(index.colours());
    out.setDotsPerMeterX(image.dotsPerMeterX());
    out.setDotsPerMeterY(image.dotsPerMeterY());
    return out;
}

// libpng hands the file to a QIODevice through these; a device that does not
// take every byte fails the whole write.
struct PngSink {
    QIODevice* device = nullptr;
    bool failed = false;
};

void writeToDevice(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    if (!sink->failed && sink->device->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length))
        sink->failed = true;
}
void flushNothing(png_structp) {}
// libpng's own handlers print to standard error; a failure here is only a result.
[[noreturn]] void silentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void silentWarning(png_structp, png_const_charp) {}

// The picture as palette indices packed two pixels to a byte, the left one in
// the high bits, each row padded to whole bytes, as PNG stores 4-bit rows;
// found in one pass over the pixels, with the palette. Empty when the picture
// has more than 16 colours.
std::vector<png_byte> packedNibbles(const QImage& image, PaletteIndex& index) {
    const int width = image.width();
    const size_t stride = (size_t(width) + 1) / 2;
    std::vector<png_byte> packed(stride * size_t(image.height()));
    // Most pairs of pixels are the pair before them again (long runs of one
    // colour): their byte is reused without looking either pixel up.
    std::uint64_t lastPair = 0;
    png_byte lastByte = 0;
    bool haveLast = false;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        png_byte* target = packed.data() + stride * size_t(y);
        int x = 0;
        for (; x + 1 < width; x += 2) {
            std::uint64_t pair;
            std::memcpy(&pair, source + x, sizeof pair);
            if (haveLast && pair == lastPair) {
                target[x / 2] = lastByte;
                continue;
            }
            const int left = index.indexOf(source[x]);
            const int right = index.indexOf(source[x + 1]);
            if ((left | right) & ~15) return {};  // a 17th colour (or the palette full)
            lastPair = pair;
            lastByte = static_cast<png_byte>(left << 4 | right);
            haveLast = true;
            target[x / 2] = lastByte;
        }
        if (x < width) {
            const int left = index.indexOf(source[x]);
            if (left & ~15) return {};
            target[x / 2] = static_cast<png_byte>(left << 4);
        }
    }
    return packed;
}

struct PalettePng {
    int width = 0, height = 0;
    int dotsPerMeterX = 0, dotsPerMeterY = 0;
    int bits = 8;  // a pixel
    const png_color* palette = nullptr;
    int colours = 0;
    const png_bytep* rows = nullptr;
};

// libpng leaves by longjmp on an error: nothing here has a destructor to skip.
// Level 3 of zlib on 4-bit rows is as small as level 6 on 8-bit ones in less
// than half the time (the program's pictures are a few flat colours).
bool encodePalettePng(const PalettePng& p, PngSink* sink) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, silentError, silentWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, sink, writeToDevice, flushNothing);
    png_set_compression_level(png, 3);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, png_uint_32(p.width), png_uint_32(p.height), p.bits, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, p.palette, p.colours);
    if (p.dotsPerMeterX > 0 && p.dotsPerMeterY > 0)
        png_set_pHYs(png, info, png_uint_32(p.dotsPerMeterX), png_uint_32(p.dotsPerMeterY), PNG_RESOLUTION_METER);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(p.rows));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return !sink->failed;
}

// Opaque `colours` and rows of `bits` a pixel, `stride` bytes apart from
// `first`, as a palette PNG of `image`'s size and resolution.
bool writePalettePng(const QImage& image, const QList<QRgb>& colours, int bits, const png_byte* first,
                     size_t stride, QIODevice& output) {
    std::vector<png_color> palette;
    for (QRgb c : colours) palette.push_back({png_byte(qRed(c)), png_byte(qGreen(c)), png_byte(qBlue(c))});
    std::vector<png_bytep> rows(size_t(image.height()));
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = const_cast<png_bytep>(first + stride * y);
    PngSink sink{&output, false};
    return encodePalettePng({image.width(), image.height(), image.dotsPerMeterX(), image.dotsPerMeterY(), bits,
                             palette.data(), int(palette.size()), rows.data()},
                            &sink);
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
    // The program's pictures: at most 16 colours, 4 bits a pixel, one pass.
    {
        PaletteIndex index(source);
        const std::vector<png_byte> packed = packedNibbles(source, index);
        if (!packed.empty() && index.opaque())
            return writePalettePng(source, index.colours(), 4, packed.data(), (size_t(source.width()) + 1) / 2,
                                   output);
    }
    PaletteIndex index(source);
    const bool fits = index.collect(source);
    const QImage indexed = fits ? toPaletteImage(source, index) : QImage();
    if (fits && index.opaque() && !indexed.isNull())
        return writePalettePng(source, index.colours(), 8, indexed.constBits(), size_t(indexed.bytesPerLine()),
                               output);
    // Transparent colours, or too many for a palette: Qt's writer.
    QImageWriter writer(&output, "png");
    writer.setCompression(60);  // Qt's scale, 0 to 100: small and quick
    return writer.write(fits ? indexed : source);
}

void setUpSvgGenerator(QSvgGenerator& generator, QIODevice& output, double magnification) {
    const QSize size = canvasSize(magnification);
    generator.setOutputDevice(&output);
    generator.setResolution(96);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
}

}  // namespace morvant
