// The Qt drawing surface and the picture outputs, pixel by pixel on tiny images.
//
// Most cases run twice: on a 32-bit RGB image, where the surface writes dots,
// end pixels and solid lines straight into the pixels, and on a 24-bit one,
// where everything goes through QPainter. Both must give the same pixels.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QSvgRenderer>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "qtdraw/QtOutput.h"
#include "qtdraw/QtSurface.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

// The surface takes colours as 0xRRGGBB with no alpha byte, while kWhite is a QRgb with full
// alpha, the form QImage::pixel returns, so it compares directly with pixels read back after
// finish().
constexpr Colour kBlack = 0x000000;
constexpr Colour kRed = 0xff0000;
constexpr Colour kBlue = 0x0000ff;
constexpr QRgb kWhite = 0xffffffff;

// Each entry pairs a trace label with an image format; the format alone decides which of the two
// drawing routes the surface takes, so the same case run over both entries compares the routes.
struct Path {
    const char* name;
    QImage::Format format;
};
const Path kPaths[] = {
    {"direct pixels", QImage::Format_RGB32},
    {"painter only", QImage::Format_RGB888},
};

// A white picture with a painter and a surface on it.
class Picture {
public:
    // The painter must be active on the image before the surface is built, since the surface is
    // constructed from it; the optional lets finish() destroy the surface before the painter ends.
    explicit Picture(QImage::Format format = QImage::Format_RGB32, QSize size = {16, 16}, QRgb background = kWhite)
        : image_(size, format) {
        // Filling first gives every pixel the background value, which inked() and inkBounds()
        // treat as blank.
        image_.fill(background);
        painter_.begin(&image_);
        surface_.emplace(painter_);
    }
    // Both accessors reach the surface inside the optional, so tests write picture->line(...) or
    // pass *picture where a QtSurface& is wanted.
    QtSurface& operator*() { return *surface_; }
    QtSurface* operator->() { return &*surface_; }
    // Ends the painting; the picture in 32-bit RGB.
    QImage finish() {
        // Teardown runs in reverse order of setup: the surface, built on the painter, goes while
        // the painter is still active, and only then does painting end.
        surface_.reset();
        painter_.end();
        // Converting to RGB32 lets results from both formats be compared pixel for pixel with one
        // set of QRgb values, alpha always 0xff.
        return image_.convertToFormat(QImage::Format_RGB32);
    }

private:
    QImage image_;
    QPainter painter_;
    std::optional<QtSurface> surface_;
};

using Pixels = std::set<std::pair<int, int>>;

// Returns the coordinates of every pixel that differs from the background in any byte, alpha
// included; the ordered set makes comparisons independent of scan order.
Pixels inked(const QImage& image, QRgb background = kWhite) {
    Pixels out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) out.insert({x, y});
    return out;
}

// Unites one-pixel rectangles; with nothing inked the result stays a null QRect, which isEmpty()
// reports true.
QRect inkBounds(const QImage& image, QRgb background = kWhite) {
    QRect bounds;
    for (const auto& [x, y] : inked(image, background)) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Both ends are inclusive: block(2, 5, 14, 5) is the 13 pixels of row 5 from column 2 to column
// 14.
Pixels block(int left, int top, int right, int bottom) {  // inclusive
    Pixels out;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) out.insert({x, y});
    return out;
}

