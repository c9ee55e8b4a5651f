/*
 * Reads small files back whole and replaces them in one step, so that a failed write leaves the
 * old file as it was.
 */
#include "platform/gl/cache_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "engine/core/regular_file.h"

namespace platform {

std::optional<std::vector<char>> ReadCacheFile(const std::filesystem::path& file, std::size_t most) {
    std::string error;
    // The reason is dropped: callers learn only that there are no bytes to use.
    const auto text = engine::ReadRegularFile(file, most, error);
    if (!text) return std::nullopt;
    return std::vector<char>(text->begin(), text->end());
}

std::string WriteCacheFile(const std::filesystem::path& file, const std::vector<char>& bytes) {
    // The temporary file must share the target's folder, since rename cannot cross file systems; a
    // bare "a.bin" becomes "./.a.bin.XXXXXX".
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    // mkstemp fills in the X's in place, so `temporary` names the real file for the unlinks and
    // the rename below.
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return std::strerror(errno);
    // The user's alone, whatever the umask took from mkstemp's mode.
    ::fchmod(fd, 0600);
    std::size_t written = 0;
    // One write may take only part of the bytes; the loop goes on from there and repeats a call
    // that a signal interrupted.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    // Saved first, as close may overwrite errno.
    const int failure = errno;
    const bool closed = ::close(fd) == 0;
    if (written != bytes.size() || !closed) {
        ::unlink(temporary.c_str());
        return written != bytes.size() ? std::strerror(failure) : "the file could not be closed";
    }
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        const int renameFailure = errno;
        ::unlink(temporary.c_str());
        return std::strerror(renameFailure);
    }
    return {};
}

}  // namespace platform
