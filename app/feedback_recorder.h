#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_backend.h"
#include "engine/core/journal.h"
#include "engine/haptics/haptics.h"

namespace app {

// Stands in front of whatever audio and haptics backends are installed
// (recording ones headless, the device in a window), notes every sound and
// pulse the game sends, and passes each on. Sounds and pulses share one
// numbering, so that one `since` index reads both.
class FeedbackRecorder final : public engine::AudioBackend, public engine::HapticsBackend {
public:
    FeedbackRecorder();
    ~FeedbackRecorder() override;
    FeedbackRecorder(const FeedbackRecorder&) = delete;
    FeedbackRecorder& operator=(const FeedbackRecorder&) = delete;

    engine::VoiceId Play(const engine::VoiceRequest& request) override;
    void Stop(engine::VoiceId voice) override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    bool IsPlaying(engine::VoiceId voice) const override;
    void SetPaused(bool paused) override;
    void Impact(engine::HapticImpact impact) override;

    // {"played": [{"clip","channel","volume"}...], "haptics": ["light"...], "paused", "next"}
    nlohmann::json Since(std::size_t since) const;

private:
    struct Entry {
        bool isSound = true;
        std::string clip;     // or the pulse's name
        std::string channel;
        float volume = 0.0f;
    };

    engine::AudioBackend* _audio;
    engine::HapticsBackend* _haptics;
    engine::Journal<Entry> _entries;
    bool _paused = false;
};

}  // namespace app