// Set union; a is taken by value so chained sums such as block(...) + block(...) + Pixels{...}
// build on a copy.
Pixels operator+(Pixels a, const Pixels& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Pen is built as {style, width, colour}; this helper puts width first because most cases vary
// only the width.
Pen pen(int width, Colour colour = kBlack, PenStyle style = PenStyle::Solid) { return Pen{style, width, colour}; }

// --- Mapping ------------------------------------------------------------------

TEST(QtSurfaceMapping, IsotropicScaleIsTheSmallerRatio) {
    struct Case {
        const char* name;
        int viewportW, viewportH;
        double scale;
    };
    // The expected scale is the smaller of viewportW / 640 and viewportH / 480: for 851 x 638 that
    // is 638/480 = 1.3292 against 851/640 = 1.3297. A zero or negative extent must leave the scale
    // at 1.0.
    const Case cases[] = {
        {"magnification 1.5", 960, 720, 1.5},
        {"1.33 truncated: y ratio is the smaller", 851, 638, 638.0 / 480.0},
        {"wide viewport keeps the height's ratio", 1280, 480, 1.0},
        {"tall viewport keeps the width's ratio", 640, 960, 1.0},
        {"zero extent is refused", 0, 0, 1.0},
        {"negative extent is refused", -640, 480, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh picture for each case, so a refused mapping is checked against the default
        // rather than against the previous case's scale.
        Picture picture;
        picture->setMapping(640, 480, c.viewportW, c.viewportH);
        EXPECT_EQ(picture->scale(), c.scale);
    }
    // The right edge at 1.33: 639 x 638/480 = 849.3; the x ratio would give 849.7.
    Picture picture(QImage::Format_RGB32, {860, 2});
    picture->setMapping(640, 480, 851, 638);
    picture->setPixel({639, 0}, kBlack);
    EXPECT_EQ(inked(picture.finish()), (Pixels{{849, 0}}));
}

TEST(QtSurfaceMapping, WithoutMappingOneUnitIsOneDot) {
    Picture picture;
    // With no setMapping call the scale is exactly 1.0 and a logical point lands on the same
    // device pixel.
    EXPECT_EQ(picture->scale(), 1.0);
    picture->setPixel({7, 9}, kBlack);
    EXPECT_EQ(inked(picture.finish()), (Pixels{{7, 9}}));
}

TEST(QtSurfaceMapping, ResolutionIsTheDevices) {
    QImage image(4, 4, QImage::Format_RGB32);
    // 120 / 0.0254 = 4724.4 rounds to 4724, and 4724 x 0.0254 reads back as 119.99, so truncating
    // the resolution instead of rounding it would report 119; the same holds for 144.
    image.setDotsPerMeterX(qRound(120 / 0.0254));
    image.setDotsPerMeterY(qRound(144 / 0.0254));
    QPainter painter(&image);
    QtSurface surface(painter);
    EXPECT_EQ(surface.dpiX(), 120);
    EXPECT_EQ(surface.dpiY(), 144);
}

// --- Pixels, lines, rectangles --------------------------------------------------

TEST(QtSurfacePixels, SetPixelIsOneDevicePixelAtTheRoundedPoint) {
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        Picture picture(path.format);
        // A 960 x 720 viewport over 640 x 480 gives a scale of exactly 1.5 in both directions.
        picture->setMapping(640, 480, 960, 720);
        picture->setPixel({3, 3}, kRed);  // 4.5 rounds up to 5
        // 8 x 1.5 = 12 and 2 x 1.5 = 3 need no rounding, so this pixel checks the mapping alone.
        picture->setPixel({8, 2}, kBlue);
        QImage image = picture.finish();
        EXPECT_EQ(inked(image), (Pixels{{5, 5}, {12, 3}}));
        // The pixel carries the exact colour asked for, with no blending against the white
        // beneath.
        EXPECT_EQ(image.pixel(5, 5), 0xffff0000);
    }
}

TEST(QtSurfacePixels, LineEndsAndPixelsShareTheRounding) {
    // The primitives draw a line and then set its end pixel: under any mapping
    // the two must meet, and a dot must land where the pixel does.
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        // 24 x 24 because the dot at logical 11 maps to 16.5, rounded to device row 17.
        Picture picture(path.format, {24, 24});
        picture->setMapping(640, 480, 960, 720);
        picture->moveTo({1, 3});
        picture->lineTo({9, 3});  // device (2, 5) to (14, 5)
        // The end pixel set after the line must fall on device (14, 5), which is already inked;
        // any other rounding would add a stray pixel and break the equality below.
        picture->setPixel({9, 3}, kBlack);
        picture->line({5, 11}, {5, 11});  // device (8, 17)
        picture->setPixel({5, 11}, kBlack);
        EXPECT_EQ(inked(picture.finish()), block(2, 5, 14, 5) + block(8, 17, 8, 17));
    }
}

TEST(QtSurfaceLines, CosmeticLinesCoverBothEnds) {
    // The platform leaves the end point out and the primitives set it; a line
    // drawn here may show it, but must never lose its start, in any direction.
    struct Case {
        const char* name;
        Point from, to;
        Pixels pixels;
    };
    // Expected sets hold every pixel from start to end inclusive; a 45-degree diagonal covers one
    // pixel per step, and a zero-length line still covers its single point.
    const Case cases[] = {
        {"rightwards", {2, 3}, {6, 3}, block(2, 3, 6, 3)},
        {"leftwards", {6, 5}, {2, 5}, block(2, 5, 6, 5)},
        {"downwards", {8, 2}, {8, 6}, block(8, 2, 8, 6)},
        {"upwards", {10, 6}, {10, 2}, block(10, 2, 10, 6)},
        {"diagonal", {12, 2}, {14, 4}, Pixels{{12, 2}, {13, 3}, {14, 4}}},
        {"diagonal backwards", {14, 12}, {12, 14}, Pixels{{14, 12}, {13, 13}, {12, 14}}},
        {"zero length", {3, 12}, {3, 12}, Pixels{{3, 12}}},
    };
    // Every case runs on both routes, and the trace names both so a failure shows which one broke.
    for (const Path& path : kPaths) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path.name) + ": " + c.name);
            Picture picture(path.format);
            picture->line(c.from, c.to);
            EXPECT_EQ(inked(picture.finish()), c.pixels);
        }
    }
}

