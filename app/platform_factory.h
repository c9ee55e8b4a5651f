#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "engine/core/platform.h"

namespace platform {
class HeadlessPlatform;
}

namespace app {

struct Backend {
    std::unique_ptr<engine::Platform> platform;
    // Set when headless: its recordings answer the `sounds` request.
    platform::HeadlessPlatform* headless = nullptr;
    // No platform because nothing here can show a window, as opposed to a fault.
    bool noDisplay = false;
};

// The stored choice of anti-aliasing: 1 on, 0 off; none, by the renderer.
inline constexpr const char* kAntialiasingKey = "Antialiasing";

// Anti-aliasing forced on or off, or unset (by the renderer): the command
// line's choice, which is stored for later runs, else the stored one.
std::optional<bool> AntialiasingChoice(const Options& options);

// The backend the options ask for; no platform, with the reason in `error`,
// when this build cannot provide it. A window keeps its baked font in `dataDir`.
Backend MakeBackend(const Options& options, const std::filesystem::path& dataDir, std::string& error);

}  // namespace app
