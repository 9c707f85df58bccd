// The regression guard of every change to the drawing code that is meant to
// leave the pictures alone (speed-ups above all): the draw list and the PNG of
// each analysis at the default options must match the files in tests/golden
// exactly; in English too (the files named NAME.en.*). PNGs are compared by their decoded pixels, so the encoder may change.
//
// When a change to the pictures is intended, regenerate the files with
//     MORVANT_UPDATE_GOLDEN=1 build/test/tests/golden_test
// (any build directory will do) and review what changed before committing.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstring>
#include <string>

#include "TestSupport.h"
#include "app/Render.h"
#include "draw/DiscardingSurface.h"
#include "draw/PlotViewport.h"
#include "qtdraw/QtOutput.h"
#include "qtdraw/QtSurface.h"
#include "draw/DrawListJson.h"
#include "draw/RecordingSurface.h"
#include "graph/GraphFrame.h"
#include "model/Circuit.h"
#include "curves/Response.h"
#include "draw/HeadlessLink.h"
#include "shell/WindowState.h"

namespace morvant {
namespace {

const QString kGoldenDir = QStringLiteral(MORVANT_SOURCE_DIR "/tests/golden");
// Where the pictures that did not match are left for a look.
const QString kActualDir = QStringLiteral(MORVANT_BINARY_DIR "/golden-actual");

bool updating() { return qEnvironmentVariableIntValue("MORVANT_UPDATE_GOLDEN") == 1; }

// "gain" for the Japanese picture, "gain.en" for the English one.
QString fileStem(Analysis analysis, Language language) {
    return QString::fromUtf8(analysisName(analysis)) + (language == Language::English ? ".en" : "");
}

QString goldenPath(Analysis analysis, const char* extension, Language language = Language::Japanese) {
    return kGoldenDir + '/' + fileStem(analysis, language) + '.' + extension;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

// Keeps the actual output beside the build for comparing by eye or with diff.
std::string keepActual(Analysis analysis, Language language, const char* extension, const QByteArray& bytes) {
    const QString path = kActualDir + '/' + fileStem(analysis, language) + '.' + extension;
    writeFile(path, bytes);
    return path.toStdString();
}

// Line number (from 1) and text of the first line where two draw lists differ.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    size_t line = 1;
    size_t start = 0;
    while (true) {
        const size_t endE = expected.find('\n', start);
        const size_t endA = actual.find('\n', start);
        const std::string e = expected.substr(start, endE == std::string::npos ? std::string::npos : endE - start);
        const std::string a = actual.substr(start, endA == std::string::npos ? std::string::npos : endA - start);
        if (e != a || endE != endA || endE == std::string::npos)
            return "line " + std::to_string(line) + "\n  golden: " + e + "\n  now:    " + a;
        start = endE + 1;
        ++line;
    }
}

class GoldenTest : public testing::ProgramStateTest {
protected:
    static RenderOptions defaultsFor(Analysis analysis, Language language) {
        RenderOptions options;
        options.analysis = analysis;
        options.language = language;
        return options;
    }

private:
    testing::GoldenDate date_;  // the pictures show the build date; the golden ones a fixed one
};

constexpr Language kLanguages[] = {Language::Japanese, Language::English};

TEST_F(GoldenTest, DrawListsAreTheCommittedOnes) {
    for (const Language language : kLanguages)
    for (const AnalysisInfo& info : allAnalyses()) {
        const Analysis analysis = info.analysis;
        SCOPED_TRACE(fileStem(analysis, language).toStdString());
        resetProgramState();
        const std::string actual = renderDrawList(defaultsFor(analysis, language));
        ASSERT_FALSE(actual.empty());
        const QString path = goldenPath(analysis, "drawlist", language);
        if (updating()) {
            writeFile(path, QByteArray::fromStdString(actual));
            continue;
        }
        const QByteArray golden = readFile(path);
        ASSERT_FALSE(golden.isEmpty()) << "no golden draw list at " << path.toStdString()
                                       << " (MORVANT_UPDATE_GOLDEN=1 makes it)";
        const std::string expected = golden.toStdString();
        if (expected != actual) {
            ADD_FAILURE() << "the draw list differs from " << path.toStdString() << " at "
                          << firstDifference(expected, actual) << "\n  whole list: "
                          << keepActual(analysis, language, "drawlist", QByteArray::fromStdString(actual));
        }
    }
}

TEST_F(GoldenTest, PngPixelsAreTheCommittedOnes) {
    for (const Language language : kLanguages)
    for (const AnalysisInfo& info : allAnalyses()) {
        const Analysis analysis = info.analysis;
        SCOPED_TRACE(fileStem(analysis, language).toStdString());
        resetProgramState();
        const QByteArray png = renderPng(defaultsFor(analysis, language));
        ASSERT_FALSE(png.isEmpty());
        const QString path = goldenPath(analysis, "png", language);
        if (updating()) {
            writeFile(path, png);
            continue;
        }
        QImage golden;
        ASSERT_TRUE(golden.load(path, "png")) << "no golden PNG at " << path.toStdString()
                                              << " (MORVANT_UPDATE_GOLDEN=1 makes it)";
        QImage actual;
        ASSERT_TRUE(actual.loadFromData(png, "png"));
        golden = golden.convertToFormat(QImage::Format_RGB32);
        actual = actual.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(actual.size(), golden.size()) << keepActual(analysis, language, "png", png);
        long differing = 0;
        QPoint first(-1, -1);
        for (int y = 0; y < golden.height(); ++y) {
            const QRgb* g = reinterpret_cast<const QRgb*>(golden.constScanLine(y));
            const QRgb* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
            for (int x = 0; x < golden.width(); ++x) {
                if (g[x] == a[x]) continue;
                if (differing++ == 0) first = QPoint(x, y);
            }
        }
        if (differing != 0) {
            ADD_FAILURE() << differing << " pixels differ from " << path.toStdString() << ", the first at ("
                          << first.x() << ", " << first.y() << "): golden #" << std::hex
                          << (golden.pixel(first) & 0xffffff) << ", now #" << (actual.pixel(first) & 0xffffff)
                          << std::dec << "\n  whole picture: " << keepActual(analysis, language, "png", png);
        }
    }
}

// The start-up pass is run only for the state it leaves; drawn on a surface
// that discards it, the pass after it records exactly the golden draw list.
TEST_F(GoldenTest, StartUpPassMayBeDiscarded) {
    for (const AnalysisInfo& info : allAnalyses()) {
        const Analysis analysis = info.analysis;
        SCOPED_TRACE(std::string(info.name));
        resetProgramState();
        HeadlessLink window({960, 720}, nullptr);
        face().window = &window;
        DiscardingSurface scratch;
        paintWindow(face(), scratch);
        model().setAnalysis(analysis);
        RecordingSurface surface;
        window.setRecorder(&surface);
        paintWindow(face(), surface);
        EXPECT_TRUE(drawListText(surface.ops()) == readFile(goldenPath(analysis, "drawlist")).toStdString());
    }
}

// The model evaluated for another circuit and other feedback ratios, with no
// drawing pass and its own sweep state, between the start-up drawing and the
// next: that drawing is still exactly the golden one.
TEST_F(GoldenTest, PureEvaluationLeavesTheNextPassGolden) {
    Circuit other;
    other.amplifier.transconductance = 0.02;
    other.amplifier.gateDrainCapacitance = 1e-11;
    other.sweep = {10.0, 1.0e5, 40};
    for (const AnalysisInfo& info : allAnalyses()) {
        SCOPED_TRACE(std::string(info.name));
        resetProgramState();
        HeadlessLink window({960, 720}, nullptr);
        face().window = &window;
        DiscardingSurface scratch;
        paintWindow(face(), scratch);

        double sum = 0.0;
        for (double beta : {0.5, -0.02, 0.0}) {
            for (double hz : {0.1, 1234.5, 3.0e6}) {
                const Complex af = closedLoopGain(other, beta, hz);
                sum += af.re + af.im;
            }
        }
        GraphDescriptor d;
        d.freqMin = other.sweep.freqMin;
        d.freqMax = other.sweep.freqMax;
        d.pointCount = other.sweep.pointCount;
        SweepState sweep;
        UnwrapState unwrap;
        const CurveResponse curve{other.amplifier, deriveAmplifier(other.amplifier), 0.25};
        for (startSweep(sweep, d); sweepContinues(sweep, d); nextSweepFrequency(sweep)) {
            gainAndPhase(sweep, curve.at(sweep.sweepFrequency));
            unwrapPhase(unwrap, sweep.phaseDeg);
        }
        EXPECT_TRUE(std::isfinite(sum));
        EXPECT_NE(unwrap.previousRawPhase, 0.0);  // the evaluation did run

        model().setAnalysis(info.analysis);
        RecordingSurface surface;
        window.setRecorder(&surface);
        paintWindow(face(), surface);
        EXPECT_TRUE(drawListText(surface.ops()) == readFile(goldenPath(info.analysis, "drawlist")).toStdString());
    }
}

// Passes on everything but lines and pixels: an image painter draws those
// differently from the surface's own direct drawing, on purpose.
class WithoutLines final : public Surface {
public:
    explicit WithoutLines(Surface& s) : s_(s) {}
    void setMapping(int a, int b, int c, int d) override { s_.setMapping(a, b, c, d); }
    int dpiX() const override { return s_.dpiX(); }
    int dpiY() const override { return s_.dpiY(); }
    Pen selectPen(const Pen& p) override { return s_.selectPen(p); }
    Brush selectBrush(const Brush& b) override { return s_.selectBrush(b); }
    Font selectFont(const Font& f) override { return s_.selectFont(f); }
    RasterOp rasterOp() const override { return s_.rasterOp(); }
    void setRasterOp(RasterOp r) override { s_.setRasterOp(r); }
    void setTextColour(Colour c) override { s_.setTextColour(c); }
    void setTextAlign(TextAlign a) override { s_.setTextAlign(a); }
    void setTransparentBackground() override { s_.setTransparentBackground(); }
    void moveTo(Point) override {}
    void lineTo(Point) override {}
    void line(Point, Point) override {}
    void setPixel(Point, Colour) override {}
    void rectangle(Point from, Point to) override { s_.rectangle(from, to); }
    void textOut(Point at, std::string_view sjis) override { s_.textOut(at, sjis); }
    void selectClipRect(Point from, Point to) override { s_.selectClipRect(from, to); }

private:
    Surface& s_;
};

// The texts and filled boxes of a pass at magnification `m`, drawn into the
// image's pixels by the surface, or by Qt's painter when `throughPainter`
// (a painter that clips keeps the surface off the pixels).
QImage textsAndBoxes(Analysis analysis, double m, bool throughPainter) {
    testing::TestModel app;
    HeadlessLink window({saturateLogical(640 * m), saturateLogical(480 * m)}, nullptr);
    app.face.window = &window;
    app.model.setDisplayMagnification(m);
    DiscardingSurface scratch;
    paintWindow(app.face, scratch);
    app.model.setAnalysis(analysis);
    QImage image = newCanvas(m);
    QPainter painter(&image);
    if (throughPainter) painter.setClipRect(image.rect());
    QtSurface surface(painter);
    WithoutLines filter(surface);
    paintWindow(app.face, filter);
    return image;
}

// Texts and box outlines are drawn once by Qt and their pixels kept for the
// passes after: they must be Qt's pixels, at every size, turned or not.
TEST_F(GoldenTest, DirectTextsAndBoxesAreThePaintersPixels) {
    for (double m : {0.4, 0.75, 1.0, 1.5, 2.2, 3.0}) {
        for (const AnalysisInfo& info : allAnalyses()) {
        const Analysis analysis = info.analysis;
            SCOPED_TRACE(::testing::Message() << info.name << " at " << m);
            const QImage direct = textsAndBoxes(analysis, m, false);
            const QImage painted = textsAndBoxes(analysis, m, true);
            ASSERT_EQ(direct.size(), painted.size());
            long differing = 0;
            for (int y = 0; y < direct.height(); ++y)
                differing += std::memcmp(direct.constScanLine(y), painted.constScanLine(y), direct.width() * 4) != 0;
            EXPECT_EQ(differing, 0) << "rows differ";
            EXPECT_NE(painted, newCanvas(m)) << "nothing was drawn";
        }
    }
}

}  // namespace
}  // namespace morvant