TEST(QtSurfaceLines, PenWidthScalesWithTheMapping) {
    struct Case {
        const char* name;
        int width;
        int viewportW;  // of 640
        int rows;       // across a horizontal line
    };
    // The expected thickness is the width times the scale, rounded, and never less than one pixel:
    // width 2 at 1.5 gives 3, width 1 at 0.4 gives 0.4, which rounds to 0 and is raised to 1.
    // Width 0 stays one pixel even at scale 3.
    const Case cases[] = {
        {"width 0 stays one pixel", 0, 1920, 1},
        {"width 1 unscaled", 1, 640, 1},
        {"width 1 at 1.5 rounds to 2", 1, 960, 2},
        {"width 2 at 1.5", 2, 960, 3},
        {"width 4 unscaled", 4, 640, 4},
        {"width 1 at 0.4 rounds to 0 but is still a pixel", 1, 256, 1},
    };
    for (const Path& path : kPaths) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path.name) + ": " + c.name);
            Picture picture(path.format, {40, 40});
            // The viewport height is kept at three quarters of its width, so both ratios match and
            // the scale is viewportW / 640; for 256 that is 192 / 480 = 0.4 in both directions.
            picture->setMapping(640, 480, c.viewportW, c.viewportW * 3 / 4);
            picture->selectPen(pen(c.width));
            picture->line({2, 10}, {12, 10});
            // Column 7 lies midway between the line's ends at 2 and 12, away from any cap, so the
            // count in that column is the line's thickness.
            const int middle = picture->toDevice(7);
            QImage image = picture.finish();
            int rows = 0;
            // Every non-white pixel in the whole column counts, so a line of the right thickness
            // drawn on the wrong rows still passes this count.
            for (int y = 0; y < image.height(); ++y) rows += image.pixel(middle, y) != kWhite;
            EXPECT_EQ(rows, c.rows);
        }
    }
}

TEST(QtSurfaceLines, ZeroLengthWidePenIsADotOfItsWidth) {
    // The printed dotted grids are made of such dots.
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        {
            Picture picture(path.format, {32, 32});
            picture->selectPen(pen(6, kBlue));
            picture->moveTo({16, 16});
            picture->lineTo({16, 16});
            QImage image = picture.finish();
            // A 6-pixel dot centred on device 16 spans columns and rows 13 to 18.
            EXPECT_EQ(inkBounds(image), QRect(13, 13, 6, 6));
            EXPECT_EQ(image.pixel(16, 16), 0xff0000ff);
            EXPECT_EQ(image.pixel(13, 13), kWhite) << "a round dot leaves its corners";
        }
        {
            Picture picture(path.format);
            picture->selectPen(pen(2));
            picture->line({8, 8}, {8, 8});
            // With an even width of 2 the dot covers 7..8 in both directions: the extra pixel lies
            // up and left of the point rather than below and right.
            EXPECT_EQ(inked(picture.finish()), block(7, 7, 8, 8));
        }
    }
}

TEST(QtSurfaceLines, DottedGapsArePaintedUntilTheBackgroundIsTransparent) {
    // A new surface is a fresh device context: its background is opaque white.
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        // A red fill distinguishes gaps painted with the white background from gaps left
        // untouched.
        const QRgb red = 0xffff0000;
        Picture picture(path.format, {16, 16}, red);
        picture->selectPen(pen(0, kBlack, PenStyle::Dot));
        picture->line({0, 2}, {15, 2});
        // From here on the gaps in dotted lines keep whatever is beneath them.
        picture->setTransparentBackground();
        picture->line({0, 5}, {15, 5});
        QImage image = picture.finish();
        std::set<QRgb> opaqueRow, transparentRow;
        for (int x = 0; x < 16; ++x) {
            opaqueRow.insert(image.pixel(x, 2));
            transparentRow.insert(image.pixel(x, 5));
        }
        // Only black and white on row 2 means every gap was painted opaque white over the red.
        EXPECT_EQ(opaqueRow, (std::set<QRgb>{0xff000000, kWhite}));
        EXPECT_EQ(transparentRow, (std::set<QRgb>{0xff000000, red}));
        EXPECT_EQ(image.pixel(0, 2), 0xff000000u) << "the pattern starts with a dot";
    }
}

