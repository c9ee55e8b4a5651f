/*
 * Opens files without blocking, then checks that the descriptor really is a regular file before
 * handing it over in blocking mode. Failures come back as text in the result, with a missing file
 * flagged separately so that ReadRegularFile can treat it as no error. On success the caller owns
 * the descriptor and must close it.
 */
#include "engine/core/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

constexpr mode_t kPrivateMode = 0600;

// What is in the file's place, when it is there and not a regular file.
std::optional<std::string> NotRegular(const std::filesystem::path& file, bool followLinks) {
    struct stat info {};
    // Looks at the path the same way the open did, so a refused link is described as a link and
    // not as its target.
    const int found = followLinks ? ::stat(file.c_str(), &info) : ::lstat(file.c_str(), &info);
    if (found != 0 || S_ISREG(info.st_mode)) return std::nullopt;
    return "it is " + FileKind(info.st_mode);
}

}  // namespace

std::string FileKind(mode_t mode) {
    if (S_ISREG(mode)) return "a regular file";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a regular file";
}

OpenedFile OpenRegularFile(const std::filesystem::path& file, int flags, bool followLinks) {
    OpenedFile opened;
    flags |= O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    int fd = -1;
    if ((flags & O_CREAT) != 0) {
        // Made here, or already there: only a file made here gets its mode.
        fd = ::open(file.c_str(), flags | O_EXCL, kPrivateMode);
        opened.created = fd >= 0;
        if (fd < 0 && errno == EEXIST) fd = ::open(file.c_str(), flags & ~O_CREAT);
    } else {
        fd = ::open(file.c_str(), flags);
    }
    if (fd < 0) {
        // Saved first, because the stat call inside NotRegular can overwrite errno.
        const int failure = errno;
        opened.missing = failure == ENOENT;
        opened.error = NotRegular(file, followLinks).value_or(std::strerror(failure));
        return opened;
    }
    struct stat info {};
    // Checking the descriptor, not the path, judges the very file that was opened, even if the
    // path has since been replaced. A named pipe opened for reading gets this far, since
    // O_NONBLOCK lets that open succeed.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        opened.error = "it is " + FileKind(info.st_mode);
        ::close(fd);
        return opened;
    }
    // The umask can strip bits from the mode given to open: 0200 would leave 0400.
    if (opened.created) ::fchmod(fd, kPrivateMode);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    opened.fd = fd;
    return opened;
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& error) {
    error.clear();
    OpenedFile opened = OpenRegularFile(file, O_RDONLY, /*followLinks=*/true);
    if (opened.fd < 0) {
        if (!opened.missing) error = std::move(opened.error);
        return std::nullopt;
    }
    std::string bytes;
    char chunk[16384];
    for (;;) {
        const ssize_t got = ::read(opened.fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = std::strerror(errno);
            break;
        }
        if (got == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(got));
        // Tested after each chunk, so an oversized file stops the loop at no more than 16384 bytes
        // past the limit.
        if (bytes.size() > maxBytes) {
            error = "it is larger than " + std::to_string(maxBytes) + " bytes";
            break;
        }
    }
    ::close(opened.fd);
    if (!error.empty()) return std::nullopt;
    return bytes;
}

}  // namespace engine
