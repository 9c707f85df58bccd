#pragma once
// Print jobs on Qt's printers: the printer the user picks in the print dialog,
// or a PDF file (used by `morvant-render --format pdf` and by the tests).

#include <memory>
#include <optional>
#include <string_view>

#include <QByteArray>
#include <QPainter>
#include <QString>

#include "qtdraw/QtSurface.h"
#include "shell/DesktopServices.h"

class QPrintDialog;
class QPrinter;
class QWidget;

namespace morvant {

// One document of one page on a QPrinter. The painter keeps the printer's own
// coordinates, one unit per printer dot with the origin at the corner of the
// printable area: the drawing primitives scale, not the surface.
class QtPrintJob final : public PrintJob {
public:
    // Names the document and starts its page; see active().
    QtPrintJob(std::unique_ptr<QPrinter> printer, std::string_view documentNameSjis);
    ~QtPrintJob() override;  // finishes the job if finish() was not called
    QtPrintJob(const QtPrintJob&) = delete;
    QtPrintJob& operator=(const QtPrintJob&) = delete;

    // False when the printer could not be started (no such printer, an output
    // file that cannot be created).
    bool active() const;
    // Ends the page and the document; true when the printer took the whole job
    // (for a PDF file: the file is complete).
    bool finish();

    Surface& surface() override;
    int dpiX() const override;
    int dpiY() const override;

private:
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    std::optional<QtSurface> surface_;
};

// The print dialog over the main window. The job is always one copy of the one
// page, so the dialog offers no page range, page set, selection, copies,
// collation or reverse order (printer, page setup, colour and duplex stay).
// A job as startPrinterJob makes it on the chosen printer, or null when the
// user cancels or the printer cannot be started.
std::unique_ptr<PrintJob> runPrintDialog(QWidget* owner, std::string_view documentName);

// Hides what the dialog would offer and the job ignore (see runPrintDialog).
void offerOnlyWhatIsPrinted(QPrintDialog& dialog);

// A job on `printer` as the print dialog set it up. Printing to a PDF file
// goes to a private scratch file first; once the page is finished and the file
// is whole it replaces the chosen file through writeFileSafely, so the file
// there before stays until then (and stays if anything fails; printing says
// nothing of that, as it says nothing when a printer fails). Null when the
// printer cannot be started.
std::unique_ptr<PrintJob> startPrinterJob(std::unique_ptr<QPrinter> printer, std::string_view documentName);

// A job that writes one A4 portrait page at `dpi` dots per inch to the PDF file
// at `path`; the page origin is the sheet's corner, since a file has no
// unprintable border. Null when the file cannot be started.
std::unique_ptr<QtPrintJob> openPdfPrintJob(const QString& path, int dpi, std::string_view documentName);

}  // namespace morvant