TEST(QtSurfaceLines, FarEndsAreCutAtTheImage) {
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        Picture picture(path.format);
        picture->setMapping(640, 480, 960, 720);
        // 2000000000 x 1.5 = 3e9 exceeds INT_MAX (2147483647), yet the row must still run from
        // device 3 to the image's last column, with no wrap to a negative end.
        picture->line({2, 2}, {2000000000, 2});  // beyond the int range once mapped
        EXPECT_EQ(inked(picture.finish()), block(3, 3, 15, 3));
    }
}

TEST(QtSurfaceRectangles, RightAndBottomEdgesAreLeftOut) {
    struct Case {
        const char* name;
        int viewportW;
        Point from, to;
        Pixels pixels;
    };
    // Rectangles cover from the smaller corner up to, but not including, the larger: (4, 4) to (5,
    // 5) is one pixel and a zero width draws nothing. At 1.5, (2, 2) to (4, 4) maps to 3 and 6, so
    // columns 3..5. The full int range must fill the image without overflow.
    const Case cases[] = {
        {"in order", 640, {2, 3}, {6, 8}, block(2, 3, 5, 7)},
        {"corners swapped", 640, {6, 8}, {2, 3}, block(2, 3, 5, 7)},
        {"one pixel", 640, {4, 4}, {5, 5}, block(4, 4, 4, 4)},
        {"empty", 640, {4, 4}, {4, 9}, {}},
        {"mapped at 1.5", 960, {2, 2}, {4, 4}, block(3, 3, 5, 5)},
        {"far beyond the image", 640, {-2147483647 - 1, -5}, {2147483647, 2000000000}, block(0, 0, 15, 15)},
    };
    for (const Path& path : kPaths) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(path.name) + ": " + c.name);
            Picture picture(path.format);
            picture->setMapping(640, 480, c.viewportW, c.viewportW * 3 / 4);
            // Pen and brush share a colour, so these cases test which pixels are covered, not how
            // outline and fill divide them.
            picture->selectPen(pen(0, kBlue));
            picture->selectBrush(Brush{kBlue});
            picture->rectangle(c.from, c.to);
            EXPECT_EQ(inked(picture.finish()), c.pixels);
        }
    }
}

TEST(QtSurfaceRectangles, OutlineInPenFillInBrush) {
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        Picture picture(path.format);
        picture->selectPen(pen(0, kRed));
        picture->selectBrush(Brush{kBlue});
        // The rectangle covers 2..6; its one-pixel outline in red lies on columns and rows 2 and
        // 6, and the blue fill is everything inside.
        picture->rectangle({2, 2}, {7, 7});
        QImage image = picture.finish();
        for (int y = 2; y <= 6; ++y) {
            for (int x = 2; x <= 6; ++x) {
                const bool edge = x == 2 || x == 6 || y == 2 || y == 6;
                EXPECT_EQ(image.pixel(x, y), edge ? 0xffff0000 : 0xff0000ff) << x << "," << y;
            }
        }
        // Nothing is drawn outside the 5 x 5 square, so the outline also leaves out column and row
        // 7.
        EXPECT_EQ(inkBounds(image), QRect(2, 2, 5, 5));
    }
}

// --- Clip ------------------------------------------------------------------------

TEST(QtSurfaceClip, DeviceRectangleWithoutRightAndBottom) {
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        Picture picture(path.format);
        picture->setMapping(640, 480, 960, 720);  // the clip ignores the mapping
        // Device pixels 4..7 stay drawable even though the mapping would have turned these corners
        // into 6 and 12.
        picture->selectClipRect({4, 4}, {8, 8});
        picture->selectBrush(Brush{kBlack});
        // Mapped to 0..15 the rectangle would cover the whole image, so everything inked comes
        // from the clip.
        picture->rectangle({0, 0}, {10, 10});
        EXPECT_EQ(inked(picture.finish()), block(4, 4, 7, 7));
    }
}

