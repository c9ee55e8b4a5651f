#pragma once

#include <filesystem>

#include "engine/core/platform.h"
#include "platform/headless/recording_audio.h"
#include "platform/headless/recording_haptics.h"

namespace platform {

// The backend without a window: a fixed 1/60 s step, nothing drawn, sound and
// haptics recorded. While it lives it is the process's audio and haptics
// backend.
class HeadlessPlatform final : public engine::Platform {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    HeadlessPlatform();
    ~HeadlessPlatform() override;
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    bool PumpEvents(engine::World& world) override;
    float NextFrameSeconds() override { return kFrameSeconds; }
    void Present(engine::World& /*world*/) override {}
    bool SaveScreenshot(const std::filesystem::path& path) override;

    // Makes the next PumpEvents report that the player asked to quit.
    void RequestQuit() { _quit = true; }

    RecordingAudioBackend& Audio() { return _audio; }
    RecordingHapticsBackend& Haptics() { return _haptics; }

private:
    RecordingAudioBackend _audio;
    RecordingHapticsBackend _haptics;
    bool _quit = false;
};

}  // namespace platform
