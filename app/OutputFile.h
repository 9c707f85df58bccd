#pragma once
// Writing the renderer's files so that a failure (a full disk, a folder that
// cannot be written) is always reported and never costs the user the file that
// was there before.

#include <QByteArray>
#include <QString>
#include <string>

namespace morvant {

// True when `path` exists and is neither a regular file nor a folder: a device
// such as /dev/stdout or /dev/full, a pipe, a socket. Such a target is written
// in place, since a finished file renamed over it would replace the device.
bool isSpecialFile(const QString& path);

// Writes `data` to `path`. A regular file (new or existing) is replaced only
// once every byte is written and flushed; a special file is written in place.
// False, with `error` naming the path and the reason, on any failure.
bool writeOutputFile(const QString& path, const QByteArray& data, std::string& error);

// True when `bytes` is a whole PDF file as Qt's PDF engine writes it: it ends
// with "%%EOF" and the cross-reference table sits where "startxref" says. A
// write that failed part of the way (a full disk) leaves it short or shifted.
bool isCompletePdf(const QByteArray& bytes);

}  // namespace morvant
