// Printing: the scale a page is drawn at, what a cancelled print dialog leaves,
// what stays off the paper, and one real page through Qt's printer into a PDF.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QImage>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "FakeDesktopServices.h"
#include "TestSupport.h"
#include "draw/DrawListJson.h"
#include "draw/RecordingSurface.h"
#include "pass/PaintPass.h"
#include "shell/Printing.h"
#include "shell/QtPrintJob.h"
#include "shell/QtFiles.h"

namespace morvant::testing {
namespace {

// The plot frame of the gain-and-phase graph spans logical x 64 to 512; its
// vertical edges are drawn as lines from the bottom of the upper panel (y 180)
// up to its top (y 24).
constexpr int kFrameLeft = 64;
constexpr int kFrameRight = 512;
constexpr int kFrameTop = 24;
constexpr int kPanelBottom = 180;

// A line of any pen from (x, yFrom) to (x, yTo) was drawn.
bool hasVerticalLine(const RecordingSurface& surface, int x, int yFrom, int yTo) {
    for (const DrawOp& drawn : surface.ops()) {
        const LineOp* line = std::get_if<LineOp>(&drawn);
        if (line != nullptr && line->from == Point{x, yFrom} && line->to == Point{x, yTo}) return true;
    }
    return false;
}

// A text starting with `start` was drawn.
bool hasTextStarting(const RecordingSurface& surface, std::string_view start) {
    for (const DrawOp& drawn : surface.ops()) {
        const TextOp* text = std::get_if<TextOp>(&drawn);
        if (text != nullptr && text->text.starts_with(start)) return true;
    }
    return false;
}

// A text of exactly `whole` was drawn.
bool hasText(const RecordingSurface& surface, std::string_view whole) {
    for (const DrawOp& drawn : surface.ops()) {
        const TextOp* text = std::get_if<TextOp>(&drawn);
        if (text != nullptr && text->text == whole) return true;
    }
    return false;
}

bool hasMapping(const RecordingSurface& surface) {
    for (const DrawOp& drawn : surface.ops())
        if (std::holds_alternative<MappingOp>(drawn)) return true;
    return false;
}

class PrintingTest : public ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        face().window = &desktop;
        // The window's first paint, on a 96 dot-per-inch screen.
        paintWindow(face(), screen);
        ASSERT_EQ(face().screenDpiX, 96);
    }

    // Prints with the print dialog answered by a job recording onto `paper`.
    void printOnPaper(int dpiX, int dpiY) {
        paper.clear();
        desktop.printAnswers.push_back([this, dpiX, dpiY] {
            return std::make_unique<RecordingPrintJob>(dpiX, dpiY, &paper);
        });
        printGraph(face(), desktop);
    }

    FakeDesktopServices desktop;
    RecordingSurface screen{96};
    RecordingSurface paper{600};
};

