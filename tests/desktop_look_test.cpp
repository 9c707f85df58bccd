// How the pictures look on today's desktops: crisp high-resolution PNGs of the
// same layout (--scale), tagged with their resolution, and the accessible
// palette, checked against the definitions of contrast and colour-vision
// deficiency rather than against the program's own arithmetic.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>

#include "TestSupport.h"
#include "app/Render.h"
#include "app/RenderCommandLine.h"
#include "graph/GraphFrame.h"
#include "shell/ExploreMenu.h"
#include "shell/MainWindow.h"
#include "shell/WindowTrace.h"

namespace morvant::testing {
namespace {

// --- colour science, written from the definitions ------------------------------

double linear(int channel) {
    // Converts an 8-bit sRGB channel to linear light with the sRGB decoding curve. Channels up to
    // 10 (0.04045 × 255 ≈ 10.3) are scaled linearly, and brighter ones follow the 2.4 power. For
    // example, 0 gives 0 and 255 gives 1.0.
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

using Rgb = std::array<double, 3>;

// As the shifts show, a Colour packs red in bits 16–23, green in bits 8–15 and blue in bits 0–7.
// Anything above bit 23 is masked away.
Rgb linearRgb(Colour colour) {
    return {linear((colour >> 16) & 0xff), linear((colour >> 8) & 0xff), linear(colour & 0xff)};
}

// WCAG 2 relative luminance and contrast ratio.
double luminance(const Rgb& c) { return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]; }
// White has luminance 1, so (1 + 0.05) / (L + 0.05) is the ratio with white as the lighter colour.
// Black gives 21 and white itself gives 1.
double contrastAgainstWhite(Colour colour) { return 1.05 / (luminance(linearRgb(colour)) + 0.05); }

// Machado, Oliveira and Fernandes (2009), severity 1.0, on linear RGB.
using Matrix = std::array<Rgb, 3>;
// Each row yields one output channel as a weighted sum of the linear red, green and blue inputs;
// seenWith applies the matrix this way.
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia = {{{1.255528, -0.076749, -0.178779},
                                 {-0.078411, 0.930809, 0.147602},
                                 {0.004733, 0.691367, 0.303900}}};
// The identity matrix leaves every colour unchanged, so the same closest-pair check also covers
// typical vision.
constexpr Matrix kTypical = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// The negative weights can push a channel below 0, and row sums above 1 can push it past 1.
// Clamping keeps what reaches lab within the 0..1 range of linear light.
Rgb seenWith(const Matrix& m, const Rgb& c) {
    Rgb out{};
    for (int i = 0; i < 3; ++i) out[i] = std::clamp(m[i][0] * c[0] + m[i][1] * c[1] + m[i][2] * c[2], 0.0, 1.0);
    return out;
}

// CIE L*a*b* under D65 from linear sRGB.
Rgb lab(const Rgb& c) {
    // X and Z are divided by the D65 white's X and Z so that white lands on 1 on all three axes.
    // White's Y is already 1, so Y needs no division.
    const double x = (0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2]) / 0.95047;
    const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    const double z = (0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2]) / 1.08883;
    // Above (6/29)³ the cube root is used. Below it, a straight line meets the curve at that
    // point, so very dark colours avoid the cube root's steep start.
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    // L* runs from 0 for black to 100 for white; a* and b* are the opposing colour axes.
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The smallest CIE76 difference between two of the six curve colours as an
// eye with `deficiency` sees them.
double closestCurvePair(const Palette& palette, const Matrix& deficiency) {
    // The start value is far above any real L*a*b* distance, so the first pair always replaces it.
    double closest = 1e9;
    // Taking only b > a visits each of the 15 unordered pairs among curves 0 to 5 exactly once.
    for (int a = 0; a < 6; ++a) {
        for (int b = a + 1; b < 6; ++b) {
            const Rgb la = lab(seenWith(deficiency, linearRgb(palette[curveColour(a)])));
            const Rgb lb = lab(seenWith(deficiency, linearRgb(palette[curveColour(b)])));
            // The CIE76 difference is the plain Euclidean distance between the two L*a*b* points.
            closest = std::min(closest, std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]));
        }
    }
    return closest;
}

TEST(AccessiblePalette, EveryCurveReachesThreeToOneAgainstWhite) {
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // A contrast of 3.0 is the least each curve colour of the accessible palette may have
        // against the white background.
        EXPECT_GE(contrastAgainstWhite(accessiblePalette()[curveColour(i)]), 3.0);
    }
    // What the issue measured on the classic colours: green and cyan fail.
    EXPECT_NEAR(contrastAgainstWhite(classicPalette()[ColourSlot::Green]), 1.37, 0.01);
    EXPECT_NEAR(contrastAgainstWhite(classicPalette()[ColourSlot::Cyan]), 1.25, 0.01);
}

