#include "app/platform_factory.h"

#include "platform/headless/headless_platform.h"
#ifdef MERGELANE_HAS_SDL
#include "platform/sdl/sdl_platform.h"
#endif

namespace app {

Backend MakeBackend(const Options& options, std::string& error) {
    Backend backend;
    if (options.headless) {
        auto headless = std::make_unique<platform::HeadlessPlatform>();
        backend.headless = headless.get();
        backend.platform = std::move(headless);
        return backend;
    }
#ifdef MERGELANE_HAS_SDL
    platform::SdlPlatformSettings settings;
    if (options.screenWidth) settings.width = *options.screenWidth;
    if (options.screenHeight) settings.height = *options.screenHeight;
    backend.platform = platform::SdlPlatform::Create(settings, error);
#else
    error = "this build has no window backend; run with --headless";
#endif
    return backend;
}

}  // namespace app
