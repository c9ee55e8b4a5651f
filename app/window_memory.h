#pragma once

#ifdef MERGELANE_HAS_SDL

#include <optional>

#include "app/options.h"
#include "platform/sdl/window_placement.h"

namespace app {

// Where the window was left, from the preference store: none before the
// first windowed run, and none when `--screen` asks for a size.
std::optional<platform::WindowPlacement> RememberedPlacement(const Options& options);

// Stores where the window is now, for the next start (flushed with the rest).
void RememberPlacement(const platform::WindowPlacement& placement);

}  // namespace app

#endif