TEST_F(PrintingTest, PageScaleFollowsPrinterScreenAndMagnification) {
    struct Case {
        const char* name;
        double magnification;
        double scale;  // printer dots per logical unit
    };
    const Case cases[] = {
        {"key p: 640 units print 4800 dots, 8 inches", 1.2, 7.5},
        {"key q: 4000 dots, 6.67 inches", 1.0, 6.25},
        {"key r: 3200 dots, 5.33 inches", 0.8, 5.0},
        // (600 x 0.17) / 96 rounds up in the last bit; 600 x (0.17 / 96) and
        // (600 / 96) x 0.17 both give 1.0625 exactly.
        {"dpi times magnification first, then divided", 0.17, 1.0625000000000002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model().setPrintMagnification(c.magnification);
        printOnPaper(600, 600);
        EXPECT_EQ(face().printScaleX, c.scale);
        EXPECT_EQ(face().printScaleY, c.scale);
        const int left = static_cast<int>(kFrameLeft * c.scale);
        const int right = static_cast<int>(kFrameRight * c.scale);
        const int top = static_cast<int>(kFrameTop * c.scale);
        const int bottom = static_cast<int>(kPanelBottom * c.scale);
        EXPECT_TRUE(hasVerticalLine(paper, left, bottom, top));
        EXPECT_TRUE(hasVerticalLine(paper, right, bottom, top));
    }
}

TEST_F(PrintingTest, EachAxisUsesItsOwnResolutions) {
    face().screenDpiY = 72;
    printOnPaper(600, 300);
    EXPECT_EQ(face().printScaleX, 7.5);
    EXPECT_EQ(face().printScaleY, 5.0);  // 300 x 1.2 / 72
    EXPECT_TRUE(hasVerticalLine(paper, 3840, 900, 120));
}

TEST_F(PrintingTest, OneJobNamedPrtDrawnWhilePrintingIsSet) {
    printOnPaper(600, 600);
    EXPECT_EQ(desktop.printJobNames, std::vector<std::string>{"PRT"});
    EXPECT_GT(paper.ops().size(), 1000u);  // the whole graph went to the job
    EXPECT_EQ(face().printing, 0);
    // No surface pointer outlives a pass: the drawing context is the pass's own.
    EXPECT_EQ(desktop.waitCursorOn, 1);
    EXPECT_EQ(desktop.waitCursorOff, 1);
    EXPECT_TRUE(desktop.messages.empty());
    // No mapping on paper: printer dots, scaled by the primitives.
    EXPECT_FALSE(hasMapping(paper));
}

TEST_F(PrintingTest, NoPrintHintOrKeyEchoOnPaper) {
    model().setKeyEcho('Z');
    screen.clear();
    paintWindow(face(), screen);
    printOnPaper(600, 600);
    const std::string hint = " 印刷：";
    const std::string echo = "Z";
    EXPECT_TRUE(hasTextStarting(screen, hint));
    EXPECT_TRUE(hasText(screen, echo));
    EXPECT_FALSE(hasTextStarting(paper, hint));
    EXPECT_FALSE(hasText(paper, echo));
    EXPECT_TRUE(hasTextStarting(paper, "(Quelvrin)"));  // the legend tag stays
}

TEST_F(PrintingTest, CancelledDialogChangesNothing) {
    face().printScaleX = 2.5;  // whatever the last print left
    face().printScaleY = 3.5;
    screen.clear();
    printGraph(face(), desktop);  // no answer queued: cancelled
    EXPECT_EQ(desktop.printJobNames, std::vector<std::string>{"PRT"});
    EXPECT_EQ(face().printing, 0);
    EXPECT_EQ(face().printScaleX, 2.5);
    EXPECT_EQ(face().printScaleY, 3.5);
    // No surface pointer outlives a pass: the drawing context is the pass's own.
    EXPECT_TRUE(screen.ops().empty());
    EXPECT_EQ(desktop.waitCursorOn, 0);
    EXPECT_TRUE(desktop.messages.empty());
    EXPECT_EQ(desktop.beeps, 1);  // only the start-up paint's
}

TEST_F(PrintingTest, PrintBeforeAnyPaintAssumesA96DpiScreen) {
    face().screenDpiX = 0;
    face().screenDpiY = 0;
    printOnPaper(600, 600);
    EXPECT_EQ(face().printScaleX, 7.5);
    EXPECT_EQ(face().printScaleY, 7.5);
}

// Runs a command-line tool; its standard output, or a failure naming the tool.
QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " (from poppler-utils) failed: "
                      << process.errorString().toStdString() << " " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct HorizontalRun {
    int length = 0;
    int first = 0;  // first and last dark column
    int last = 0;
};

// The longest horizontal run of dark pixels on the page.
HorizontalRun longestDarkRun(const QImage& page) {
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    HorizontalRun best;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        int run = 0;
        for (int x = 0; x < grey.width(); ++x) {
            run = row[x] < 128 ? run + 1 : 0;
            if (run > best.length) best = {run, x - run + 1, x};
        }
    }
    return best;
}

