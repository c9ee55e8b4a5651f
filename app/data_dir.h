#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// What the game keeps in the data directory.
inline constexpr const char* kPrefsFile = "prefs.sqlite";
inline constexpr const char* kLogFile = "mergelane.log";
inline constexpr const char* kFontCacheFile = "font-atlas.cache";
inline constexpr const char* kProgramCacheFile = "programs.cache";

// --data-dir when given, else $XDG_DATA_HOME/mergelane, else
// ~/.local/share/mergelane. Nothing when none of them can be named.
std::optional<std::filesystem::path> DefaultDataDir();

// The data directory as the game uses it.
struct PreparedDataDir {
    std::filesystem::path dir;  // resolved: no links in it
    std::string error;          // why it cannot be used, or empty
    std::string warning;        // what the log should say about it, or empty
};

// Creates the directory when missing (private to its user) and resolves the
// links on the way to it. Refuses one where a file the game writes is a
// symbolic link (the game would write through it) or anything else but a
// regular file, and proves it writable by making a probe file. An existing
// one keeps its mode, with a warning when others may write into it.
PreparedDataDir PrepareDataDir(const std::filesystem::path& dir);

// The data directory held by this process for as long as the object lives,
// so that a second copy of the game cannot interleave its saves with ours.
class DataDirLock {
public:
    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // Takes the lock; the reason it is not held, or empty.
    std::string Take(const std::filesystem::path& dir);

private:
    int _fd = -1;
};

}  // namespace app
