/*
 * Adapts Qt's QString paths and QByteArray bytes to the io/ functions that take std::string names
 * and string_view bytes. Paths become their native bytes through QFile::encodeName, so a name from
 * a dialog reaches the plain functions as the disk spells it.
 */
#include "shell/QtFiles.h"

#include <QFile>
#include <string_view>

#include "io/UntrustedText.h"

namespace morvant {
namespace {

// A view into the array's own storage, without a copy: valid only while `bytes` lives unchanged.
std::string_view view(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

std::string nativeName(const QString& path) { return QFile::encodeName(path).toStdString(); }

bool writeFileSafely(const QByteArray& nativePath, const QByteArray& data, std::string& error) {
    const std::string given = nativePath.toStdString();
    std::string reason;
    // The std::string and string_view arguments pick the plain overload, not this one.
    if (writeFileSafely(given, view(data), reason)) return true;
    error = "cannot write " + escapedForMessage(given) + ": " + reason;
    return false;
}

bool writeFileSafely(const QString& path, const QByteArray& data, std::string& error) {
    return writeFileSafely(QFile::encodeName(path), data, error);
}

bool isSpecialFile(const QString& path) { return isSpecialFile(nativeName(path)); }

bool isCompletePdf(const QByteArray& bytes) { return isCompletePdf(view(bytes)); }

InputBytes readRegularFile(const QString& path, std::size_t maxBytes) {
    return readRegularFile(nativeName(path), maxBytes);
}

}  // namespace morvant
