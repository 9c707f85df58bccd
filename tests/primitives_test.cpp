// Device primitives through the recording surface.
#include "TestSupport.h"
#include "draw/Primitives.h"
#include "shell/DisplayState.h"

namespace morvant {
namespace {

using testing::DrawingTest;
using Primitives = DrawingTest;

TEST_F(Primitives, PrintScaleTruncatesTowardZero) {
    displayState.printScaleX = 3.7;
    displayState.printScaleY = 3.7;
    EXPECT_EQ(toDeviceX(10), 37);
    EXPECT_EQ(toDeviceX(-1), -3);
    EXPECT_EQ(toDeviceY(3), 11);
    displayState.printScaleX = 1e12;  // held at the int range, not overflowed
    EXPECT_EQ(toDeviceX(2000000), 2147483647);
}

TEST_F(Primitives, SegmentSetsItsEndPixelWhateverThePen) {
    penSegment(1, 2, 30, 40, 2, 0, PenStyle::Dot);
    ASSERT_EQ(surface.lines().size(), 2u);
    EXPECT_EQ(surface.lines()[0],
              R"({"op":"line","from":[1,2],"to":[30,40],"colour":"#ff0000","width":0,"style":"dot"})");
    EXPECT_EQ(surface.lines()[1], R"({"op":"pixel","at":[30,40],"colour":"#ff0000"})");
}

TEST_F(Primitives, MoveLineDotIsAZeroLengthLineAndItsPixel) {
    moveLineDot(7, 9, 1, 6, kCopyPen);
    ASSERT_EQ(surface.lines().size(), 2u);
    EXPECT_EQ(surface.lines()[0],
              R"({"op":"line","from":[7,9],"to":[7,9],"colour":"#0000ff","width":6,"style":"solid"})");
    EXPECT_EQ(surface.lines()[1], R"({"op":"pixel","at":[7,9],"colour":"#0000ff"})");
}

TEST_F(Primitives, FilledBoxOrdersCornersAndCoversBoth) {
    filledBox(10, 20, 5, 8, 7);
    filledBox(5, 8, 10, 20, 7);
    ASSERT_EQ(surface.lines().size(), 2u);
    EXPECT_EQ(surface.lines()[0], R"({"op":"rect","from":[5,8],"to":[11,21],"colour":"#ffffff"})");
    EXPECT_EQ(surface.lines()[1], surface.lines()[0]);
}

TEST_F(Primitives, DottedLineFollowsThePatternAlongTheLongerAxis) {
    dottedLine(0, 0, 20, 3, 0, 0, 0xCCCC);
    std::vector<int> steps;
    for (const std::string& line : linesWith({"\"op\":\"pixel\""})) {
        int x = std::stoi(line.substr(line.find('[') + 1));
        steps.push_back(x);
    }
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 4, 5, 8, 9, 12, 13, 16, 17, 20}));
    surface.clear();
    dottedLine(5, 5, 5, 5, 0, 0, 0x8000);  // coinciding ends: the one point
    EXPECT_EQ(countOp("pixel"), 1u);
}

TEST_F(Primitives, TextCellScalesWithFactorsAndPrintScale) {
    drawText(3, 4, "ab", 0.9, 0.9, 0, 0);
    displayState.printScaleX = 7.5;
    displayState.printScaleY = 7.5;
    drawText(10, 20, "x", 1.0, 1.0, 2, 1);
    ASSERT_EQ(surface.lines().size(), 2u);
    EXPECT_EQ(surface.lines()[0], R"({"op":"text","at":[3,4],"text":"ab","height":14,"width":7,"angle":0,)"
                                  R"("colour":"#000000","align":"top-left"})");
    EXPECT_EQ(surface.lines()[1], R"({"op":"text","at":[75,150],"text":"x","height":120,"width":60,"angle":90,)"
                                  R"("colour":"#ff0000","align":"baseline"})");
}

TEST_F(Primitives, ShiftJisTextIsListedAsUtf8) {
    drawText(0, 0, testing::sjis("周波数［Ｈｚ］"), 1.0, 1.0, 0, 0);
    drawText(0, 0, std::string("\x81\x7c\xff", 3), 1.0, 1.0, 0, 0);
    EXPECT_EQ(linesWith({"\"text\":\"周波数［Ｈｚ］\""}).size(), 1u);
    EXPECT_EQ(linesWith({"\"text\":\"－\xEF\xBF\xBD\""}).size(), 1u);
}

TEST_F(Primitives, AlertUserBeepsOnceAndFlashesAHundredTimes) {
    alertUser();
    EXPECT_EQ(window.beeps(), 1);
    EXPECT_EQ(window.flashes(), 100);
    EXPECT_EQ(surface.lines().front(), R"({"op":"beep"})");
    EXPECT_EQ(countOp("flash"), 100u);
}

TEST_F(Primitives, RasterOperationIsPutBack) {
    surface.setRasterOp(7);
    penSegment(0, 0, 1, 1, 0, 1, PenStyle::Solid);
    filledBox(0, 0, 1, 1, 0);
    moveLineDot(0, 0, 0, 1, kCopyPen);
    EXPECT_EQ(surface.rasterOp(), 7);
}

}  // namespace
}  // namespace morvant
