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

// Creates the directory when missing, refuses one where a file the game
// writes is a symbolic link (the game would write through it), and proves
// it writable by making a probe file. The reason it cannot be used, or
// empty when it can.
std::string PrepareDataDir(const std::filesystem::path& dir);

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
