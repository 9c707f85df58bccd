/*
 * Reads a named file into memory, up to a byte limit, and refuses anything that is not a regular
 * file, returning a fault kind with English and Japanese wording instead of the bytes. The path's
 * type is checked with stat before opening and again with fstat on the open descriptor. Only after
 * both checks pass are the bytes read in chunks. Each failure is turned into an InputBytes by
 * refusal, directly or through fromErrno and kindRefusal, and Descriptor closes the file on every
 * return.
 */
#include "scenario/InputFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvant {
namespace {

// Builds a failed result: the fault kind and both messages are set and bytes stay
// default-constructed, so callers tell success by fault alone.
InputBytes refusal(InputFault fault, std::string english, std::string japanese) {
    InputBytes out;
    out.fault = fault;
    out.english = std::move(english);
    out.japanese = std::move(japanese);
    return out;
}

// The system's English words for `error`, whatever the user's language.
std::string errorWords(int error) {
    const char* words = strerrordesc_np(error);
    // A number the system has no words for comes out as, for example, "error 9999".
    return words ? words : "error " + std::to_string(error);
}

InputBytes fromErrno(int error) {
    // ENOTDIR means some part of the path is not a folder, so it is reported as a missing file
    // just like ENOENT; any unlisted error keeps the system's words in both languages.
    switch (error) {
        case ENOENT:
        case ENOTDIR: return refusal(InputFault::Missing, "no such file", "ファイルがありません");
        case EACCES:
        case EPERM: return refusal(InputFault::NotAllowed, "not allowed to read it", "読む権限がありません");
        case ELOOP:
            return refusal(InputFault::Loop, "its symbolic links lead round in a loop",
                           "シンボリックリンクが循環しています");
        default:
            return refusal(InputFault::ReadFailed, "cannot read it (" + errorWords(error) + ")",
                           "読めません（" + errorWords(error) + "）");
    }
}

// Why a file of this mode is not read, or nothing for a regular file.
std::optional<InputBytes> kindRefusal(mode_t mode) {
    const auto notRegular = [](const char* english, const char* japanese) {
        return refusal(InputFault::NotRegular, std::string("it is ") + english + ", not a regular file",
                       std::string(japanese) + "で、通常のファイルではありません");
    };
    // Regular files pass first; character and block devices share one wording, and any other mode
    // gets the generic refusal.
    if (S_ISREG(mode)) return std::nullopt;
    if (S_ISDIR(mode)) return notRegular("a folder", "フォルダー");
    if (S_ISFIFO(mode)) return notRegular("a named pipe", "名前付きパイプ");
    if (S_ISSOCK(mode)) return notRegular("a socket", "ソケット");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return notRegular("a device", "デバイス");
    return notRegular("not a file", "ファイル以外のもの");
}

// Closes the descriptor however the reading ends.
class Descriptor {
public:
    // Owns the descriptor; a negative value from a failed open is kept but never closed, and
    // copying is deleted so it is closed at most once.
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

InputBytes readRegularFile(const QString& path, qint64 maxBytes) {
    if (path.isEmpty()) return refusal(InputFault::NoName, "no file name given", "ファイル名がありません");
    const QByteArray name = QFile::encodeName(path);
    // Looked at before opening, so a device is never opened at all; looked at
    // again through the descriptor, since the name may change in between.
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) return fromErrno(errno);
    if (auto refused = kindRefusal(st.st_mode)) return *refused;
    // O_NONBLOCK keeps a pipe swapped in after the stat from blocking the open, O_NOCTTY keeps a
    // terminal from becoming the controlling one, and O_CLOEXEC keeps child processes from
    // inheriting it.
    Descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return fromErrno(errno);
    if (::fstat(fd.get(), &st) != 0) return fromErrno(errno);
    if (auto refused = kindRefusal(st.st_mode)) return *refused;
    InputBytes out;
    qint64 total = 0;
    // Each pass grows the buffer by at most 1 MiB and reads into its tail. For example, a 1.5 MiB
    // file with a 3 MiB limit gives reads of up to 1 MiB, then 0.5 MiB, then 0. A file longer than
    // maxBytes yields its first maxBytes bytes with no fault, and maxBytes ≤ 0 yields no bytes.
    while (total < maxBytes) {
        const qint64 want = std::min<qint64>(maxBytes - total, qint64{1} << 20);
        out.bytes.resize(static_cast<qsizetype>(total + want));
        const ssize_t n = ::read(fd.get(), out.bytes.data() + total, static_cast<size_t>(want));
        // An interrupted read is retried with the same request, since nothing was stored.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refusal(InputFault::ReadFailed, "cannot read it (" + errorWords(errno) + ")",
                                  "読めません（" + errorWords(errno) + "）");
        if (n == 0) break;
        total += n;
    }
    // Drops the unfilled tail left by the last resize.
    out.bytes.truncate(static_cast<qsizetype>(total));
    return out;
}

}  // namespace morvant
