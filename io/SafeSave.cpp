#include "io/SafeSave.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cctype>
#include <charconv>
#include <optional>
#include <random>
#include <string_view>
#include <system_error>

#include "io/Descriptor.h"

namespace morvant {
namespace {

// The kernel's own limit on symbolic links followed in one lookup.
constexpr int kMaxLinkHops = 40;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a chain of symbolic links names, which need not exist yet (a
// dangling link creates its target, as writing through it does). Nothing, with
// errno set, when the chain cannot be read or does not end.
std::optional<std::string> followLinks(std::string path) {
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) return path;
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) return path;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), target, sizeof target);
        if (n < 0) return std::nullopt;
        if (static_cast<std::size_t>(n) >= sizeof target) {
            errno = ENAMETOOLONG;
            return std::nullopt;
        }
        const std::string next(target, static_cast<std::size_t>(n));
        path = next.front() == '/' ? next : folderOf(path) + "/" + next;
    }
    errno = ELOOP;
    return std::nullopt;
}

bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<std::size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool writeInPlace(const std::string& path, std::string_view data) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY));
    return fd.valid() && writeAll(fd.get(), data) && fd.close();
}

// The temporaries' names: ".morvant-" and six letters or digits, 16 bytes
// whatever the length of the target's name.
constexpr char kTemporaryPrefix[] = ".morvant-";
constexpr std::size_t kTemporaryLetters = 6;

// A name in `folder` for the moment between linking the finished file and
// renaming it over the target.
std::string shortTemporaryName(const std::string& folder) {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Seeded once a thread from the system's entropy: names other writers
    // cannot foresee, as mkostemp's are.
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kDigits - 2);
    std::string name = folder + "/" + kTemporaryPrefix;
    for (std::size_t i = 0; i < kTemporaryLetters; ++i) name += kDigits[letter(random)];
    return name;
}

bool isTemporaryName(const std::string& name) {
    constexpr std::size_t prefix = sizeof kTemporaryPrefix - 1;
    if (name.size() != prefix + kTemporaryLetters || name.compare(0, prefix, kTemporaryPrefix) != 0) return false;
    return std::all_of(name.begin() + prefix, name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// Every temporary is locked (flock) by its writer from before it has a name
// until it is renamed, and a lock ends with its process. A temporary of ours
// that nobody holds was left by a writer killed between the link and the
// rename: it is removed. One still held belongs to a writer at work, and a
// name that is a link, not ours or not of the pattern is never touched.
void removeStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isTemporaryName(name)) continue;
        const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        struct stat now {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            // Still the same file under that name: it may have been renamed meanwhile.
            ::fstatat(dirFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_ino == st.st_ino &&
            now.st_dev == st.st_dev && st.st_nlink == 1)
            ::unlinkat(dirFd, name.c_str(), 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// The permission bits a new file gets: 0666 less the process's umask.
mode_t newFileMode() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

// Gives the finished temporary the old file's owner (where the system allows
// it) and permission bits, or those of a new file.
void takeOverPermissions(int fd, const std::optional<struct stat>& old, bool createdPrivate) {
    if (old) {
        [[maybe_unused]] const int ignored = ::fchown(fd, old->st_uid, old->st_gid);
        ::fchmod(fd, old->st_mode & 0777);
    } else if (createdPrivate) {
        ::fchmod(fd, newFileMode());
    }
}

// Renames `temporary` over `target`; the temporary is removed on failure.
bool renameOver(const std::string& temporary, const std::string& target) {
    if (::rename(temporary.c_str(), target.c_str()) == 0) return true;
    const int saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    return false;
}

// The new bytes in an unnamed file of `folder`. Where the target does not
// exist yet, the finished file is linked straight under its name: no other
// name ever exists. Otherwise it is linked under a short temporary name once
// synced and renamed over the target (locked all along, see
// removeStaleTemporaries). A kill at any moment before the link leaves nothing
// behind. Nothing when the system cannot make unnamed files there (errno
// EOPNOTSUPP and friends): then the caller uses a named one.
std::optional<bool> replaceThroughUnnamedFile(const std::string& folder, const std::string& target,
                                              std::string_view data, const std::optional<struct stat>& old) {
    Descriptor fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, old ? 0600 : 0666));
    if (!fd.valid()) {
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return std::nullopt;
        return false;
    }
    if (!writeAll(fd.get(), data)) return false;
    takeOverPermissions(fd.get(), old, false);
    if (::fsync(fd.get()) != 0) return false;
    if (::flock(fd.get(), LOCK_EX) != 0) return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
    if (!old) {
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno == ENOENT) return std::nullopt;
        if (errno != EEXIST) return false;
        // Another writer made it first: replaced as an existing file is.
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = shortTemporaryName(folder);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return renameOver(temporary, target);
        if (errno != EEXIST) return errno == ENOENT ? std::nullopt : std::optional<bool>(false);
    }
    return false;
}

bool replaceThroughNamedFile(const std::string& folder, const std::string& target, std::string_view data,
                             const std::optional<struct stat>& old) {
    std::string temporary = folder + "/" + kTemporaryPrefix + "XXXXXX";
    Descriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd.valid()) return false;
    // Locked at once, so that no other writer takes it for a stale one.
    ::flock(fd.get(), LOCK_EX);
    takeOverPermissions(fd.get(), old, true);
    if (writeAll(fd.get(), data) && ::fsync(fd.get()) == 0 && fd.close()) return renameOver(temporary, target);
    const int saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    return false;
}

bool replaceFile(const std::string& target, std::string_view data) {
    std::optional<struct stat> old;
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return false;
        }
        // A file the user may not write is not replaced behind their back.
        if (::access(target.c_str(), W_OK) != 0) return false;
        old = st;
    } else if (errno != ENOENT) {
        return false;
    }
    const std::string folder = folderOf(target);
    removeStaleTemporaries(folder);
    if (const std::optional<bool> done = replaceThroughUnnamedFile(folder, target, data, old)) {
        if (!*done) return false;
    } else if (!replaceThroughNamedFile(folder, target, data, old)) {
        return false;
    }
    // The rename itself reaches the disk with the folder.
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) ::fsync(dir.get());
    return true;
}

bool isSpecial(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

}  // namespace

bool isSpecialFile(const std::string& nativePath) { return isSpecial(nativePath); }

bool writeFileSafely(const std::string& nativePath, std::string_view data, std::string& reason) {
    errno = 0;
    bool ok = false;
    if (nativePath.empty()) {
        errno = ENOENT;
    } else if (const std::optional<std::string> target = followLinks(nativePath)) {
        ok = isSpecial(*target) ? writeInPlace(*target, data) : replaceFile(*target, data);
    }
    if (ok) return true;
    reason = std::strerror(errno != 0 ? errno : EIO);
    return false;
}

namespace {

std::string_view trimmedEnd(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string_view trimmedStart(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    return s;
}

}  // namespace

bool isCompletePdf(std::string_view bytes) {
    if (!bytes.starts_with("%PDF-") || !trimmedEnd(bytes).ends_with("%%EOF")) return false;
    const std::size_t at = bytes.rfind("startxref");
    if (at == std::string_view::npos) return false;
    // The offset: the first line after the keyword, within 24 bytes, as digits only.
    std::string_view field = trimmedStart(bytes.substr(at + 9, 24));
    field = trimmedEnd(field.substr(0, field.find('\n')));
    if (field.starts_with('+')) field.remove_prefix(1);
    std::size_t offset = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), offset);
    return ec == std::errc() && end == field.data() + field.size() && !field.empty() && offset < at &&
           bytes.substr(offset, 4) == "xref";
}

}  // namespace morvant
