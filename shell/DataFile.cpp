#include "shell/DataFile.h"

#include <optional>
#include <string>

#include <QByteArray>
#include <QFile>

#include <sys/stat.h>

#include "shell/QtFiles.h"
#include "shell/WindowTexts.h"
#include "text/ShiftJis.h"

namespace morvant {

DataArrays dataArrays;

namespace {

void showMessage(DesktopServices& desktop, const char* textUtf8, const char* captionUtf8, MessageIcon icon) {
    const auto shown = [](const char* utf8) {
        return toSjis(windowText(kDialogTexts, QString::fromUtf8(utf8)).toStdString());
    };
    desktop.messageBox(shown(textUtf8), shown(captionUtf8), icon);
}

// The first 8016 bytes of the file (fewer if it is shorter), or nothing when it
// cannot be opened or a read fails. Opens for reading only, so read-only files
// and files on read-only media open too. Only a regular file is a data file:
// opening a pipe would freeze the window until another program wrote to it,
// reading a terminal until someone typed.
std::optional<QByteArray> readDataBytes(const QString& path) {
    const InputBytes input = readRegularFile(path, kDataFileBytes);
    if (!input.ok()) return std::nullopt;
    return QByteArray::fromStdString(input.bytes);
}

bool isPipeOrSocket(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
}

// Saved like every file the program writes (see io/SafeSave.h), but never into a
// pipe or socket: opening one would freeze the window until some program read
// from it.
bool writeDataBytes(const QString& path, const QByteArray& bytes) {
    if (isPipeOrSocket(path)) return false;
    std::string ignored;  // the user sees one message for every failure
    return writeFileSafely(path, bytes, ignored);
}

}  // namespace

FileDialogRequest prepareFileDialog(bool forSaving) {
    FileDialogRequest request;
    request.title = QStringLiteral("Select Data File");
    request.filter = QStringLiteral("Data (*.dat);;*.* (*.*)");
    request.defaultSuffix = QStringLiteral("dat");
    request.forSaving = forSaving;
    return request;
}

void openDataFile(DesktopServices& desktop) {
    const std::optional<QString> path = desktop.openFileName(prepareFileDialog(false));
    if (!path) {
        showMessage(desktop, "GetOpenFileName Error", "Open error", MessageIcon::Error);
        return;
    }
    // Read everything first: a file that fails half-way must not leave the
    // arrays half replaced.
    const std::optional<QByteArray> bytes = readDataBytes(*path);
    if (!bytes) {
        showMessage(desktop, "ファイル読み込みに失敗しました。", "確認", MessageIcon::Error);
        return;
    }
    DataArrays loaded;
    decodeDataFile(std::span(reinterpret_cast<const unsigned char*>(bytes->constData()),
                             static_cast<std::size_t>(bytes->size())),
                   loaded);
    dataArrays = loaded;
}

void saveDataFile(DesktopServices& desktop) {
    const std::optional<QString> path = desktop.saveFileName(prepareFileDialog(true));
    if (!path) {
        showMessage(desktop, "GetSaveFileName Error", "Open error", MessageIcon::Error);
        return;
    }
    // Case-sensitive on the whole path, as users of the program know it: "a.DAT"
    // is refused, "a.dat.txt" passes.
    if (!path->contains(QStringLiteral(".dat"), Qt::CaseSensitive)) {
        showMessage(desktop, "DATファイルではありません", "File", MessageIcon::None);
        return;
    }
    const auto encoded = encodeDataFile(dataArrays);
    const QByteArray bytes(reinterpret_cast<const char*>(encoded.data()), static_cast<qsizetype>(encoded.size()));
    if (!writeDataBytes(*path, bytes))
        showMessage(desktop, "ファイル書き込みに失敗しました。", "確認", MessageIcon::Error);
}

}  // namespace morvant
