// The page's pixels written from its surface's commands: which pixels a line,
// a dotted pen, a wide pen, a box and a clip cover, a line reaching far off
// the picture, and the picture against the renderer's PNG.

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/Render.h"
#include "draw/RecordingSurface.h"
#include "web/PageFace.h"
#include "web/PageRaster.h"

namespace morvant::testing {
namespace {

constexpr std::int32_t kLine = 1, kPixel = 2, kRect = 3, kClip = 5;
constexpr std::int32_t kRed = 0xff0000;

// The picture as rows of '#' (written) and '.' (left transparent).
std::vector<std::string> rows(const PageRaster& raster) {
    std::vector<std::string> out(raster.height(), std::string(raster.width(), '.'));
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            if (raster.pixels()[(std::size_t(y) * raster.width() + x) * 4 + 3] == 0xff) out[y][x] = '#';
        }
    }
    return out;
}

std::vector<std::string> drawn(int width, int height, const std::vector<std::int32_t>& commands) {
    PageRaster raster;
    raster.reset(width, height, false);
    raster.draw(commands);
    return rows(raster);
}

TEST(PageRaster, CoversThePixelsOfEachShape) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> commands;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a line, both ends", {kLine, 1, 1, 6, 1, kRed, 1, 0}, {"........", ".######.", "........"}},
        // y = x / 4 rounded half down: 0, 0.25, 0.5, 0.75, 1 -> 0 0 0 1 1, either way round.
        {"a shallow line", {kLine, 0, 0, 4, 1, kRed, 1, 0}, {"###..", "...##"}},
        {"the same line backwards", {kLine, 4, 1, 0, 0, kRed, 1, 0}, {"###..", "...##"}},
        {"a steep line", {kLine, 0, 0, 1, 3, kRed, 1, 0}, {"#.", "#.", ".#", ".#"}},
        {"dashes: 4 on, 2 off", {kLine, 0, 0, 13, 0, kRed, 1, 1}, {"####..####..##"}},
        {"dots: 1 on, 2 off", {kLine, 0, 0, 9, 0, kRed, 0, 2}, {"#..#..#..#"}},
        {"dash-dot", {kLine, 0, 0, 11, 0, kRed, 1, 3}, {"####..#..###"}},
        // Two pixels wide: the row above too, and one step before the start.
        {"a pen two wide", {kLine, 1, 1, 4, 1, kRed, 2, 0}, {"#####", "#####", "....."}},
        // Wider: then one below, two above, two below... (the start's step only two).
        {"a pen three wide", {kLine, 1, 3, 3, 3, kRed, 3, 0}, {"....", "....", "####", "####", ".###"}},
        {"a pen four wide", {kLine, 1, 4, 2, 4, kRed, 4, 0}, {"...", "...", ".##", "###", "###", ".##", "..."}},
        {"dashes of a pen two wide, in its widths", {kLine, 1, 1, 14, 1, kRed, 2, 1},
         {"#########....##", "#########....##"}},
        {"a box filled, its outline inside",
         {kRect, 1, 1, 4, 4, 0x00ff00, kRed, 1, 0}, {".....", ".###.", ".###.", ".###.", "....."}},
        {"an empty box draws nothing", {kRect, 1, 1, 1, 4, 0x00ff00, kRed, 1, 0}, {"...", "...", "...", "..."}},
        {"a clip cuts what follows", {kLine, 0, 0, 5, 0, kRed, 1, 0, kClip, 2, 0, 4, 2, kLine, 0, 1, 5, 1, kRed, 1, 0},
         {"######", "..##.."}},
        {"pixels outside the picture are left", {kPixel, -1, 0, kRed, kPixel, 2, 0, kRed, kPixel, 3, 0, kRed},
         {"..#"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(drawn(int(c.expected[0].size()), int(c.expected.size()), c.commands), c.expected);
    }
}

