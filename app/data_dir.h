#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// --data-dir when given, else $XDG_DATA_HOME/mergelane, else
// ~/.local/share/mergelane. Nothing when none of them can be named.
std::optional<std::filesystem::path> DefaultDataDir();

// Creates the directory when missing and proves it writable by writing a
// probe file. The reason it cannot be used, or empty when it can.
std::string PrepareDataDir(const std::filesystem::path& dir);

}  // namespace app
