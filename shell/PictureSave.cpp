/*
 * Saves or copies the window's picture. A PNG and the clipboard take the shown pixels with the
 * readout painted over them. An SVG draws the window's pass again into an SVG generator at the
 * display magnification, and a PDF prints the model at 600 dpi through printToPdf with the print
 * extras. The file's suffix picks the format. Every file is built in memory and then written by
 * writeFileSafely, and a failure becomes one error box naming the reason.
 */
#include "shell/PictureSave.h"

#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>

#include "io/UntrustedText.h"
#include "qtdraw/QtOutput.h"
#include "qtdraw/QtSurface.h"
#include "shell/MainWindow.h"
#include "shell/PdfOutput.h"
#include "shell/QtFiles.h"
#include "shell/WindowTexts.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

// As the renderer writes them: its screen (before the window has painted) and printer resolutions.
constexpr int kSvgScreenDpi = 96;
// Printer resolution of a saved PDF.
constexpr int kPdfPrinterDpi = 600;

// Encoded into memory first, so the file is written whole or not at all.
QByteArray pngBytes(const QImage& shown) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeCompactPng(shown, buffer);
    return bytes;
}

// The window's pass into an SVG of the drawing at the display magnification,
// as the renderer draws its SVG: white under the picture, one unit a pixel.
// The window's own record of its screen is left as the last paint left it.
QByteArray svgBytes(WindowFace& face) {
    const double m = face.model.choices().displayMagnification;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    setUpSvgGenerator(generator, buffer, m);
    // The screen resolution is saved here and put back after the pass, so whatever the pass
    // records there is undone; later prints and PDFs scale from these values.
    const int dpiX = face.screenDpiX;
    const int dpiY = face.screenDpiY;
    {
        QPainter painter(&generator);
        const QSize size = canvasSize(m);
        // White under the drawing, as large as the canvas at magnification m.
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        QtSurface surface(painter);
        paintWindow(face, surface);
    }
    face.screenDpiX = dpiX;
    face.screenDpiY = dpiY;
    return bytes;
}

bool savePdf(WindowFace& face, const QString& path, std::string& error) {
    AppModel& model = face.model;
    const PassExtras extras = model.extrasForPrint();
    PassOwner owner{model.choices(), model.passState(), face.window, {}, &extras};
    // The page at the print magnification, as the window prints it from this screen.
    const int screenDpi = face.screenDpiX > 0 ? face.screenDpiX : kSvgScreenDpi;
    return printToPdf(QByteArray::fromStdString(nativeName(path)), kPdfPrinterDpi, owner, screenDpi,
                      model.circuit(), error, model.palette());
}

}  // namespace

PictureFileFormat pictureFileFormatOf(const QString& path) {
    // The suffix compares case-insensitively: "plot.SVG" gives Svg, and "plot" or "plot.jpg" gives
    // Png.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QStringLiteral("svg")) return PictureFileFormat::Svg;
    if (suffix == QStringLiteral("pdf")) return PictureFileFormat::Pdf;
    return PictureFileFormat::Png;
}

FileDialogRequest pictureFileDialog() {
    FileDialogRequest request;
    request.title = windowText(kWindowTexts, QStringLiteral("画像として保存"));
    request.filter = windowText(kWindowTexts, QStringLiteral("PNG 画像 (*.png);;SVG 画像 (*.svg);;PDF 文書 (*.pdf)"));
    // A name typed without a suffix gets ".png" from the dialog.
    request.defaultSuffix = QStringLiteral("png");
    return request;
}

bool savePictureFile(WindowFace& face, const QImage& shown, const QString& path, std::string& error) {
    switch (pictureFileFormatOf(path)) {
        case PictureFileFormat::Png: return writeFileSafely(path, pngBytes(shown), error);
        case PictureFileFormat::Svg: return writeFileSafely(path, svgBytes(face), error);
        case PictureFileFormat::Pdf: return savePdf(face, path, error);
    }
    return false;
}

QImage PictureWidget::shownPicture() {
    // Painted on a copy, so the readout never enters the persistent picture; the copy carries the
    // same pixel ratio.
    QImage shown = picture_.copy();
    shown.setDevicePixelRatio(picture_.devicePixelRatio());
    if (readoutAt_) {
        QPainter painter(&shown);
        paintReadout(painter);
    }
    return shown;
}

void MainWindow::savePicture() {
    const std::optional<QString> path = desktop().saveFileName(pictureFileDialog());
    if (!path) return;
    std::string error;
    // On success nothing more is shown; on failure `error` holds the one line for the box.
    if (savePictureFile(face_, client_->shownPicture(), *path, error)) return;
    const QString message = windowText(kWindowTexts, QStringLiteral("画像を保存できません。\n%1"))
                                .arg(QString::fromStdString(error));
    desktop().messageBox(toSjis(message.toStdString()),
                         toSjis(windowText(kWindowTexts, QStringLiteral("画像として保存")).toStdString()),
                         MessageIcon::Error);
}

// The clipboard gets the same pixels a PNG would hold, readout included.
void MainWindow::copyPicture() { QGuiApplication::clipboard()->setImage(client_->shownPicture()); }

}  // namespace morvant
