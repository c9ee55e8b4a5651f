#include "app/screenshot_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/platform.h"

namespace app {

std::string WriteScreenshot(engine::Platform& platform, const std::filesystem::path& path) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(path, error);
    // Renaming over a device, a folder or a link would not write a file there.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return fmt::format("{} is not a regular file", path.string());
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // Made here, not found: no link planted at a guessable name is written through.
    std::string temporary = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return fmt::format("cannot write in {}: {}", folder.string(), std::strerror(errno));
    // mkstemp makes it private to us; a screenshot is an ordinary file.
    ::fchmod(fd, 0644);
    ::close(fd);
    if (!platform.SaveScreenshot(temporary)) {
        ::unlink(temporary.c_str());
        return "the frame could not be written (see the log)";
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int failure = errno;
        ::unlink(temporary.c_str());
        return fmt::format("cannot rename the written file to {}: {}", path.string(), std::strerror(failure));
    }
    return {};
}

}  // namespace app
