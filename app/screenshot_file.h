#pragma once

#include <filesystem>
#include <string>

namespace engine {
class Platform;
}

namespace app {

// Writes a PNG of the last drawn frame to `path` by way of a new file in the
// same folder, renamed over `path` only once the whole PNG is written: a
// failed write leaves neither a truncated file nor a lost earlier one. The
// reason on failure, or empty.
std::string WriteScreenshot(engine::Platform& platform, const std::filesystem::path& path);

}  // namespace app
