#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The files the game keeps in its data directory are opened through these:
// only a regular file is ever read or written there. The open never waits
// (a named pipe in a file's place would block it forever), and a file made
// here is private to its user (0600) whatever the umask.

// "a symbolic link", "a folder", "a named pipe"... for what `mode` holds.
std::string FileKind(mode_t mode);

struct OpenedFile {
    int fd = -1;         // open, blocking again, on success
    std::string error;   // why not, e.g. "it is a named pipe" or "Permission denied"
    bool created = false;
    bool missing = false;  // nothing at all in its place
};

// `flags` as for open(2); O_CREAT makes a missing file with mode 0600.
// Without `followLinks`, a link in the file's place is refused.
OpenedFile OpenRegularFile(const std::filesystem::path& file, int flags, bool followLinks = false);

// The whole file (links followed); nothing with `error` set when it cannot be
// read, is not a regular file or holds more than `maxBytes`. A missing file
// reads as nothing with `error` empty.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& error);

}  // namespace engine
