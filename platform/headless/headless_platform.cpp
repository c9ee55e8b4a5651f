/*
 * Points the engine's global audio and haptics at this object's own recorders for its lifetime,
 * and moves the sound clock one fixed frame with each PumpEvents.
 */
#include "platform/headless/headless_platform.h"

#include <fmt/format.h>

#include "engine/core/log.h"

namespace platform {

HeadlessPlatform::HeadlessPlatform() {
    engine::Audio::SetBackend(&_audio);
    engine::Haptics::SetBackend(&_haptics);
}

HeadlessPlatform::~HeadlessPlatform() {
    // Cleared only while still ours: a backend set since then stays, and the engine keeps no
    // pointer to members about to be destroyed.
    if (engine::Audio::Backend() == &_audio) engine::Audio::SetBackend(nullptr);
    if (engine::Haptics::Backend() == &_haptics) engine::Haptics::SetBackend(nullptr);
}

bool HeadlessPlatform::PumpEvents(engine::World& /*world*/) {
    // Voices run out with the frames, not with the wall clock.
    _audio.Advance(kFrameSeconds);
    return !_quit;
}

bool HeadlessPlatform::SaveScreenshot(const std::filesystem::path& path) {
    engine::Log::Warning(fmt::format("Screenshot refused: nothing is drawn headless ({})", path.string()));
    return false;
}

}  // namespace platform
