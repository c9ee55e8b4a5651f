// The lab's games find their assets as the game does: a test binary is no
// build of the game, so it names the source tree's assets as a user would.
#include <cstdlib>

namespace {
const bool kAssetsNamed = [] { return ::setenv("MERGELANE_ASSETS", MERGELANE_ASSET_DIR, 0) == 0; }();
}  // namespace
