// 画像として保存... and 画像をコピー in the real main window on the offscreen
// platform: each format is a file of that format holding the picture the
// renderer draws for the same circuit, an unwritable place is refused with the
// file kept as it was, and Ctrl+C puts the picture as shown on the clipboard.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include "TestSupport.h"
#include "app/Render.h"
#include "app/RenderPngs.h"
#include "app/RenderProgram.h"
#include "qtdraw/QtOutput.h"
#include "shell/ExploreMenu.h"
#include "shell/MainWindow.h"
#include "shell/PictureSave.h"
#include "shell/QtFiles.h"

namespace morvant::testing {
namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PDF carries the moment it was made.
QByteArray withoutCreationDate(QByteArray bytes) {
    const qsizetype at = bytes.indexOf("/CreationDate (");
    if (at >= 0) bytes.remove(at, bytes.indexOf(')', at) + 1 - at);
    return bytes;
}

class PictureSaveWindowTest : public ProgramStateTest {
protected:
    void SetUp() override {
        ProgramStateTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        window = std::make_unique<MainWindow>();
        window->showWithFirstDrawing();
        ASSERT_TRUE(client().hasCompleteDrawing());
    }

    PictureWidget& client() { return window->client(); }

    QAction* exploreItem(ExploreCommand command) {
        const QList<QAction*> titles = window->menuBar()->actions();
        for (QAction* item : titles.last()->menu()->actions())
            if (item->data().toInt() == static_cast<int>(command)) return item;
        return nullptr;
    }

    bool save(const QString& path, std::string& error) {
        return savePictureFile(window->face(), client().shownPicture(), path, error);
    }

    // The renderer's options for what the window shows at start: the design's
    // circuit, 利得・位相 at the window's magnifications.
    static RenderOptions rendererOptions() {
        RenderOptions options;
        options.magnification = PassChoices{}.displayMagnification;
        options.printMagnification = PassChoices{}.printMagnification;
        return options;
    }

    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;
};

TEST_F(PictureSaveWindowTest, PngHoldsThePixelsOfTheRenderersPicture) {
    const QString path = dir.filePath("picture.png");
    std::string error;
    ASSERT_TRUE(save(path, error)) << error;
    const QByteArray bytes = readAll(path);
    ASSERT_TRUE(bytes.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)));
    const QImage saved = QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(saved.size(), client().picture().size());
    // The window's area may be shorter than the drawing (the menu bar takes
    // its part): the file holds what the window shows of the renderer's picture.
    const QImage rendered = drawPngImage(rendererOptions(), StartUp(rendererOptions()));
    ASSERT_FALSE(rendered.isNull());
    const QRect shared = saved.rect() & rendered.rect();
    ASSERT_GT(shared.height(), rendered.height() / 2);
    EXPECT_EQ(saved.copy(shared), rendered.convertToFormat(QImage::Format_RGB32).copy(shared));
}

TEST_F(PictureSaveWindowTest, SvgAndPdfAreTheRenderersFilesForTheSameCircuit) {
    // The print pass clips to the window's client area: give it the
    // renderer's, the whole drawing.
    const QSize drawing = canvasSize(PassChoices{}.displayMagnification);
    window->resize(window->size() + drawing - client().size());
    QCoreApplication::processEvents();
    ASSERT_EQ(client().size(), drawing);
    // A changed circuit too: the file follows the window's model, not the design.
    Circuit changed = window->model().circuit();
    changed.amplifier.transconductance *= 2.0;
    for (const Circuit& circuit : {window->model().circuit(), changed}) {
        window->model().setCircuit(circuit);
        RenderOptions options = rendererOptions();
        options.circuit = circuit;
        {
            SCOPED_TRACE("svg");
            const QString path = dir.filePath("picture.svg");
            std::string error;
            ASSERT_TRUE(save(path, error)) << error;
            const QByteArray bytes = readAll(path);
            QXmlStreamReader xml(bytes);
            while (!xml.atEnd()) xml.readNext();
            EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
            EXPECT_TRUE(QSvgRenderer(bytes).isValid());
            EXPECT_TRUE(bytes == renderSvg(options));
        }
        {
            SCOPED_TRACE("pdf");
            const QString path = dir.filePath("picture.pdf");
            std::string error;
            ASSERT_TRUE(save(path, error)) << error;
            const QByteArray bytes = readAll(path);
            EXPECT_TRUE(bytes.startsWith("%PDF-"));
            EXPECT_TRUE(isCompletePdf(bytes));
            const QString rendered = dir.filePath("rendered.pdf");
            ASSERT_TRUE(renderPdf(options, QFile::encodeName(rendered), error)) << error;
            EXPECT_TRUE(withoutCreationDate(bytes) == withoutCreationDate(readAll(rendered)));
        }
    }
}

