#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/journal.h"

namespace platform {

// One sound as the automation protocol reports it.
struct PlayedSound {
    std::string clip;
    std::string channel;  // the source's object name
    float volume = 1.0f;
    bool loop = false;
    bool oneShot = false;
};

// Plays nothing and records what would sound. A voice lasts its clip's
// length in frame time (forever when looping), so playing flags behave as
// they do with a device.
class RecordingAudioBackend final : public engine::AudioBackend {
public:
    engine::VoiceId Play(const engine::VoiceRequest& request) override;
    void Stop(engine::VoiceId voice) override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    bool IsPlaying(engine::VoiceId voice) const override;
    void SetPaused(bool paused) override { _paused = paused; }
    bool Paused() const { return _paused; }

    // Moves the clock that voices run out by, unless paused.
    void Advance(double seconds);

    // The newest sounds (see engine::Journal); the next index is Count().
    std::vector<PlayedSound> Played() const { return _played.Since(0); }
    std::vector<PlayedSound> Since(std::size_t since) const { return _played.Since(since); }
    std::size_t Count() const { return _played.Count(); }
    void Clear() { _played.Clear(); }

private:
    struct Voice {
        double endsAt = 0.0;
        bool loop = false;
    };
    engine::Journal<PlayedSound> _played;
    std::unordered_map<engine::VoiceId, Voice> _voices;
    engine::VoiceId _next = 0;
    double _clock = 0.0;
    bool _paused = false;
};

}  // namespace platform
