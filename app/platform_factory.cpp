/*
 * Builds the backend for a run: a headless platform, or an SDL window where the build has one. A
 * window's settings are gathered from the command line, the data directory and remembered choices.
 * Callers must check for a null platform, which is what a build without SDL returns, with the
 * reason in `error`.
 */
#include "app/platform_factory.h"

#include "app/data_dir.h"
#include "app/stored_switch.h"
#include "engine/prefs/prefs.h"
#include "platform/headless/headless_platform.h"
#ifdef MERGELANE_HAS_SDL
#include "app/window_memory.h"
#include "platform/sdl/sdl_platform.h"
#endif

namespace app {

std::optional<bool> AntialiasingChoice(const Options& options) {
    if (options.antialiasing) {
        // Auto is kept as the absence of the key, so an earlier on or off no longer counts.
        if (*options.antialiasing == Antialiasing::Auto) {
            engine::Prefs::DeleteKey(kAntialiasingKey);
        } else {
            engine::Prefs::SetInt(kAntialiasingKey, *options.antialiasing == Antialiasing::On ? 1 : 0);
        }
    }
    return StoredSwitch(kAntialiasingKey, "anti-aliasing goes by the renderer");
}

Backend MakeBackend(const Options& options, const std::filesystem::path& dataDir, std::string& error) {
    Backend backend;
    if (options.headless) {
        auto headless = std::make_unique<platform::HeadlessPlatform>();
        // Taken before the move; backend.platform owns the object, so this pointer is good only
        // while that lives.
        backend.headless = headless.get();
        backend.platform = std::move(headless);
        return backend;
    }
#ifdef MERGELANE_HAS_SDL
    platform::SdlPlatformSettings settings;
    if (options.screenWidth) settings.width = *options.screenWidth;
    if (options.screenHeight) settings.height = *options.screenHeight;
    settings.antialiasing = AntialiasingChoice(options);
    settings.fontCache = dataDir / kFontCacheFile;
    settings.programCache = dataDir / kProgramCacheFile;
    settings.placement = RememberedPlacement(options);
    settings.placementChanged = RememberPlacement;
    backend.platform = platform::SdlPlatform::Create(settings, error, backend.noDisplay);
#else
    error = "this build has no window backend; run with --headless";
#endif
    return backend;
}

}  // namespace app