TEST(QtSurfaceClip, EachClipReplacesTheLast) {
    // As the plot code does it: a panel's clip, then the window's, then the other
    // panel's, with every kind of drawing under each.
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        Picture picture(path.format, {20, 20});
        const Point upperFrom{2, 2}, upperTo{10, 8};
        const Point lowerFrom{2, 12}, lowerTo{10, 18};
        // Two rounds, so each clip is selected again after the others and must drop what they left
        // behind.
        for (int round = 0; round < 2; ++round) {
            picture->selectClipRect(upperFrom, upperTo);
            picture->line({3, 4 + round}, {6, 4 + round});  // inside, under the other panel's clip from round 1
            // A full-window clip between the two panel clips, as in the comment above.
            picture->selectClipRect({0, 0}, {20, 20});
            picture->selectClipRect(lowerFrom, lowerTo);
            // The lower clip keeps columns 2..9 of row 14, since its right edge at 10 is left out.
            picture->line({0, 14}, {19, 14});  // across both sides
            picture->setPixel({1, 15}, kBlack);  // outside
            picture->setPixel({9, 17}, kBlack);  // inside
        }
        picture->selectClipRect(upperFrom, upperTo);
        // The upper clip keeps rows 2..7 of this column, its bottom edge at 8 left out.
        picture->line({5, 0}, {5, 19});  // across top and bottom
        picture->selectPen(pen(0, kBlack, PenStyle::Dot));
        // The background is still opaque white, so the gaps are painted white on this white
        // picture and only the dots count as ink.
        picture->line({2, 7}, {19, 7});  // dotted, across the right edge
        QImage image = picture.finish();
        // Rows 4 and 5 hold the upper lines from rounds 0 and 1; the pixel at (1, 15) is missing
        // because it lies left of the lower clip.
        Pixels expected = block(3, 4, 6, 5) + block(2, 14, 9, 14) + Pixels{{9, 17}} + block(5, 2, 5, 7);
        // Dots fall every third column from the line's start, so 2, 5 and 8 are the ones left of
        // the clip's right edge at 10.
        for (int x = 2; x <= 9; x += 3) expected.insert({x, 7});
        EXPECT_EQ(inked(image), expected);
    }
}

TEST(QtSurfaceClip, WholeIntRangeClipsNothing) {
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        Picture picture(path.format);
        // Corners at INT_MIN and INT_MAX must give a clip containing the whole image, with no
        // overflow in width or height.
        picture->selectClipRect({-2147483647 - 1, -2147483647 - 1}, {2147483647, 2147483647});
        picture->line({0, 8}, {15, 8});
        picture->setPixel({15, 15}, kBlack);
        // The pixel at (15, 15) checks that the image's last column and row stay drawable.
        EXPECT_EQ(inked(picture.finish()), block(0, 8, 15, 8) + block(15, 15, 15, 15));
    }
}

TEST(QtSurfaceClip, EmptyClipDrawsNothing) {
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        Picture picture(path.format);
        // Zero width: the left edge at 6 equals the right edge, which is left out, so no column is
        // drawable.
        picture->selectClipRect({6, 6}, {6, 12});
        picture->line({0, 8}, {15, 8});
        // Column 6 is the clip's own left edge; the pixel must still be refused.
        picture->setPixel({6, 8}, kBlack);
        picture->selectBrush(Brush{kBlack});
        picture->rectangle({0, 0}, {16, 16});
        EXPECT_TRUE(inked(picture.finish()).empty());
    }
}

// --- Text ------------------------------------------------------------------------

TEST(QtSurfaceText, CellOfTheChosenFontIsTheRequestedOne) {
    struct Case {
        const char* name;
        int cell, halfWidth;
    };
    // halfWidth is half the cell, rounded down, as the 19 / 9 case shows.
    const Case cases[] = {
        {"screen 1.0", 16, 8},      {"screen 1.5", 24, 12},        {"tick labels at 1.5", 21, 10},
        {"tick labels at 1.0", 14, 7}, {"printer 600 dpi", 144, 72}, {"odd cell", 19, 9},
    };
    // A one-pixel device is enough: it only supplies the resolution the font is measured against.
    QImage device(1, 1, QImage::Format_RGB32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QFont font = textCellFont(c.cell, c.halfWidth, &device);
        QFontMetricsF metrics(font, &device);
        // Ascent plus descent must come within one pixel of the cell, a half-width digit within
        // half a pixel of halfWidth, and a full-width character within one pixel of two half
        // widths.
        EXPECT_NEAR(metrics.ascent() + metrics.descent(), c.cell, 1.0);
        EXPECT_NEAR(metrics.horizontalAdvance(QLatin1Char('0')), c.halfWidth, 0.5);
        EXPECT_NEAR(metrics.horizontalAdvance(QString::fromUtf8("利")), 2 * c.halfWidth, 1.0);
        // The family is checked only where it is installed, so the test also runs on machines
        // without it.
        if (QFontDatabase::hasFamily(QStringLiteral("IPAMincho"))) {
            EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("IPAMincho"));
        }
    }
}

