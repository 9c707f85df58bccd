#include "app/PdfOutput.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "shell/DesktopServices.h"
#include "shell/Printing.h"
#include "shell/QtPrintJob.h"
#include "shell/SafeSave.h"
#include "shell/WindowState.h"

namespace morvant {
namespace {

// Forwards to the PDF job and remembers whether finishing it wrote the file.
class CheckedJob final : public PrintJob {
public:
    CheckedJob(std::unique_ptr<QtPrintJob> job, bool& finished) : job_(std::move(job)), finished_(finished) {}
    ~CheckedJob() override { finished_ = job_->finish(); }
    Surface& surface() override { return job_->surface(); }
    int dpiX() const override { return job_->dpiX(); }
    int dpiY() const override { return job_->dpiY(); }

private:
    std::unique_ptr<QtPrintJob> job_;
    bool& finished_;
};

// A desktop without a window: the print dialog always chooses the PDF file,
// and the window's other services are never asked for.
class PdfDesktop final : public DesktopServices {
public:
    PdfDesktop(QString path, int dpi, WindowLink* window) : path_(std::move(path)), dpi_(dpi), window_(window) {}
    bool started = false;
    bool finished = false;

    ClientSize clientSize() const override { return window_->clientSize(); }
    void beep() override { window_->beep(); }
    void flashCaption() override { window_->flashCaption(); }
    void messageBox(std::string_view, std::string_view, MessageIcon) override {}
    int runDialog(std::string_view, std::map<int, std::string>&) override { return 0; }
    void invalidate(bool) override {}
    std::optional<QString> openFileName(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFileName(const FileDialogRequest&) override { return std::nullopt; }
    std::unique_ptr<PrintJob> startPrintJob(std::string_view documentName) override {
        std::unique_ptr<QtPrintJob> job = openPdfPrintJob(path_, dpi_, documentName);
        if (!job || !job->active()) return nullptr;
        started = true;
        return std::make_unique<CheckedJob>(std::move(job), finished);
    }
    void setWaitCursor(bool) override {}
    void closeMainWindow() override {}

private:
    QString path_;
    int dpi_;
    WindowLink* window_;
};

}  // namespace

bool printToPdf(const QString& path, int printerDpi, std::string& error) {
    error = "cannot write " + path.toStdString();
    // The page goes to a file beside the target and takes its place once it is
    // whole. A device or pipe (/dev/stdout, /dev/full) is not replaced but
    // written in place, so its page is made in a scratch folder instead.
    const bool special = isSpecialFile(path);
    QTemporaryDir scratch;
    if (special && !scratch.isValid()) return false;
    const QString partial = special ? scratch.filePath(QStringLiteral("page.pdf")) : path + ".part";
    PdfDesktop desktop(partial, printerDpi, mainWindowState.window);
    printGraph(desktop);
    bool complete = desktop.started && desktop.finished;
    // The PDF engine does not report failed writes (a disk that fills up):
    // read the file back and check that all of it arrived.
    QByteArray bytes;
    if (complete) {
        QFile file(partial);
        complete = file.open(QIODevice::ReadOnly) && isCompletePdf(bytes = file.readAll());
    }
    if (!complete) {
        QFile::remove(partial);
        return false;
    }
    if (special) return writeFileSafely(path, bytes, error);
    // rename() replaces an existing file in one step, so the old one stays
    // until the new one is complete.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(partial);
        return false;
    }
    error.clear();
    return true;
}

bool isCompletePdf(const QByteArray& bytes) {
    if (!bytes.startsWith("%PDF-") || !bytes.trimmed().endsWith("%%EOF")) return false;
    const qsizetype at = bytes.lastIndexOf("startxref");
    if (at < 0) return false;
    bool ok = false;
    const qsizetype offset = bytes.mid(at + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    return ok && offset >= 0 && offset < at && bytes.mid(offset, 4) == "xref";
}

}  // namespace morvant
