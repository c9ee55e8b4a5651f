#pragma once

#include "app/options.h"

namespace app {

// The stored choice of what the game does while another window has the
// focus: 1 runs on, 0 pauses.
inline constexpr const char* kRunInBackgroundKey = "RunInBackground";

// Whether the game runs on while another window has the focus: the command
// line's choice, which is stored for later runs, else the stored one, else
// not (it pauses).
bool RunsInBackground(const Options& options);

}  // namespace app
