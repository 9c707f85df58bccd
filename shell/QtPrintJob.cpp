#include "shell/QtPrintJob.h"

#include <string>

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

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

std::unique_ptr<PrintJob> runPrintDialog(QWidget* owner, std::string_view documentName) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), owner);
    // The job is always the one whole page: nothing to pick from.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    auto job = std::make_unique<QtPrintJob>(std::move(printer), documentName);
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
