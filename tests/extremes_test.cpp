// Pictures at the extreme magnifications the program accepts (0, a tiny value
// and the dialog's largest, 25.6) and at the highest printer resolutions: each
// pass ends, the page is a whole PDF, and nothing overflows on the way (the
// sanitizer build checks the last).

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "FakeDesktopServices.h"
#include "TestSupport.h"
#include "shell/PdfOutput.h"
#include "qtdraw/QtSurface.h"
#include "shell/Commands.h"
#include "pass/PaintPass.h"
#include "shell/Printing.h"
#include "shell/QtPrintJob.h"

namespace morvant::testing {
namespace {

const double kMagnifications[] = {0.0, 1e-300, kMaxMagnification};

// The window's picture after one pass of `analysis` at magnification `m`.
QImage paintedAt(WindowFace& face, double m, Analysis analysis) {
    QImage canvas(960, 720, QImage::Format_RGB32);  // the window's picture keeps its size
    canvas.fill(Qt::white);
    face.model.setDisplayMagnification(m);
    face.model.setAnalysis(analysis);
    QPainter painter(&canvas);
    QtSurface surface(painter);
    paintWindow(face, surface);
    return canvas;
}

TEST_F(ProgramStateTest, ExtremeDisplayMagnificationsPaintEveryAnalysis) {
    FakeDesktopServices window;
    face().window = &window;
    for (const AnalysisInfo& info : allAnalyses()) {
        const Analysis analysis = info.analysis;
        const QImage unmagnified = paintedAt(face(), 1.0, analysis);
        QImage previous;
        for (double m : kMagnifications) {
            SCOPED_TRACE(std::to_string(m) + " analysis " + std::string(info.name));
            const QImage picture = paintedAt(face(), m, analysis);
            EXPECT_EQ(model().passState().curvesDrawn, 0);  // the pass ran to its end
            if (m >= 1.0) continue;
            // A mapping onto nothing is refused, as the platform refuses it, so
            // the frame is drawn one pixel a unit; the clip, scaled by the
            // magnification, shrinks to nothing and hides what follows it.
            EXPECT_NE(picture, unmagnified);
            if (!previous.isNull()) {
                EXPECT_EQ(picture, previous);
            }
            previous = picture;
        }
    }
}

TEST_F(ProgramStateTest, ExtremePrintMagnificationsAndResolutionsGiveWholePages) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakeDesktopServices desktop;
    face().window = &desktop;
    for (int dpi : {72, 1200, 2400}) {
        for (double m : kMagnifications) {
            SCOPED_TRACE(std::to_string(dpi) + " dpi at " + std::to_string(m));
            model().setPrintMagnification(m);
            const QString pdf = dir.filePath("page.pdf");
            desktop.printAnswers.push_back(
                [&] { return std::unique_ptr<PrintJob>(openPdfPrintJob(pdf, dpi, "PRT")); });
            printGraph(face(), desktop);
            EXPECT_EQ(face().printing, 0);
            QFile file(pdf);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(isCompletePdf(file.readAll()));
        }
    }
}

}  // namespace
}  // namespace morvant::testing
