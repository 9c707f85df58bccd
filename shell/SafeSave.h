#pragma once
// Writing a whole file so that a failure (a full disk, a folder that cannot be
// written) is always reported and never costs the user the file that was
// there before. The data file and the renderer's outputs are saved this way.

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
bool writeFileSafely(const QString& path, const QByteArray& data, std::string& error);

}  // namespace morvant
