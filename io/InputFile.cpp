/*
 * Reads at most a byte limit from a path the user named, after checking by stat before opening and
 * fstat after it that the path is a regular file. Each failure becomes an InputFault with an
 * English and a Japanese phrase. fromErrno maps errno values to faults, kindRefusal names a
 * non-regular kind, and errorWords gives the system's English text for any other error.
 */
#include "io/InputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/Descriptor.h"

namespace morvant {
namespace {

InputBytes refusal(InputFault fault, std::string english, std::string japanese) {
    InputBytes out;
    out.fault = fault;
    out.english = std::move(english);
    out.japanese = std::move(japanese);
    return out;
}

// The system's English words for `error`, whatever the user's language.
std::string errorWords(int error) {
#ifdef __GLIBC__
    const char* words = strerrordesc_np(error);
#else
    const char* words = std::strerror(error);  // the browser build's C library knows only English
#endif
    // A null result gives "error 5" for error 5.
    return words ? words : "error " + std::to_string(error);
}

InputBytes fromErrno(int error) {
    switch (error) {
        case ENOENT:
        // A path part that is not a folder reads to the user as no such file.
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
    if (S_ISREG(mode)) return std::nullopt;
    if (S_ISDIR(mode)) return notRegular("a folder", "フォルダー");
    if (S_ISFIFO(mode)) return notRegular("a named pipe", "名前付きパイプ");
    if (S_ISSOCK(mode)) return notRegular("a socket", "ソケット");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return notRegular("a device", "デバイス");
    // Any mode not matched above, after the regular, folder, pipe, socket and device checks.
    return notRegular("not a file", "ファイル以外のもの");
}

}  // namespace

InputBytes readRegularFile(const std::string& nativePath, std::size_t maxBytes) {
    if (nativePath.empty()) return refusal(InputFault::NoName, "no file name given", "ファイル名がありません");
    const std::string& name = nativePath;
    // Looked at before opening, so a device is never opened at all; looked at
    // again through the descriptor, since the name may change in between.
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) return fromErrno(errno);
    if (auto refused = kindRefusal(st.st_mode)) return *refused;
    // O_NONBLOCK keeps the open from waiting on a pipe that replaced the file after stat. O_NOCTTY
    // keeps a terminal from becoming the controlling one.
    Descriptor fd(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return fromErrno(errno);
    if (::fstat(fd.get(), &st) != 0) return fromErrno(errno);
    // The second check catches a file swapped between stat and open.
    if (auto refused = kindRefusal(st.st_mode)) return *refused;
    InputBytes out;
    std::size_t total = 0;
    while (total < maxBytes) {
        // The buffer grows by at most 1 MiB a read. A limit of 8017 gives a single 8017-byte
        // request.
        const std::size_t want = std::min<std::size_t>(maxBytes - total, std::size_t{1} << 20);
        out.bytes.resize(total + want);
        const ssize_t n = ::read(fd.get(), out.bytes.data() + total, want);
        // An interrupted read is retried without advancing `total`.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return refusal(InputFault::ReadFailed, "cannot read it (" + errorWords(errno) + ")",
                                  "読めません（" + errorWords(errno) + "）");
        if (n == 0) break;
        total += static_cast<std::size_t>(n);
    }
    // The buffer shrinks to the bytes actually read, so a shorter file comes back whole.
    out.bytes.resize(total);
    return out;
}

}  // namespace morvant
