#include "shell/QtPrintJob.h"

#include <string>

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include "shell/QtFiles.h"
#include "text/ShiftJis.h"

namespace morvant {

QtPrintJob::QtPrintJob(std::unique_ptr<QPrinter> printer, std::string_view documentNameSjis)
    : printer_(std::move(printer)) {
    printer_->setDocName(QString::fromStdString(sjisToUtf8(documentNameSjis)));
    if (painter_.begin(printer_.get())) surface_.emplace(painter_);
}

QtPrintJob::~QtPrintJob() { finish(); }

bool QtPrintJob::active() const { return surface_.has_value(); }

bool QtPrintJob::finish() {
    if (!painter_.isActive()) return false;
    surface_.reset();
    return painter_.end();
}

Surface& QtPrintJob::surface() { return *surface_; }

int QtPrintJob::dpiX() const { return printer_->logicalDpiX(); }

int QtPrintJob::dpiY() const { return printer_->logicalDpiY(); }

namespace {

// Printing to a PDF file: Qt's PDF printer writes the chosen file in place and
// reports no failed write, so the page goes to a private scratch file, which
// replaces the chosen one through the safe writer once it is whole.
class FileSavingJob final : public PrintJob {
public:
    FileSavingJob(std::unique_ptr<QPrinter> printer, std::string_view documentName)
        : target_(QFile::encodeName(printer->outputFileName())) {
        if (!scratch_.isValid()) return;
        printer->setOutputFileName(scratch_.filePath(QStringLiteral("page.pdf")));
        job_.emplace(std::move(printer), documentName);
    }
    ~FileSavingJob() override {
        if (!active() || !job_->finish()) return;
        QFile page(scratch_.filePath(QStringLiteral("page.pdf")));
        if (!page.open(QIODevice::ReadOnly)) return;
        const QByteArray bytes = page.readAll();
        std::string ignored;  // printing fails silently, whatever the printer
        if (isCompletePdf(bytes)) writeFileSafely(target_, bytes, ignored);
    }

    bool active() const { return job_ && job_->active(); }
    Surface& surface() override { return job_->surface(); }
    int dpiX() const override { return job_->dpiX(); }
    int dpiY() const override { return job_->dpiY(); }

private:
    QByteArray target_;
    QTemporaryDir scratch_;
    std::optional<QtPrintJob> job_;
};

}  // namespace

void offerOnlyWhatIsPrinted(QPrintDialog& dialog) {
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    // Qt's options only disable the page range, and none covers the copies:
    // the page holding both (print range, page set, copies, reverse order) is
    // taken out of the dialog by the names Qt's form gives it, leaving colour
    // and duplex. Its controls stay at "all pages" and one copy.
    if (auto* copies = dialog.findChild<QSpinBox*>(QStringLiteral("copies"))) copies->setValue(1);
    if (auto* page = dialog.findChild<QWidget*>(QStringLiteral("copiesTab"))) {
        for (QWidget* w = page->parentWidget(); w != nullptr; w = w->parentWidget()) {
            if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                tabs->removeTab(tabs->indexOf(page));
                break;
            }
        }
        page->hide();
    }
}

std::unique_ptr<PrintJob> runPrintDialog(QWidget* owner, std::string_view documentName) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), owner);
    offerOnlyWhatIsPrinted(dialog);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    printer->setCopyCount(1);
    return startPrinterJob(std::move(printer), documentName);
}

std::unique_ptr<PrintJob> startPrinterJob(std::unique_ptr<QPrinter> printer, std::string_view documentName) {
    const bool toFile = printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty();
    if (!toFile) {
        auto job = std::make_unique<QtPrintJob>(std::move(printer), documentName);
        if (!job->active()) return nullptr;
        return job;
    }
    auto job = std::make_unique<FileSavingJob>(std::move(printer), documentName);
    if (!job->active()) return nullptr;
    return job;
}

std::unique_ptr<QtPrintJob> openPdfPrintJob(const QString& path, int dpi, std::string_view documentName) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setResolution(dpi);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setFullPage(true);
    auto job = std::make_unique<QtPrintJob>(std::move(printer), documentName);
    if (!job->active()) return nullptr;
    return job;
}

}  // namespace morvant
