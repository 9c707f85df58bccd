#pragma once
// Files named as Qt holds names (a file dialog's QString) and bytes held as
// QByteArray, over the reading and the safe writing of io/: the window and the
// renderer use these, the code below them the plain ones.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <string>

#include "io/InputFile.h"
#include "io/SafeSave.h"

namespace morvant {

// The bytes a name stands for on Linux (QFile's encoding of file names).
std::string nativeName(const QString& path);

// As io/SafeSave.h, with `error` one line naming the path (escaped as outside
// text) and the reason: "cannot write '...': No space left on device".
bool writeFileSafely(const QByteArray& nativePath, const QByteArray& data, std::string& error);
bool writeFileSafely(const QString& path, const QByteArray& data, std::string& error);

bool isSpecialFile(const QString& path);
bool isCompletePdf(const QByteArray& bytes);

// As io/InputFile.h, for a name from a dialog.
InputBytes readRegularFile(const QString& path, std::size_t maxBytes);

}  // namespace morvant
