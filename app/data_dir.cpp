#include "app/data_dir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include <fmt/format.h>
#include <fmt/std.h>

#include "engine/core/regular_file.h"

namespace app {
namespace {

constexpr const char* kProbeFile = ".write-probe";
constexpr const char* kLockFile = "mergelane.lock";

// Every name the game opens for writing in the directory, the store's own
// journal files included (SQLite opens those by name too).
constexpr const char* kWrittenFiles[] = {
    kPrefsFile, "prefs.sqlite-wal", "prefs.sqlite-shm", "prefs.sqlite-journal", kLogFile, kProbeFile, kLockFile,
};

// Made here or refused: O_NOFOLLOW and O_EXCL never write through a link
// put in the file's place after the check.
int CreateFresh(const std::filesystem::path& file) {
    return ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

std::string Probe(const std::filesystem::path& dir) {
    const auto probe = dir / kProbeFile;
    int fd = CreateFresh(probe);
    if (fd < 0 && errno == EEXIST) {
        // Left by a run that was killed in between; a link was refused before.
        ::unlink(probe.c_str());
        fd = CreateFresh(probe);
    }
    if (fd < 0) return fmt::format("data directory {} is not writable: {}", dir, std::strerror(errno));
    const bool wrote = ::write(fd, "ok", 2) == 2;
    const int writeError = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!wrote) return fmt::format("data directory {} is not writable: {}", dir, std::strerror(writeError));
    return {};
}

// Makes `dir` and each missing folder above it, private to its user (the
// player's progress and the service logs are nobody else's to read) whatever
// the umask; 0 or the errno of the failure. Folders already there keep their mode.
int MakePrivateFolders(const std::filesystem::path& dir) {
    struct stat info {};
    if (::stat(dir.c_str(), &info) == 0) return 0;
    const auto parent = dir.parent_path();
    if (!parent.empty() && parent != dir) {
        if (const int failure = MakePrivateFolders(parent); failure != 0) return failure;
    }
    if (::mkdir(dir.c_str(), 0700) == 0) return ::chmod(dir.c_str(), 0700) == 0 ? 0 : errno;
    return errno == EEXIST ? 0 : errno;
}

}  // namespace

std::optional<std::filesystem::path> DefaultDataDir() {
    // An empty or relative XDG_DATA_HOME is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "mergelane";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "mergelane";
    }
    return std::nullopt;
}

PreparedDataDir PrepareDataDir(const std::filesystem::path& dir) {
    PreparedDataDir prepared;
    std::error_code error;
    if (const int failure = MakePrivateFolders(dir); failure != 0) {
        prepared.error = fmt::format("cannot create data directory {}: {}", dir, std::strerror(failure));
        return prepared;
    }
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0) {
        prepared.error = fmt::format("cannot use data directory {}: {}", dir, std::strerror(errno));
        return prepared;
    }
    if (!S_ISDIR(info.st_mode)) {
        prepared.error = fmt::format("data directory {} is not a directory", dir);
        return prepared;
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        prepared.warning = fmt::format("Data directory {} may be written by other users (mode {:04o}); "
                                       "the game keeps the mode it was given",
                                       dir, info.st_mode & 07777);
    }
    prepared.dir = std::filesystem::canonical(dir, error);
    if (error) {
        prepared.error = fmt::format("cannot resolve data directory {}: {}", dir, error.message());
        return prepared;
    }
    for (const char* name : kWrittenFiles) {
        if (::lstat((prepared.dir / name).c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            prepared.error = fmt::format("data directory {}: {} is {}; the game uses only regular files there and "
                                         "does not write through links (remove it, or choose another --data-dir)",
                                         prepared.dir, name, engine::FileKind(info.st_mode));
            return prepared;
        }
    }
    prepared.error = Probe(prepared.dir);
    return prepared;
}

DataDirLock::~DataDirLock() {
    if (_fd >= 0) ::close(_fd);
}

std::string DataDirLock::Take(const std::filesystem::path& dir) {
    const auto file = dir / kLockFile;
    const engine::OpenedFile opened = engine::OpenRegularFile(file, O_RDWR | O_CREAT);
    if (opened.fd < 0) return fmt::format("cannot lock data directory {}: {}: {}", dir, kLockFile, opened.error);
    const int fd = opened.fd;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int failure = errno;
        ::close(fd);
        if (failure == EWOULDBLOCK) {
            return fmt::format("data directory {} is in use by another running copy of the game", dir);
        }
        return fmt::format("cannot lock data directory {}: {}", dir, std::strerror(failure));
    }
    if (_fd >= 0) ::close(_fd);
    _fd = fd;
    return {};
}

}  // namespace app
