#pragma once

#include <memory>
#include <string>

#include "app/options.h"
#include "engine/core/platform.h"

namespace app {

// The backend the options ask for; nothing, with the reason in `error`,
// when this build cannot provide it.
std::unique_ptr<engine::Platform> MakePlatform(const Options& options, std::string& error);

}  // namespace app