TEST_F(PictureSaveWindowTest, TheFormatIsTheNamesSuffix) {
    const struct {
        const char* name;
        PictureFileFormat format;
    } cases[] = {
        {"a.png", PictureFileFormat::Png}, {"a.PNG", PictureFileFormat::Png}, {"a.svg", PictureFileFormat::Svg},
        {"a.Svg", PictureFileFormat::Svg}, {"a.pdf", PictureFileFormat::Pdf}, {"a.PDF", PictureFileFormat::Pdf},
        {"a", PictureFileFormat::Png},     {"a.pdf.png", PictureFileFormat::Png}, {"a.png.svg", PictureFileFormat::Svg},
    };
    for (const auto& c : cases) EXPECT_EQ(pictureFileFormatOf(QString::fromUtf8(c.name)), c.format) << c.name;
}

TEST_F(PictureSaveWindowTest, AnUnwritablePlaceIsRefusedAndTheOldFileKept) {
    for (const char* suffix : {"png", "svg", "pdf"}) {
        SCOPED_TRACE(suffix);
        std::string error;
        const QString missing = dir.filePath(QStringLiteral("no-such-folder/picture.") + suffix);
        EXPECT_FALSE(save(missing, error));
        EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
        EXPECT_FALSE(QFile::exists(missing));
    }
    // An existing folder under the name: refused, and still a folder.
    const QString folder = dir.filePath("folder.png");
    ASSERT_TRUE(QDir().mkdir(folder));
    std::string error;
    EXPECT_FALSE(save(folder, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // A folder that may not be written keeps its old file (root may write anywhere).
    if (geteuid() == 0) return;
    const QString kept = dir.filePath("kept.png");
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0500), 0);
    error.clear();
    const bool saved = save(kept, error);
    chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readAll(kept), QByteArray("old"));
}

TEST_F(PictureSaveWindowTest, CtrlCCopiesThePictureAsShownReadoutIncluded) {
    QAction* copy = exploreItem(ExploreCommand::CopyPicture);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(exploreItem(ExploreCommand::SavePicture), nullptr);

    // The readout over the gain plot: it is part of what is copied.
    exploreItem(ExploreCommand::Readout)->trigger();
    const PlotViewport& v = window->model().passState().viewports.upper;
    const double m = PassChoices{}.displayMagnification;
    const QPoint at(int((v.left + v.width * 0.6) * m), int((v.bottom - v.height / 2) * m));
    QMouseEvent move(QEvent::MouseMove, QPointF(at), client().mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&client(), &move);
    ASSERT_TRUE(client().readoutVisible());

    QGuiApplication::clipboard()->clear();
    window->activateWindow();
    QCoreApplication::processEvents();
    const int passes = client().passesDrawn();
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
    const QImage copied = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(copied.isNull());
    // Not a key typed into the classic window, which would repaint it.
    QCoreApplication::processEvents();
    EXPECT_EQ(client().passesDrawn(), passes);
    EXPECT_EQ(copied.size(), client().picture().size());
    const QImage shown = client().grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(copied, shown.copy(copied.rect()));
    EXPECT_NE(copied, client().picture().convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace morvant::testing