// The size is the nearest of the five around the first estimate, the smaller
// on a tie, for every cell a picture may ask for: the search that measures
// only some of them must pick what measuring all five picks.
TEST(QtSurfaceText, ChosenSizeIsTheNearestOfAllFiveCandidates) {
    QImage device(1, 1, QImage::Format_RGB32);
    // A half width of 0 gives the base font whose family and settings every candidate size reuses.
    const QFont base = textCellFont(16, 0, &device);
    // The cell in whole pixels that a given pixel size actually measures on the device.
    const auto cellAt = [&](int pixelSize) {
        QFont font = base;
        font.setPixelSize(pixelSize);
        QFontMetrics metrics(font, &device);
        return metrics.ascent() + metrics.descent();
    };
    for (int wanted = 1; wanted <= 160; ++wanted) {
        // At least 1 keeps the divisor positive should a tiny size measure 0.
        const double cellAtWanted = std::max(1, cellAt(wanted));
        // The estimate is wanted squared over the cell the wanted size measures: if size 16
        // measured 18, the guess is round(16 x 16 / 18) = round(14.2) = 14.
        const int guess = std::max(1, static_cast<int>(std::lround(wanted * (wanted / cellAtWanted))));
        int best = 0, bestError = INT_MAX;
        // The candidates are the guess and two sizes either side, clamped at 1, so fewer than five
        // below a guess of 3; the strict < over rising sizes keeps the smaller on a tie.
        for (int size = std::max(1, guess - 2); size <= guess + 2; ++size)
            if (std::abs(cellAt(size) - wanted) < bestError) bestError = std::abs(cellAt(size) - wanted), best = size;
        EXPECT_EQ(textCellFont(wanted, 0, &device).pixelSize(), best) << "cell " << wanted;
    }
}

TEST(QtSurfaceText, TopLeftTextLiesBelowAndRightOfItsAnchor) {
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        Picture picture(path.format, {64, 40});
        picture->selectFont(Font{16, 8, 0});
        picture->setTextColour(kBlue);
        picture->setTextAlign(TextAlign::TopLeft);
        // Without this the text would be drawn on an opaque box, inking its whole cell.
        picture->setTransparentBackground();
        picture->textOut({4, 6}, "0123");
        QImage image = picture.finish();
        const QRect ink = inkBounds(image);
        EXPECT_GE(ink.left(), 4);
        EXPECT_GE(ink.top(), 6);
        // The 16-unit cell starting at row 6 ends at row 21.
        EXPECT_LE(ink.bottom(), 6 + 15);
        // Three digits end at 4 + 24; ink beyond that shows the fourth digit was drawn.
        EXPECT_GT(ink.right(), 4 + 24) << "four half-width digits, 8 units each";
        EXPECT_LE(ink.right(), 4 + 32);
        std::set<QRgb> colours;
        for (const auto& [x, y] : inked(image)) colours.insert(image.pixel(x, y));
        // A single colour means no antialiased edge shades were written.
        EXPECT_EQ(colours, (std::set<QRgb>{0xff0000ff})) << "aliased: the text colour only";
    }
}

TEST(QtSurfaceText, AngledTextReadsUpwardsFromItsBaseline) {
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        Picture picture(path.format, {48, 64});
        picture->selectFont(Font{16, 8, 900});
        picture->setTextAlign(TextAlign::Baseline);
        picture->setTransparentBackground();
        picture->textOut({30, 50}, "0123");
        const QRect ink = inkBounds(picture.finish());
        // Read upwards, the string begins at the anchor, so no ink falls below its row.
        EXPECT_LE(ink.bottom(), 50) << "starts at the anchor and goes up";
        // Ink above row 26 means more than three digits' length was drawn upwards.
        EXPECT_LT(ink.top(), 50 - 24);
        EXPECT_LT(ink.right(), 30) << "glyphs stand left of their baseline";
        EXPECT_GE(ink.left(), 30 - 16);
    }
}

TEST(QtSurfaceText, ShiftJisTextAndCellScaleWithTheMapping) {
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        Picture picture(path.format, {80, 40});
        picture->setMapping(640, 480, 960, 720);
        picture->selectFont(Font{16, 8, 0});
        picture->setTransparentBackground();
        // toSjis gives Shift JIS bytes, so textOut must decode them before drawing.
        picture->textOut({2, 2}, toSjis("利得"));  // two full-width characters: 32 units
        const QRect ink = inkBounds(picture.finish());
        // The anchor (2, 2) maps to device (3, 3) at 1.5.
        EXPECT_GE(ink.left(), 3);
        EXPECT_GE(ink.top(), 3);
        // 32 units x 1.5 = 48 device pixels; more than 40 shows the text was scaled along with its
        // anchor.
        EXPECT_GT(ink.right(), 3 + 40);
        EXPECT_LE(ink.right(), 3 + 48);
        // The cell of 16 units becomes 24 pixels, ending at row 3 + 23.
        EXPECT_LE(ink.bottom(), 3 + 23);
    }
}

