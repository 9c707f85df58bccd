#include "shell/SafeSave.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace morvant {
namespace {

// Qt's message when it has one, else the system's (Qt says "Unknown error"
// for a write refused by the file-size limit).
std::string reason(const QFileDevice& file, int savedErrno) {
    const QString qt = file.errorString();
    if (savedErrno != 0 && (qt.isEmpty() || qt == QLatin1String("Unknown error"))) return std::strerror(savedErrno);
    return qt.toStdString();
}

bool fail(const QString& path, const QFileDevice& file, int savedErrno, std::string& error) {
    error = "cannot write " + path.toStdString() + ": " + reason(file, savedErrno);
    return false;
}

bool writeInPlace(const QString& path, const QByteArray& data, std::string& error) {
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(path, file, errno, error);
    errno = 0;
    if (file.write(data) != data.size() || !file.flush()) return fail(path, file, errno, error);
    file.close();
    if (file.error() != QFileDevice::NoError) return fail(path, file, errno, error);
    return true;
}

bool writeReplacing(const QString& path, const QByteArray& data, std::string& error) {
    QSaveFile file(path);
    // Unbuffered: with a buffer, QSaveFile (Qt 6.4) does not notice a write
    // that fails while commit() flushes it, and puts a truncated file in place.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(path, file, errno, error);
    errno = 0;
    if (file.write(data) != data.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const int savedErrno = errno;
        fail(path, file, savedErrno, error);
        file.cancelWriting();
        file.commit();  // removes the unfinished new file; the old one stays
        return false;
    }
    errno = 0;
    if (!file.commit()) return fail(path, file, errno, error);
    return true;
}

}  // namespace

bool isSpecialFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isFile() && !info.isDir();
}

bool writeFileSafely(const QString& path, const QByteArray& data, std::string& error) {
    return isSpecialFile(path) ? writeInPlace(path, data, error) : writeReplacing(path, data, error);
}

}  // namespace morvant
