#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;
struct SDL_Thread;

namespace platform {

struct MixerLibrary;

// Sound through SDL_mixer: every voice takes a free mixer channel, so the
// game's effect channels can overlap their one-shots and its looping channel
// keeps playing under them. Without an audio device it stays silent: every
// Play answers 0.
class SdlAudio final : public engine::AudioBackend {
public:
    // Opens the default device (or the one SDL_AUDIODRIVER names) on a thread
    // of its own, off the way to the first frame: loading the mixer and
    // probing the drivers take longer than the rest of the window's start.
    // The first call that needs the device waits for it.
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Waits for the opening thread once, then logs what it found.
    void Ready() const;
    bool IsOpen() const {
        Ready();
        return _open;
    }

    engine::VoiceId Play(const engine::VoiceRequest& request) override;
    void Stop(engine::VoiceId voice) override;
    void SetVolume(engine::VoiceId voice, float volume) override;
    bool IsPlaying(engine::VoiceId voice) const override;
    void SetPaused(bool paused) override;

private:
    struct Converted {
        std::shared_ptr<const engine::AudioClip> keep;  // keeps the key's address from being reused
        std::vector<std::uint8_t> pcm;                  // in the device's format
        Mix_Chunk* chunk = nullptr;
    };

    // On the opening thread; says how it went in `note` rather than the log.
    void Open();
    Mix_Chunk* ChunkFor(const std::shared_ptr<const engine::AudioClip>& clip);
    // The mixer channel the voice still owns, or -1.
    int ChannelOf(engine::VoiceId voice) const;

    // SDL's own thread: SDL frees what it keeps for a thread only for its own.
    mutable SDL_Thread* _opener = nullptr;
    mutable bool _noted = false;
    std::string _note;
    bool _warn = false;
    const MixerLibrary* _mixer = nullptr;
    bool _open = false;
    int _deviceRate = 0;
    std::uint16_t _deviceFormat = 0;
    int _deviceChannels = 0;
    std::unordered_map<const engine::AudioClip*, Converted> _clips;
    std::vector<engine::VoiceId> _channelVoice;  // by mixer channel
    engine::VoiceId _nextVoice = 1;
    bool _paused = false;
};

}  // namespace platform