TEST(AccessiblePalette, CurvesStayApartUnderEachColourVisionDeficiency) {
    // 10 in CIE76 is a difference seen at a glance on thin lines; the set
    // reaches about 15 everywhere.
    const struct {
        const char* name;
        // A reference is enough here because the matrices are namespace-scope constants that
        // outlive the loop.
        const Matrix& matrix;
    } eyes[] = {{"typical", kTypical}, {"protanopia", kProtanopia}, {"deuteranopia", kDeuteranopia},
                {"tritanopia", kTritanopia}};
    for (const auto& eye : eyes) {
        SCOPED_TRACE(eye.name);
        // The smallest pair, not the average, must reach 10, so one confusable pair of curves
        // fails the eye.
        EXPECT_GE(closestCurvePair(accessiblePalette(), eye.matrix), 10.0);
    }
}

TEST(AccessiblePalette, OnlyTheSixCurveSlotsChange) {
    // Slots 6 to 15 of the 16 must be identical in both palettes, and slots 1 to 5 must each
    // differ.
    for (int slot = 6; slot < 16; ++slot) EXPECT_EQ(accessiblePalette().colours[slot], classicPalette().colours[slot]);
    for (int slot = 1; slot < 6; ++slot) EXPECT_NE(accessiblePalette().colours[slot], classicPalette().colours[slot]);
}

// --- the renderer ---------------------------------------------------------------

QImage decoded(const QByteArray& png) {
    QImage image;
    // gtest's ASSERT cannot be used in a function that returns a value, so a failed load is only
    // recorded. The null image then flows on and makes the caller's comparisons fail as well.
    EXPECT_TRUE(image.loadFromData(png, "png"));
    // RGB32 makes every pixel a 32-bit QRgb whose low 24 bits compare directly with a Colour, as
    // hasColour and inkBox do.
    return image.convertToFormat(QImage::Format_RGB32);
}

bool hasColour(const QImage& image, Colour colour) {
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((row[x] & 0xffffffu) == colour) return true;
    }
    return false;
}