TEST(QtSurfaceText, ClippedAndEmptyTexts) {
    for (const Path& path : kPaths) {
        SCOPED_TRACE(path.name);
        Picture picture(path.format, {64, 40});
        picture->setTransparentBackground();
        // An empty string must draw nothing and must not fail.
        picture->textOut({4, 4}, "");
        picture->selectClipRect({0, 0}, {12, 40});
        // Unclipped, four digits would reach column 36; the clip's right edge at 12 is left out,
        // so ink stops at 11.
        picture->textOut({4, 4}, "8888");
        const QRect ink = inkBounds(picture.finish());
        // Some ink must remain, so clipping cuts the text rather than dropping it whole.
        EXPECT_FALSE(ink.isEmpty());
        EXPECT_LE(ink.right(), 11);
    }
}

// --- Picture outputs ----------------------------------------------------------

TEST(QtOutput, CanvasIsTheTruncatedMagnifiedPicture) {
    struct Case {
        const char* name;
        double magnification;
        QSize size;
    };
    // The canvas is 640 x 480 times the magnification with each side truncated: 640 x 1.33 = 851.2
    // gives 851, 480 x 1.33 = 638.4 gives 638.
    const Case cases[] = {
        {"1.5", 1.5, {960, 720}},     {"1.33 truncates", 1.33, {851, 638}}, {"1.2", 1.2, {768, 576}},
        {"0 is empty", 0.0, {0, 0}},  {"negative is empty", -1.0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(canvasSize(c.magnification), c.size);
    }
    // 0.05 gives 32 x 24, a canvas small enough to scan whole.
    QImage canvas = newCanvas(0.05);
    EXPECT_EQ(canvas.size(), QSize(32, 24));
    EXPECT_EQ(canvas.format(), QImage::Format_RGB32);
    // A new canvas is entirely white.
    EXPECT_EQ(inked(canvas), Pixels{});
    // A magnification of 0 gives a null image rather than an empty one of some format.
    EXPECT_TRUE(newCanvas(0.0).isNull());
}

// The format is named so decoding does not depend on guessing from the bytes.
QImage readPng(const QByteArray& bytes) { return QImage::fromData(bytes, "PNG"); }

// Every pixel comes back; the file stores as few bits a pixel as the colours
// need (read from its header), and the resolution goes with it.
TEST(QtOutput, CompactPngKeepsEveryPixel) {
    // 0.1 gives 64 x 48; both rectangles lie inside it.
    QImage flat = newCanvas(0.1);  // white, navy and yellow
    {
        // The painter's scope ends before the image is changed or written.
        QPainter painter(&flat);
        painter.fillRect(3, 4, 20, 10, QColor(0, 0, 128));
        painter.fillRect(30, 20, 5, 5, QColor(255, 255, 0));
    }
    // A set resolution must survive the round trip through the file.
    flat.setDotsPerMeterX(7559);
    flat.setDotsPerMeterY(7559);
    QImage odd(33, 7, QImage::Format_RGB32);  // 16 colours, an odd width
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 33; ++x) odd.setPixel(x, y, qRgb((x * 7 + y) % 16 * 16, 0, 255));
    QImage many(20, 10, QImage::Format_RGB32);  // 200 colours
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) many.setPixel(x, y, qRgb(x * 12, y * 25, 7));
    QImage gradient(30, 20, QImage::Format_RGB32);  // 600 colours
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) gradient.setPixel(x, y, qRgb(x * 8, y * 12, 7));
    QImage seeThrough(8, 8, QImage::Format_ARGB32);  // two colours, one half transparent
    seeThrough.fill(qRgba(255, 0, 0, 255));
    // Alpha 128 at one pixel; the round trip must keep it exactly.
    seeThrough.setPixel(3, 3, qRgba(0, 0, 255, 128));

    struct Case {
        const char* name;
        const QImage* image;
        int bitsAPixel;  // 0: not a palette image
    };
    // The expected depths are 4 bits for 3 and for 16 colours, 8 bits for 200, and 8 bits also for
    // the two-colour transparent image.
    for (const Case& c : {Case{"flat", &flat, 4}, Case{"odd width", &odd, 4}, Case{"200 colours", &many, 8},
                          Case{"600 colours", &gradient, 0}, Case{"transparent", &seeThrough, 8}}) {
        SCOPED_TRACE(c.name);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // writeCompactPng writes into a device already open for writing.
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(writeCompactPng(*c.image, buffer));
        const QImage back = readPng(bytes);
        // Converting back to the source format lets the comparison hold whatever format the
        // decoder chose.
        EXPECT_EQ(back.convertToFormat(c.image->format()), *c.image);
        // In the PNG header, 8 signature bytes, the chunk length, the IHDR tag, width and height
        // take 24 bytes; byte 24 is the bit depth and byte 25 the colour type, where 3 means
        // indexed colour.
        ASSERT_GT(bytes.size(), 26);
        EXPECT_EQ(bytes[25] == 3, c.bitsAPixel > 0) << "colour type " << int(bytes[25]);
        if (c.bitsAPixel > 0) {
            EXPECT_EQ(int(bytes[24]), c.bitsAPixel);
        }
        EXPECT_EQ(back.dotsPerMeterX(), c.image->dotsPerMeterX());
    }
    QBuffer unused;
    unused.open(QIODevice::WriteOnly);
    // A null image writes nothing and reports failure, so the buffer is never consulted.
    EXPECT_FALSE(writeCompactPng(QImage(), unused));
}

