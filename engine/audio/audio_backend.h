#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// One sound started on a backend; 0 is none.
using VoiceId = std::uint64_t;

struct VoiceRequest {
    std::shared_ptr<const AudioClip> clip;
    std::string channel;  // the playing source's object name ("Effect0", "Bgm", ...)
    float volume = 1.0f;  // 0 to 1
    bool loop = false;
    bool oneShot = false;  // played on top of what the source already plays
};

// What a platform does to make sound: SDL_mixer in a window, a recording
// headless. Main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Never 0 for a request it accepted; 0 when it cannot play (no device, ...).
    virtual VoiceId Play(const VoiceRequest& request) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // False once a voice ran out, was stopped or was never started.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Holds every voice where it is while the app is paused (a held voice
    // still counts as playing), and lets them go on from there.
    virtual void SetPaused(bool paused) = 0;
};

// The game's backend (its runtime's) that sources play through. With none set, nothing
// sounds and nothing plays.
class Audio {
public:
    // Not owned; pass nullptr before it goes away.
    static void SetBackend(AudioBackend* backend);
    static AudioBackend* Backend();
};

}  // namespace engine
