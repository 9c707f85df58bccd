#include "app/PdfOutput.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "shell/QtPrintJob.h"
#include "shell/SafeSave.h"

namespace morvant {
namespace {

// The print job's name, as the window's print command gives it.
constexpr std::string_view kDocumentName = "PRT";

// Draws the page and ends the job; true when the whole page was written.
bool printPage(QtPrintJob& job, PassOwner& owner, int screenDpi) {
    if (!job.active()) return false;
    const double scaleX = printScale(job.dpiX(), owner.choices.printMagnification, screenDpi);
    const double scaleY = printScale(job.dpiY(), owner.choices.printMagnification, screenDpi);
    printAnalysis(job.surface(), scaleX, scaleY, owner);
    return job.finish();
}

}  // namespace

bool printToPdf(const QString& path, int printerDpi, PassOwner& owner, int screenDpi, std::string& error) {
    error = "cannot write " + path.toStdString();
    // The page goes to a file beside the target and takes its place once it is
    // whole. A device or pipe (/dev/stdout, /dev/full) is not replaced but
    // written in place, so its page is made in a scratch folder instead.
    const bool special = isSpecialFile(path);
    QTemporaryDir scratch;
    if (special && !scratch.isValid()) return false;
    const QString partial = special ? scratch.filePath(QStringLiteral("page.pdf")) : path + ".part";
    std::unique_ptr<QtPrintJob> job = openPdfPrintJob(partial, printerDpi, kDocumentName);
    bool complete = job && printPage(*job, owner, screenDpi);
    job.reset();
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