TEST_F(PrintingTest, PdfPageThroughTheRealPrintPath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("page.pdf");
    desktop.printAnswers.push_back([&] { return std::unique_ptr<PrintJob>(openPdfPrintJob(pdf, 600, "PRT")); });
    printGraph(face(), desktop);
    EXPECT_EQ(face().printScaleX, 7.5);

    const QString info = runTool("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("^Pages:\\s+1$", QRegularExpression::MultilineOption))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("^Page size:.*\\(A4\\)$", QRegularExpression::MultilineOption)));
    EXPECT_TRUE(info.contains(QRegularExpression("^Title:\\s+PRT$", QRegularExpression::MultilineOption)));

    // At 150 pixels per inch one pixel is 4 printer dots. The frame's top edge
    // runs from logical 64 to 512, that is dots 480 to 3840 at 7.5 dots a unit:
    // pixels 120 to 960 from the sheet's left edge (the pen is 8 dots wide, so
    // its ends reach a pixel further).
    runTool("pdftoppm", {"-r", "150", "-gray", "-singlefile", pdf, dir.filePath("page")});
    const QImage page(dir.filePath("page.pgm"));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.width(), 1240);  // A4 portrait: 8.27 inches
    const HorizontalRun frame = longestDarkRun(page);
    EXPECT_NEAR(frame.first, 120, 2);
    EXPECT_NEAR(frame.last, 960, 2);
}

TEST(QtPrintJobTest, PdfJobThatCannotStartIsNull) {
    EXPECT_EQ(openPdfPrintJob("/proc/no-such-folder/page.pdf", 600, "PRT"), nullptr);
}

TEST(QtPrintJobTest, PrintDialogOffersNoRangeAndCancelGivesNoJob) {
    bool sawDialog = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QPrintDialog*>(widget);
            if (!dialog || !dialog->isVisible()) continue;
            sawDialog = true;
            EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
            EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintSelection));
            EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintCurrentPage));
            dialog->reject();
        }
    });
    closer.start(10);
    EXPECT_EQ(runPrintDialog(nullptr, "PRT"), nullptr);
    EXPECT_TRUE(sawDialog);
}

TEST(QtPrintJobTest, PrintToAFileFromTheDialogReplacesItWholeAndOffersOneCopy) {
    // "Print to File (PDF)" over an existing file: the file is replaced in one
    // step once the page is whole (a second name of the old file keeps the old
    // bytes), through the safe writer (its permission bits stay). The dialog
    // shows no copies: the job is one copy of the one page.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("page.pdf");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(dir.filePath("second-name")).constData()), 0);
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    bool sawDialog = false;
    bool copiesHidden = false;  // and the page range
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                box->done(QMessageBox::Yes);  // "already exists: overwrite?"
                return;
            }
        }
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QPrintDialog*>(widget);
            if (!dialog || !dialog->isVisible() || sawDialog) continue;
            sawDialog = true;
            // With the options shown, neither copies nor a page range is offered.
            for (auto* button : dialog->findChildren<QPushButton*>())
                if (button->text().contains(">>")) button->click();
            const auto* copies = dialog->findChild<QSpinBox*>("copies");
            const auto* range = dialog->findChild<QWidget*>("gbPrintRange");
            copiesHidden = copies != nullptr && range != nullptr && !copies->isVisibleTo(dialog) &&
                           !range->isVisibleTo(dialog);
            if (auto* printers = dialog->findChild<QComboBox*>("printers")) {
                for (int i = 0; i < printers->count(); ++i)
                    if (printers->itemText(i).contains("PDF")) printers->setCurrentIndex(i);
            }
            auto* fileName = dialog->findChild<QLineEdit*>("filename");
            ASSERT_NE(fileName, nullptr);
            fileName->setText(target);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        }
    });
    driver.start(10);
    std::unique_ptr<PrintJob> job = runPrintDialog(nullptr, "PRT");
    driver.stop();
    ASSERT_TRUE(sawDialog);
    EXPECT_TRUE(copiesHidden);
    ASSERT_NE(job, nullptr);
    job.reset();  // ends the page and the document

    QFile second(dir.filePath("second-name"));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), "old");
    QFile page(target);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(isCompletePdf(page.readAll()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"page.pdf", "second-name"}));
}

}  // namespace
}  // namespace morvant::testing
