#ifdef MERGELANE_HAS_SDL

#include "app/window_memory.h"

#include "engine/prefs/prefs.h"

namespace app {
namespace {

constexpr const char* kX = "WindowX";
constexpr const char* kY = "WindowY";
constexpr const char* kWidth = "WindowWidth";
constexpr const char* kHeight = "WindowHeight";
constexpr const char* kFullscreen = "WindowFullscreen";

}  // namespace

std::optional<platform::WindowPlacement> RememberedPlacement(const Options& options) {
    // Asked for a size, or before the first windowed run: centred, at that
    // size or the default.
    if (options.screenWidth || !engine::Prefs::HasKey(kWidth) || !engine::Prefs::HasKey(kHeight)) return std::nullopt;
    // Whatever was stored, the window is brought onto a display and to a
    // usable size when it opens.
    platform::WindowPlacement placement;
    placement.windowed = {{engine::Prefs::GetInt(kX, 0), engine::Prefs::GetInt(kY, 0)},
                          {engine::Prefs::GetInt(kWidth, 0), engine::Prefs::GetInt(kHeight, 0)}};
    placement.fullscreen = engine::Prefs::GetInt(kFullscreen, 0) == 1;
    return placement;
}

void RememberPlacement(const platform::WindowPlacement& placement) {
    engine::Prefs::SetInt(kX, placement.windowed.position.x);
    engine::Prefs::SetInt(kY, placement.windowed.position.y);
    engine::Prefs::SetInt(kWidth, placement.windowed.size.x);
    engine::Prefs::SetInt(kHeight, placement.windowed.size.y);
    engine::Prefs::SetInt(kFullscreen, placement.fullscreen ? 1 : 0);
}

}  // namespace app

#endif
