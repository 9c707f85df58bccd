// Device primitives through the recording surface: each test draws one thing
// and compares the recorded operations with the expected values.
#include "TestSupport.h"
#include "draw/Primitives.h"

namespace morvant {
namespace {

using testing::DrawingTest;
using Primitives = DrawingTest;

// Colour values the recording surface stores for the palette slots the tests draw with; the
// expected ops compare against these raw values.
constexpr Colour kBlack = 0x000000;
constexpr Colour kBlue = 0x0000ff;
constexpr Colour kRed = 0xff0000;
constexpr Colour kWhite = 0xffffff;

TEST_F(Primitives, PrintScaleTruncatesTowardZero) {
    context.printScaleX = 3.7;
    context.printScaleY = 3.7;
    // Products are truncated, not floored: 10 × 3.7 = 37, -1 × 3.7 = -3.7 gives -3, and 3 × 3.7 =
    // 11.1 gives 11.
    EXPECT_EQ(toDeviceX(context, 10), 37);
    EXPECT_EQ(toDeviceX(context, -1), -3);
    EXPECT_EQ(toDeviceY(context, 3), 11);
    context.printScaleX = 1e12;  // held at the int range, not overflowed
    // 2000000 × 1e12 is far past the int range, so the device coordinate is clamped to INT_MAX.
    EXPECT_EQ(toDeviceX(context, 2000000), 2147483647);
}

TEST_F(Primitives, SegmentSetsItsEndPixelWhateverThePen) {
    // The end pixel is recorded as its own PixelOp after the line, so a dotted pen cannot leave
    // (30, 40) unset.
    penSegment(context, 1, 2, 30, 40, ColourSlot::Red, 0, PenStyle::Dot);
    const std::vector<DrawOp> expected = {LineOp{{1, 2}, {30, 40}, kRed, 0, PenStyle::Dot}, PixelOp{{30, 40}, kRed}};
    EXPECT_EQ(surface.ops(), expected);
}

TEST_F(Primitives, MoveLineDotIsAZeroLengthLineAndItsPixel) {
    moveLineDot(context, 7, 9, ColourSlot::Blue, 6, kCopyPen);
    const std::vector<DrawOp> expected = {LineOp{{7, 9}, {7, 9}, kBlue, 6, PenStyle::Solid}, PixelOp{{7, 9}, kBlue}};
    EXPECT_EQ(surface.ops(), expected);
}

TEST_F(Primitives, FilledBoxOrdersCornersAndCoversBoth) {
    // The corners are given in both orders; each call must record the same rectangle, with the
    // smaller corner as `from`.
    filledBox(context, 10, 20, 5, 8, ColourSlot::White);
    filledBox(context, 5, 8, 10, 20, ColourSlot::White);
    const RectOp box{{5, 8}, {11, 21}, kWhite};  // `to` is exclusive: one past both corners
    EXPECT_EQ(surface.ops(), (std::vector<DrawOp>{box, box}));
}

TEST_F(Primitives, DottedLineFollowsThePatternAlongTheLongerAxis) {
    // x spans 20 and y only 3, so the pattern is stepped per x column; the expected columns show
    // pixels drawn in pairs with pairs skipped.
    dottedLine(context, 0, 0, 20, 3, ColourSlot::Black, 0, 0xCCCC);
    std::vector<int> steps;
    for (const PixelOp& pixel : opsOf<PixelOp>()) steps.push_back(pixel.at.x);
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 4, 5, 8, 9, 12, 13, 16, 17, 20}));
    surface.clear();
    dottedLine(context, 5, 5, 5, 5, ColourSlot::Black, 0, 0x8000);  // coinciding ends: the one point
    EXPECT_EQ(opsOf<PixelOp>(), (std::vector<PixelOp>{{{5, 5}, kBlack}}));
}

TEST_F(Primitives, TextCellScalesWithFactorsAndPrintScale) {
    drawText(context, 3, 4, "ab", 0.9, 0.9, ColourSlot::Black, 0);
    context.printScaleX = 7.5;
    context.printScaleY = 7.5;
    // The last argument 0 is recorded as 0 with top-left alignment, and 1 as 90 with baseline
    // alignment, as the expected ops show.
    drawText(context, 10, 20, "x", 1.0, 1.0, ColourSlot::Red, 1);
    // trunc(16 x 0.9) by trunc(8 x 0.9); then 16 x 7.5 by 8 x 7.5 at (75, 150).
    const std::vector<DrawOp> expected = {
        TextOp{{3, 4}, "ab", 14, 7, 0, kBlack, TextAlign::TopLeft},
        TextOp{{75, 150}, "x", 120, 60, 90, kRed, TextAlign::Baseline},
    };
    EXPECT_EQ(surface.ops(), expected);
}

TEST_F(Primitives, ShiftJisTextIsListedAsUtf8) {
    drawText(context, 0, 0, testing::sjis("周波数［Ｈｚ］"), 1.0, 1.0, ColourSlot::Black, 0);
    // An invalid byte sequence must still convert: the decodable part comes through, and the rest
    // becomes the replacement character.
    drawText(context, 0, 0, std::string("\x81\x7c\xff", 3), 1.0, 1.0, ColourSlot::Black, 0);
    const std::vector<TextOp> texts = opsOf<TextOp>();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "周波数［Ｈｚ］");
    EXPECT_EQ(texts[1].text, "－\xEF\xBF\xBD");  // a lone lead byte becomes U+FFFD
}

TEST_F(Primitives, AlertUserBeepsOnceAndFlashesAHundredTimes) {
    alertUser(context);
    EXPECT_EQ(window.beeps(), 1);
    EXPECT_EQ(window.flashes(), 100);
    // 101 ops: the single BeepOp first, followed by the 100 FlashOps.
    std::vector<DrawOp> expected(101, FlashOp{});
    expected.front() = BeepOp{};
    EXPECT_EQ(surface.ops(), expected);
}

TEST_F(Primitives, RasterOperationIsPutBack) {
    // An arbitrary operation, so the test fails if any primitive leaves its own raster operation
    // set instead of restoring the caller's.
    const RasterOp other = static_cast<RasterOp>(7);  // a surface may hold any operation
    surface.setRasterOp(other);
    penSegment(context, 0, 0, 1, 1, ColourSlot::Black, 1, PenStyle::Solid);
    filledBox(context, 0, 0, 1, 1, ColourSlot::Black);
    moveLineDot(context, 0, 0, ColourSlot::Black, 1, kCopyPen);
    EXPECT_EQ(surface.rasterOp(), other);
}

}  // namespace
}  // namespace morvant