TEST(QtOutput, SvgPictureIsInDevicePixels) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    // Magnification 1.5 sets both the size and the view box to 960 x 720 device pixels.
    setUpSvgGenerator(generator, buffer, 1.5);
    EXPECT_EQ(generator.size(), QSize(960, 720));
    EXPECT_EQ(generator.viewBox(), QRect(0, 0, 960, 720));
    {
        QPainter painter(&generator);
        QtSurface surface(painter);
        surface.setMapping(640, 480, 960, 720);
        surface.selectFont(Font{16, 8, 900});
        surface.setTransparentBackground();
        // The surface decodes these Shift JIS bytes; the generator's output must then carry the
        // Unicode characters, as checked below.
        surface.textOut({20, 200}, toSjis("位相"));
    }
    const std::string svg = bytes.toStdString();
    EXPECT_NE(svg.find("viewBox=\"0 0 960 720\""), std::string::npos);
    EXPECT_NE(svg.find("位相"), std::string::npos) << "vector output keeps the text as text";
}

// The same drawing as an SVG file, read back by Qt's SVG renderer without
// antialiasing, gives the raster picture's pixels: strokes run through the
// middle of their pixels, and the clip that the SVG generator cannot write is
// cut into the geometry.
TEST(QtOutput, SvgStrokesAndClipLandOnTheRasterPixels) {
    // One drawing routine for both outputs, so any difference in pixels comes from the output
    // route alone.
    auto draw = [](QtSurface& surface) {
        surface.setMapping(640, 480, 960, 720);
        surface.line({1, 1}, {14, 1});  // cosmetic
        surface.selectPen(pen(1, kBlue));  // two pixels at 1.5
        surface.line({2, 4}, {2, 12});
        surface.selectPen(pen(0, kRed));
        surface.selectBrush(Brush{kBlue});
        surface.rectangle({5, 5}, {9, 8});
        surface.setPixel({15, 15}, kRed);
        // The clip is in device pixels, not mapped: columns 6..17 and rows 18..26 stay drawable.
        surface.selectClipRect({6, 18}, {18, 27});
        // Row 14 maps to 21, inside the clip's rows, and the line spans 0..30, past both sides.
        surface.line({0, 14}, {20, 14});   // cut at both sides
        // Column 8 maps to 12, inside the clip, and the line spans rows 15..30, past both the top
        // and the bottom.
        surface.line({8, 10}, {8, 20});    // cut at top and bottom
        surface.selectPen(pen(1, kBlack));
        surface.line({16, 15}, {16, 20});  // two pixels wide along the right edge
        // (3, 13) maps to (5, 20), one column left of the clip.
        surface.setPixel({3, 13}, kRed);   // outside
    };
    Picture raster(QImage::Format_RGB32, {32, 32});
    draw(*raster);
    const QImage expected = raster.finish();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    setUpSvgGenerator(generator, buffer, 0.05);  // 32 x 24
    // Size and view box are overridden to match the 32 x 32 raster picture, so one SVG unit is one
    // device pixel.
    generator.setSize({32, 32});
    generator.setViewBox(QRect(0, 0, 32, 32));
    {
        QPainter painter(&generator);
        QtSurface surface(painter);
        draw(surface);
    }
    QSvgRenderer renderer(bytes);
    QImage drawn(32, 32, QImage::Format_RGB32);
    // White like the raster picture's background, so untouched pixels compare equal.
    drawn.fill(kWhite);
    {
        QPainter painter(&drawn);
        renderer.render(&painter);
    }
    // Positions first, which gives a readable difference on failure; the full comparison below
    // also checks the colours.
    EXPECT_EQ(inked(drawn), inked(expected));
    EXPECT_TRUE(drawn == expected) << "same pixels in other colours";
}

}  // namespace
}  // namespace morvant