QRect inkBox(const QImage& image) {
    // The box starts inverted. An all-white image therefore leaves right below left, which gives
    // an invalid QRect.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Pure white counts as background; any other pixel counts as ink.
            if ((row[x] & 0xffffffu) == 0xffffffu) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    // A QRect built from two corners includes both of them, so its width is right − left + 1.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

class RenderLook : public ProgramStateTest {
protected:
    // Only analysis, scale and palette are set; every other field keeps the RenderOptions default,
    // which ScaleOneIsTheClassicPictureToTheByte relies on.
    static RenderOptions options(Analysis analysis, double scale, RenderPalette palette = RenderPalette::Classic) {
        RenderOptions o;
        o.analysis = analysis;
        o.scale = scale;
        o.palette = palette;
        return o;
    }

private:
    GoldenDate date_;
};

TEST_F(RenderLook, ScaleTwoDrawsTheSameLayoutAtFullResolution) {
    for (const AnalysisInfo& info : allAnalyses()) {
        SCOPED_TRACE(std::string(info.name));
        const QImage single = decoded(renderPng(options(info.analysis, 1.0)));
        const QImage crisp = decoded(renderPng(options(info.analysis, 2.0)));
        // The picture's dimensions must follow the scale exactly, for example 960×720 becoming
        // 1920×1440.
        ASSERT_EQ(crisp.size(), single.size() * 2);
        // Nearest-neighbour doubling of the scale-1 picture is what a merely enlarged image would
        // look like, so the crisp render must not equal it.
        const QImage doubled = single.scaled(single.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        EXPECT_NE(crisp, doubled);
        // A doubled picture has only runs of even length at even x; lines one
        // device pixel wide and text at full resolution make thousands of others.
        EXPECT_EQ(oddInkRuns(doubled), 0);
        EXPECT_GT(oddInkRuns(crisp), 1000);
        // Same layout: what is drawn spans twice as far, to within a pixel or two.
        const QRect box = inkBox(crisp), reference = inkBox(doubled);
        // Each edge of the drawn area may differ from the doubled one by at most 2 pixels,
        // allowing for rounding at the higher resolution.
        EXPECT_LE(std::abs(box.left() - reference.left()), 2);
        EXPECT_LE(std::abs(box.top() - reference.top()), 2);
        EXPECT_LE(std::abs(box.right() - reference.right()), 2);
        EXPECT_LE(std::abs(box.bottom() - reference.bottom()), 2);
    }
}

TEST_F(RenderLook, ScaleSIsMagnificationMTimesSOnPixels) {
    // Scale 2 at magnification 1.5 maps, clips and sizes text exactly as
    // magnification 3 does: the same pixels, whatever the file says of them.
    // (Where the window's size limits the curves, below magnification 1, the
    // two differ by design: that limit follows the window, not the picture.)
    const struct {
        double magnification, scale;
    } cases[] = {{1.5, 2.0}, {1.0, 3.0}, {2.0, 1.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        for (const AnalysisInfo& info : allAnalyses()) {
            RenderOptions scaled = options(info.analysis, c.scale);
            scaled.magnification = c.magnification;
            RenderOptions magnified = options(info.analysis, 1.0);
            magnified.magnification = c.magnification * c.scale;
            // Decoded pixels are compared rather than PNG bytes, because the two files carry
            // different resolution tags.
            EXPECT_EQ(decoded(renderPng(scaled)), decoded(renderPng(magnified))) << info.name;
        }
    }
}

TEST_F(RenderLook, PngsCarryTheResolutionOfTheirPixels) {
    // 96 dpi times the scale, in dots per metre (as PNG stores it).
    const struct {
        double scale;
        int dotsPerMeter;
        QSize size;
    } cases[] = {{1.0, 3780, {960, 720}}, {2.0, 7559, {1920, 1440}}, {1.5, 5669, {1440, 1080}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        QImage image;
        ASSERT_TRUE(image.loadFromData(renderPng(options(Analysis::Gain, c.scale)), "png"));
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.dotsPerMeterX(), c.dotsPerMeter);
        EXPECT_EQ(image.dotsPerMeterY(), c.dotsPerMeter);
    }
}

TEST_F(RenderLook, ScaleOneIsTheClassicPictureToTheByte) {
    RenderOptions defaults;
    defaults.analysis = Analysis::Phase;
    // Byte equality shows that spelling out scale 1 and the classic palette changes nothing in the
    // file, the resolution tag included.
    EXPECT_EQ(renderPng(options(Analysis::Phase, 1.0)), renderPng(defaults));
}

TEST_F(RenderLook, AccessiblePaletteReplacesTheCurveColoursEverywhere) {
    const QImage picture = decoded(renderPng(options(Analysis::GainPhase, 1.0, RenderPalette::Accessible)));
    for (int i = 1; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(hasColour(picture, accessiblePalette()[curveColour(i)]));   // curves and legend
        // The classic colour must be absent, so curves and legend are recoloured rather than drawn
        // over with a second layer.
        EXPECT_FALSE(hasColour(picture, classicPalette()[curveColour(i)]));
    }
    RenderOptions svg = options(Analysis::Gain, 1.0, RenderPalette::Accessible);
    // The SVG is checked as text, by searching for hex colour strings.
    const QByteArray text = renderSvg(svg);
    EXPECT_TRUE(text.contains("#0077bb")) << "the SVG keeps the classic cyan";
    EXPECT_FALSE(text.contains("#00ffff"));
}

TEST(RenderLookOptions, ScaleAndPaletteAreParsed) {
    struct Case {
        std::vector<std::string> args;
        double scale;
        RenderPalette palette;
    };
    // The magnification 2 with scale 4 case multiplies to 8, the largest allowed product. The
    // failing case below, 3 × 3 = 9, is rejected.
    const Case cases[] = {
        {{"-o", "a.png"}, 1.0, RenderPalette::Classic},
        {{"--scale", "2", "-o", "a.png"}, 2.0, RenderPalette::Classic},
        {{"--scale=1.25", "--palette", "accessible", "-o", "a.png"}, 1.25, RenderPalette::Accessible},
        {{"--magnification", "2", "--scale", "4", "-o", "a.png"}, 4.0, RenderPalette::Classic},
        {{"--palette=classic", "--format", "svg", "-o", "a.svg"}, 1.0, RenderPalette::Classic},
        {{"--scale", "1", "--format", "csv"}, 1.0, RenderPalette::Classic},
        // Read as every number of the program is: blanks around it, a prefix letter.
        {{"--scale", " 1500m ", "--magnification", "2", "-o", "a.png"}, 1.5, RenderPalette::Classic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::string error;
        // On failure the parser returns no value and leaves its message in `error`.
        std::optional<RenderCommandLine> line = parseRenderCommandLine(c.args, error);
        ASSERT_TRUE(line.has_value()) << error;
        // The comparison is exact, so " 1500m " must come out as precisely 1.5, after the blanks
        // are dropped and the prefix letter applied.
        EXPECT_EQ(line->options.scale, c.scale);
        EXPECT_EQ(line->options.palette, c.palette);
    }
}

TEST(RenderLookOptions, BadValuesNameTheOptionAndWhatIsAllowed) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    const Case cases[] = {
        {{"--scale", "0.5"}, "--scale must be a number from 1 to 4, not '0.5'"},
        {{"--scale", "4.01"}, "not '4.01'"},
        {{"--scale", "nan"}, "not 'nan'"},
        {{"--scale", "2x"}, "not '2x'"},
        {{"--scale", ""}, "not ''"},
        {{"--scale", "\x1b[2J"}, "not '\\x1b[2J'"},
        {{"--magnification", "3", "--scale", "3", "-o", "a.png"}, "magnification times scale must be at most 8"},
        {{"--scale", "2", "-o", "a.svg"}, "--scale applies to PNG pictures only, not to svg"},
        {{"--scale", "2", "--format", "drawlist"}, "not to drawlist"},
        {{"--palette", "pink"}, "--palette must be classic or accessible, not 'pink'"},
        {{"--palette", "Accessible"}, "not 'Accessible'"},
        {{"--language", "fr"}, "--language must be ja or en, not 'fr'"},
        {{"--language", "EN"}, "not 'EN'"},
        {{"--language", "ja_JP.UTF-8"}, "not 'ja_JP.UTF-8'"},
        {{"--language", ""}, "not ''"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::string error;
        EXPECT_FALSE(parseRenderCommandLine(c.args, error).has_value());
        // The message must name the offending value, stay on one line and contain no raw escape
        // byte. The "\x1b[2J" case shows that a control byte is echoed as the text \x1b instead.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(error.find('\x1b'), std::string::npos);
    }
}

// --- the window at ratio 1 --------------------------------------------------------

class WindowLook : public ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        // Each test gets a fresh window, and it is shown with its first drawing finished before
        // any check runs.
        window = std::make_unique<MainWindow>();
        window->showWithFirstDrawing();
    }
    void TearDown() override { window.reset(); }
    AppModel& model() { return window->model(); }

    std::unique_ptr<MainWindow> window;

private:
    GoldenDate date_;
};

TEST_F(WindowLook, AtRatioOneThePictureIsTheGoldenOne) {
    const QImage& picture = window->client().picture();
    // At ratio 1, picture pixels are device pixels, so the window's picture can be compared with
    // the golden PNG pixel for pixel.
    ASSERT_EQ(picture.devicePixelRatio(), 1.0);
    QImage golden;
    ASSERT_TRUE(golden.load(QStringLiteral(MORVANT_SOURCE_DIR "/tests/golden/gain-phase.png"), "png"));
    golden = golden.convertToFormat(QImage::Format_RGB32);
    const QImage shown = picture.convertToFormat(QImage::Format_RGB32);
    // The shown picture may be smaller than the golden one. It is compared with the golden image's
    // region of the same size, starting at the top-left corner.
    ASSERT_TRUE(golden.rect().contains(shown.rect()));
    EXPECT_EQ(shown, golden.copy(shown.rect()));
}

TEST_F(WindowLook, TheMenuItemSwitchesThePaletteAndBack) {
    QAction* item = nullptr;
    for (QAction* action : window->findChildren<QAction*>())
        if (action->data().toInt() == static_cast<int>(ExploreCommand::AccessiblePalette)) item = action;
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isCheckable());
    EXPECT_FALSE(item->isChecked());  // off by default

    PictureWidget& client = window->client();
    // Each toggle waits up to 10 seconds for a further drawing pass, so the picture checked
    // afterwards is the repainted one.
    auto toggle = [&] {
        const int before = client.passesDrawn();
        item->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.passesDrawn() > before; }, 10000));
    };
    toggle();
    // The palettes are compared by address, since the model refers to one of the two shared
    // palette objects.
    EXPECT_EQ(&model().palette(), &accessiblePalette());
    const QImage accessible = client.picture().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(hasColour(accessible, accessiblePalette()[ColourSlot::Cyan]));
    EXPECT_FALSE(hasColour(accessible, classicPalette()[ColourSlot::Cyan]));  // erased, not piled on

    toggle();
    EXPECT_EQ(&model().palette(), &classicPalette());
    // The second toggle must bring back the classic cyan in the repainted picture.
    EXPECT_TRUE(hasColour(client.picture().convertToFormat(QImage::Format_RGB32), classicPalette()[ColourSlot::Cyan]));
}

}  // namespace
}  // namespace morvant::testing