TEST(PageRaster, WritesTheColourOverWhiteAndTellsTheRegion) {
    PageRaster raster;
    raster.reset(6, 4, true);
    raster.draw({kPixel, 1, 2, 0x123456, kPixel, 4, 1, 0x123456});
    const auto at = [&](int x, int y) {
        const std::uint8_t* p = &raster.pixels()[(std::size_t(y) * 6 + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(1, 2), (std::vector<int>{0x12, 0x34, 0x56, 0xff}));
    EXPECT_EQ(at(0, 0), (std::vector<int>{0xff, 0xff, 0xff, 0xff}));
    EXPECT_EQ(raster.written(), (PixelRegion{1, 1, 5, 3}));

    raster.reset(6, 4, false);
    EXPECT_TRUE(raster.written().empty());
    EXPECT_EQ(at(1, 2), (std::vector<int>{0, 0, 0, 0}));
}

// A line from far outside to far outside covers, inside the picture, the
// pixels nearest the exact line (here y = x / 3, halves rounded down), and
// costs no walk along its whole length.
TEST(PageRaster, LineReachingFarOffThePicture) {
    PageRaster raster;
    raster.reset(12, 5, false);
    raster.draw({kLine, -1500000000, -500000000, 1500000000, 500000000, kRed, 1, 0});
    std::vector<std::string> expected(5, std::string(12, '.'));
    for (int x = 0; x < 12; ++x) expected[int(std::ceil(x / 3.0 - 0.5))][x] = '#';
    EXPECT_EQ(rows(raster), expected);

    raster.reset(4, 4, false);
    raster.draw({kLine, 2, -2147483647 - 1, 2, 2147483647, kRed, 1, 0});
    EXPECT_EQ(rows(raster), (std::vector<std::string>{"..#.", "..#.", "..#.", "..#."}));
}

// The page's picture of each analysis against the renderer's PNG: outside the
// texts (the browser writes those) the pixels are the window's.
TEST(PageRaster, PictureIsTheRenderersOutsideTheTexts) {
    for (const AnalysisInfo& info : allAnalyses()) {
        SCOPED_TRACE(std::string(info.name));
        PageFace face;
        face.model().setDisplayMagnification(1.5);
        face.paintForPage(true);
        face.model().setAnalysis(info.analysis);
        const PageSurface& surface = face.paintForPage(true);
        const ClientSize size = face.pictureSize();
        PageRaster raster;
        raster.reset(size.width, size.height, true);
        raster.draw(surface.commands());

        RenderOptions options;
        options.analysis = info.analysis;
        options.magnification = 1.5;
        QImage native;
        ASSERT_TRUE(native.loadFromData(renderPng(options), "PNG"));
        native = native.convertToFormat(QImage::Format_RGBA8888);
        ASSERT_EQ(native.width(), raster.width());
        ASSERT_EQ(native.height(), raster.height());

        // The texts' boxes, from their cells, with a margin of 2 pixels.
        std::vector<bool> text(std::size_t(raster.width()) * raster.height());
        const std::vector<std::int32_t>& c = surface.commands();
        for (std::size_t i = 0; i < c.size(); i += c[i] == kLine ? 8 : c[i] == kPixel ? 4 : c[i] == kClip ? 5 : 9) {
            if (c[i] != 4) continue;
            const int x = c[i + 1], y = c[i + 2], cell = c[i + 3];
            const int length = int(surface.texts()[c[i + 8]].size()) * std::max(c[i + 4], cell / 2);
            const bool upright = c[i + 5] == 0, baseline = c[i + 7] == 1;
            const int left = upright ? x : x - cell, right = upright ? x + length : x + cell;
            const int top = upright ? (baseline ? y - cell : y) : y - length, bottom = upright ? y + cell : y;
            for (int row = std::max(0, top - 2); row < std::min(raster.height(), bottom + 2); ++row) {
                for (int col = std::max(0, left - 2); col < std::min(raster.width(), right + 2); ++col)
                    text[std::size_t(row) * raster.width() + col] = true;
            }
        }
        long differ = 0, compared = 0;
        for (int y = 0; y < raster.height(); ++y) {
            const uchar* line = native.constScanLine(y);
            for (int x = 0; x < raster.width(); ++x) {
                const std::size_t at = std::size_t(y) * raster.width() + x;
                if (text[at]) continue;
                ++compared;
                for (int k = 0; k < 3; ++k) {
                    if (line[x * 4 + k] != raster.pixels()[at * 4 + k]) {
                        ++differ;
                        break;
                    }
                }
            }
        }
        EXPECT_GT(compared, 500000);
        EXPECT_LE(differ, compared / 200) << differ << " of " << compared;
    }
}

}  // namespace
}  // namespace morvant::testing
