#include "shell/PdfOutput.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <optional>

#include "qtdraw/QtSurface.h"
#include "io/UntrustedText.h"
#include "shell/QtFiles.h"
#include "text/ShiftJis.h"

namespace morvant {
namespace {

// One A4 portrait page at `dpi` dots per inch, drawn into a PDF in memory; the
// page origin is the sheet's corner, since a file has no unprintable border.
// Qt's PDF engine writes to a QIODevice without reporting failures, so memory
// is the one place it cannot fail half-way; the finished bytes go to the file
// through the safe writer.
class MemoryPdfJob final {
public:
    MemoryPdfJob(int dpi, std::string_view documentNameSjis) : buffer_(&bytes_), writer_(&buffer_) {
        buffer_.open(QIODevice::WriteOnly);
        writer_.setTitle(QString::fromStdString(sjisToUtf8(documentNameSjis)));
        writer_.setCreator(QString());
        writer_.setResolution(dpi);
        writer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        if (painter_.begin(&writer_)) surface_.emplace(painter_);
    }
    ~MemoryPdfJob() { finish(); }
    MemoryPdfJob(const MemoryPdfJob&) = delete;
    MemoryPdfJob& operator=(const MemoryPdfJob&) = delete;

    bool active() const { return surface_.has_value(); }
    // Ends the page and the document; the whole file, or nothing.
    std::optional<QByteArray> finish() {
        if (!painter_.isActive()) return std::nullopt;
        surface_.reset();
        if (!painter_.end()) return std::nullopt;
        return bytes_;
    }

    Surface& surface() { return *surface_; }
    int dpiX() const { return writer_.logicalDpiX(); }  // printer dots per logical inch
    int dpiY() const { return writer_.logicalDpiY(); }

private:
    QByteArray bytes_;
    QBuffer buffer_;
    QPdfWriter writer_;
    QPainter painter_;
    std::optional<QtSurface> surface_;
};

// The print job's name, as the window's print command gives it.
constexpr std::string_view kDocumentName = "PRT";

}  // namespace

bool printToPdf(const QByteArray& nativePath, int printerDpi, PassOwner& owner, int screenDpi, const Circuit& circuit,
                std::string& error, const Palette& palette) {
    std::optional<QByteArray> pdf;
    {
        MemoryPdfJob job(printerDpi, kDocumentName);
        if (job.active()) {
            const double scaleX = printScale(job.dpiX(), owner.choices.printMagnification, screenDpi);
            const double scaleY = printScale(job.dpiY(), owner.choices.printMagnification, screenDpi);
            printAnalysis(job.surface(), scaleX, scaleY, owner, circuit, palette);
            pdf = job.finish();
        }
    }
    if (!pdf || !isCompletePdf(*pdf)) {
        error = "cannot write " + escapedForMessage(nativePath.toStdString()) +
                ": the PDF engine did not finish the page";
        return false;
    }
    return writeFileSafely(nativePath, *pdf, error);
}

}  // namespace morvant
