#include "app/PdfOutput.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <optional>

#include "draw/QtSurface.h"
#include "draw/ShiftJis.h"

#include "shell/DesktopServices.h"
#include "shell/DisplayState.h"
#include "shell/Printing.h"
#include "shell/SafeSave.h"

namespace morvant {
namespace {

// One A4 portrait page at `dpi` dots per inch, drawn into a PDF in memory; the
// page origin is the sheet's corner, since a file has no unprintable border.
// Qt's PDF engine writes to a QIODevice without reporting failures, so memory
// is the one place it cannot fail half-way; the finished bytes go to the file
// through the safe writer.
class MemoryPdfJob final : public PrintJob {
public:
    MemoryPdfJob(int dpi, std::string_view documentNameSjis) : buffer_(&bytes_), writer_(&buffer_) {
        buffer_.open(QIODevice::WriteOnly);
        writer_.setTitle(QString::fromStdString(sjisToUtf8(documentNameSjis)));
        writer_.setCreator(QString());
        writer_.setResolution(dpi);
        writer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        if (painter_.begin(&writer_)) surface_.emplace(painter_);
    }
    ~MemoryPdfJob() override { finish(); }

    bool active() const { return surface_.has_value(); }
    // Ends the page and the document; the whole file, or nothing.
    std::optional<QByteArray> finish() {
        if (!painter_.isActive()) return std::nullopt;
        surface_.reset();
        if (!painter_.end()) return std::nullopt;
        return bytes_;
    }

    Surface& surface() override { return *surface_; }
    int dpiX() const override { return writer_.logicalDpiX(); }
    int dpiY() const override { return writer_.logicalDpiY(); }

private:
    QByteArray bytes_;
    QBuffer buffer_;
    QPdfWriter writer_;
    QPainter painter_;
    std::optional<QtSurface> surface_;
};

// Hands the finished page to `result` when the print path ends the job.
class FinishingJob final : public PrintJob {
public:
    FinishingJob(std::unique_ptr<MemoryPdfJob> job, std::optional<QByteArray>& result)
        : job_(std::move(job)), result_(result) {}
    ~FinishingJob() override { result_ = job_->finish(); }
    Surface& surface() override { return job_->surface(); }
    int dpiX() const override { return job_->dpiX(); }
    int dpiY() const override { return job_->dpiY(); }

private:
    std::unique_ptr<MemoryPdfJob> job_;
    std::optional<QByteArray>& result_;
};

// A desktop without a window: the print dialog always chooses the PDF in
// memory, and the window's other services are never asked for.
class PdfDesktop final : public DesktopServices {
public:
    PdfDesktop(int dpi, WindowLink* window) : dpi_(dpi), window_(window) {}
    std::optional<QByteArray> pdf;  // the finished document

    ClientSize clientSize() const override { return window_->clientSize(); }
    void beep() override { window_->beep(); }
    void flashCaption() override { window_->flashCaption(); }
    void messageBox(std::string_view, std::string_view, MessageIcon) override {}
    int runDialog(std::string_view, std::map<int, std::string>&) override { return 0; }
    void invalidate(bool) override {}
    std::optional<QString> openFileName(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFileName(const FileDialogRequest&) override { return std::nullopt; }
    std::unique_ptr<PrintJob> startPrintJob(std::string_view documentName) override {
        auto job = std::make_unique<MemoryPdfJob>(dpi_, documentName);
        if (!job->active()) return nullptr;
        return std::make_unique<FinishingJob>(std::move(job), pdf);
    }
    void setWaitCursor(bool) override {}
    void closeMainWindow() override {}

private:
    int dpi_;
    WindowLink* window_;
};

}  // namespace

bool printToPdf(const QByteArray& nativePath, int printerDpi, std::string& error) {
    PdfDesktop desktop(printerDpi, displayState.mainWindow);
    printGraph(desktop);
    if (!desktop.pdf || !isCompletePdf(*desktop.pdf)) {
        error = "cannot write " + escapedForMessage(nativePath.toStdString()) +
                ": the PDF engine did not finish the page";
        return false;
    }
    return writeFileSafely(nativePath, *desktop.pdf, error);
}

}  // namespace morvant
