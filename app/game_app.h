#pragma once

#include "app/options.h"

namespace app {

// Runs the game as the options ask (window, headless, automation,
// screenshot) and answers the process exit status.
int RunGame(const Options& options);

}  // namespace app
