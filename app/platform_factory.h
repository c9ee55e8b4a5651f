#pragma once

#include <memory>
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
};

// The backend the options ask for; no platform, with the reason in `error`,
// when this build cannot provide it.
Backend MakeBackend(const Options& options, std::string& error);

}  // namespace app
