// The draw list's text form: one JSON object a line for each operation value,
// exactly as the golden files hold them.
#include "TestSupport.h"

namespace morvant {
namespace {

// Each operation is checked alone against its exact JSON line, then all of them together as one
// list in the order of the cases, so a change to key order, colour format, style or alignment
// names, or escaping fails here.
TEST(DrawListText, EveryOperationHasItsLine) {
    struct Case {
        const char* name;
        DrawOp op;
        const char* line;
    };
    const Case cases[] = {
        {"mapping", MappingOp{{640, 480}, {960, 720}}, R"({"op":"mapping","window":[640,480],"viewport":[960,720]})"},
        {"line", LineOp{{1, 2}, {30, 40}, 0xff0000, 0, PenStyle::Dot},
         R"({"op":"line","from":[1,2],"to":[30,40],"colour":"#ff0000","width":0,"style":"dot"})"},
        {"dash-dot, negative and large coordinates", LineOp{{-12345, 7}, {2147483647, -2147483647 - 1}, 0x0a0b0c, 6, PenStyle::DashDot},
         R"({"op":"line","from":[-12345,7],"to":[2147483647,-2147483648],"colour":"#0a0b0c","width":6,"style":"dashdot"})"},
        {"dash", LineOp{{0, 0}, {0, 0}, 0, 1, PenStyle::Dash},
         R"({"op":"line","from":[0,0],"to":[0,0],"colour":"#000000","width":1,"style":"dash"})"},
        {"pixel", PixelOp{{7, 9}, 0x0000ff}, R"({"op":"pixel","at":[7,9],"colour":"#0000ff"})"},
        {"rect", RectOp{{5, 8}, {11, 21}, 0xffffff}, R"({"op":"rect","from":[5,8],"to":[11,21],"colour":"#ffffff"})"},
        {"clip", ClipOp{{96, 36}, {768, 492}}, R"({"op":"clip","from":[96,36],"to":[768,492]})"},
        {"text", TextOp{{3, 4}, "ab", 14, 7, 0, 0, TextAlign::TopLeft},
         R"({"op":"text","at":[3,4],"text":"ab","height":14,"width":7,"angle":0,"colour":"#000000","align":"top-left"})"},
        {"text, escaped", TextOp{{75, 150}, "a\"b\\c\n", 120, 60, 90, 0xff0000, TextAlign::Baseline},
         R"({"op":"text","at":[75,150],"text":"a\"b\\c\u000a","height":120,"width":60,"angle":90,"colour":"#ff0000","align":"baseline"})"},
        {"text, Japanese", TextOp{{0, 0}, "周波数［Ｈｚ］", 16, 8, 0, 0, TextAlign::TopLeft},
         R"({"op":"text","at":[0,0],"text":"周波数［Ｈｚ］","height":16,"width":8,"angle":0,"colour":"#000000","align":"top-left"})"},
        {"beep", BeepOp{}, R"({"op":"beep"})"},
        {"flash", FlashOp{}, R"({"op":"flash"})"},
    };
    // Every line of the expected list, the last included, ends with "\n".
    std::string expectedList;
    std::vector<DrawOp> ops;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drawOpLine(c.op), c.line);
        expectedList += std::string(c.line) + "\n";
        ops.push_back(c.op);
    }
    EXPECT_EQ(drawListText(ops), expectedList);
    // writeDrawList adds to what the string already holds instead of replacing it; an empty list
    // gives an empty string, not a lone newline.
    std::string appended = "before\n";
    writeDrawList(appended, ops);
    EXPECT_EQ(appended, "before\n" + expectedList);
    EXPECT_EQ(drawListText({}), "");
}

}  // namespace
}  // namespace morvant
