#include "app/data_dir.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

#include <fmt/format.h>
#include <fmt/std.h>

namespace app {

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

std::string PrepareDataDir(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) return fmt::format("cannot create data directory {}: {}", dir, error.message());
    if (!std::filesystem::is_directory(dir, error)) {
        return fmt::format("data directory {} is not a directory", dir);
    }
    const auto probe = dir / ".write-probe";
    {
        std::ofstream out(probe, std::ios::trunc);
        if (!(out << "ok") || !out.flush()) {
            return fmt::format("data directory {} is not writable", dir);
        }
    }
    std::filesystem::remove(probe, error);
    return {};
}

}  // namespace app
