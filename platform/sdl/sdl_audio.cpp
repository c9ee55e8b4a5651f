/*
 * Plays clips by converting each one to the device's format and handing it to a free mixer
 * channel. The constructor's thread opens the device and writes the outcome into plain members,
 * which may be read only after Ready has joined that thread. Play writes a new voice id into the
 * slot of the channel it got, and the other calls search the slots for that id. Once a channel is
 * reused, its former id matches nothing and calls with it do nothing.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "platform/sdl/mixer_library.h"

namespace platform {
namespace {

constexpr int kInitialChannels = 16;

// Clamps, then rounds to the nearest of the mixer's 128 steps: 0.7 gives 89.6 + 0.5, cut to 90,
// and 1.7 gives 128.
int MixVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

}  // namespace

SdlAudio::SdlAudio() {
    // Started once every member is made.
    _opener = SDL_CreateThread(
        [](void* audio) {
            static_cast<SdlAudio*>(audio)->Open();
            return 0;
        },
        "audio open", this);
    // Without a thread the device is opened here, on the way to the first frame.
    if (_opener == nullptr) Open();
}

void SdlAudio::Open() {
    // Failure is assumed until the device is open, so each early return below has its note logged
    // as a warning.
    _warn = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _note = fmt::format("No audio: {}; the game runs silent", SDL_GetError());
        return;
    }
    std::string error;
    _mixer = MixerLibrary::Get(error);
    if (_mixer == nullptr) {
        _note = fmt::format("No audio: {}; the game runs silent", error);
        return;
    }
    if (_mixer->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        _note = fmt::format("No audio device: {}; the game runs silent", SDL_GetError());
        // The subsystem stays up: shutting it down waits about 100 ms for
        // SDL's device-watching thread.
        return;
    }
    _open = true;
    _warn = false;
    // The device may run at another rate or channel count than was asked for; clips are converted
    // to what is reported here.
    _mixer->QuerySpec(&_deviceRate, &_deviceFormat, &_deviceChannels);
    // One slot for each channel the mixer granted; 0 marks a slot that no voice owns.
    _channelVoice.assign(static_cast<std::size_t>(_mixer->AllocateChannels(kInitialChannels)), 0);
    _note = fmt::format("Audio on {}: {} Hz, {} channels", SDL_GetCurrentAudioDriver(), _deviceRate, _deviceChannels);
}

void SdlAudio::Ready() const {
    if (_noted) return;
    // The join also makes the opening thread's writes visible to the caller. The handle is dropped
    // afterwards, because a thread can be waited for only once.
    if (_opener != nullptr) SDL_WaitThread(_opener, nullptr);
    _opener = nullptr;
    _noted = true;
    if (_warn) {
        engine::Log::Warning(_note);
    } else {
        engine::Log::Info(_note);
    }
}

SdlAudio::~SdlAudio() {
    // Needed even if nothing was ever played: the opening thread works on this object and must
    // have ended before it goes.
    Ready();
    if (!_open) return;
    // The order matters: channels stop before the chunks they read are freed, and the chunks go
    // before the mixer closes. The samples themselves belong to `_clips`, which is destroyed after
    // this body.
    _mixer->HaltChannel(-1);
    for (auto& [key, converted] : _clips) _mixer->FreeChunk(converted.chunk);
    _mixer->CloseAudio();
    // The subsystem is left to the process's end, for the same wait.
}

// Answers the clip's chunk from the cache or converts the clip now; null when it has no samples or
// the conversion fails. Failures are not cached, so the next Play of such a clip tries again.
Mix_Chunk* SdlAudio::ChunkFor(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (auto it = _clips.find(clip.get()); it != _clips.end()) return it->second.chunk;
    if (clip->channels <= 0 || clip->sampleRate <= 0 || clip->samples.empty()) {
        engine::Log::Warning(fmt::format("Clip {} has no sound to play", clip->name));
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels), clip->sampleRate,
                          _deviceFormat, static_cast<Uint8>(_deviceChannels), _deviceRate) < 0) {
        engine::Log::Warning(fmt::format("Clip {} cannot be converted: {}", clip->name, SDL_GetError()));
        return nullptr;
    }
    Converted converted{.keep = clip};
    const std::size_t bytes = clip->samples.size() * sizeof(std::int16_t);
    // SDL converts in place and may need more room on the way than the result takes: 1000 bytes
    // with a len_mult of 4 need a buffer of 4000. It is cut to len_cvt afterwards.
    converted.pcm.resize(bytes * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(converted.pcm.data(), clip->samples.data(), bytes);
    cvt.buf = converted.pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
        engine::Log::Warning(fmt::format("Clip {} cannot be converted: {}", clip->name, SDL_GetError()));
        return nullptr;
    }
    converted.pcm.resize(static_cast<std::size_t>(cvt.len_cvt));
    // The chunk points into `pcm` without copying it, so the vector must not be resized from here
    // on. Moving it into the map is fine, since a moved vector keeps its buffer.
    converted.chunk = _mixer->QuickLoad_RAW(converted.pcm.data(), static_cast<Uint32>(converted.pcm.size()));
    if (converted.chunk == nullptr) return nullptr;
    Mix_Chunk* chunk = converted.chunk;
    _clips.emplace(clip.get(), std::move(converted));
    return chunk;
}

engine::VoiceId SdlAudio::Play(const engine::VoiceRequest& request) {
    Ready();
    if (!_open || !request.clip) return 0;
    Mix_Chunk* chunk = ChunkFor(request.clip);
    if (chunk == nullptr) return 0;
    // The first -1 asks for any free channel; as the loop count, -1 repeats without end and 0
    // plays once.
    int channel = _mixer->PlayChannel(-1, chunk, request.loop ? -1 : 0);
    if (channel < 0) {
        // Every channel is busy: make room rather than drop the sound.
        _channelVoice.resize(static_cast<std::size_t>(_mixer->AllocateChannels(static_cast<int>(_channelVoice.size()) * 2)), 0);
        channel = _mixer->PlayChannel(-1, chunk, request.loop ? -1 : 0);
    }
    // The second test keeps the slot write below within the vector.
    if (channel < 0 || static_cast<std::size_t>(channel) >= _channelVoice.size()) {
        engine::Log::Warning(fmt::format("Clip {} not played: {}", request.clip->name, SDL_GetError()));
        return 0;
    }
    // Volume belongs to the channel and would otherwise carry over from the voice that used it
    // before.
    _mixer->Volume(channel, MixVolume(request.volume));
    // A voice started during a pause is held at once and sounds when SetPaused(false) resumes the
    // channels.
    if (_paused) _mixer->Pause(channel);
    const engine::VoiceId voice = _nextVoice++;
    _channelVoice[static_cast<std::size_t>(channel)] = voice;
    return voice;
}

int SdlAudio::ChannelOf(engine::VoiceId voice) const {
    Ready();
    // Without this test 0 would match the first slot that no voice owns.
    if (voice == 0) return -1;
    auto it = std::find(_channelVoice.begin(), _channelVoice.end(), voice);
    return it == _channelVoice.end() ? -1 : static_cast<int>(it - _channelVoice.begin());
}

void SdlAudio::Stop(engine::VoiceId voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    _mixer->HaltChannel(channel);
    _channelVoice[static_cast<std::size_t>(channel)] = 0;
}

void SdlAudio::SetVolume(engine::VoiceId voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) _mixer->Volume(channel, MixVolume(volume));
}

bool SdlAudio::IsPlaying(engine::VoiceId voice) const {
    const int channel = ChannelOf(voice);
    // A voice that ran out keeps its slot until the channel is reused, so the mixer has to be
    // asked as well. It counts a paused channel as playing, so a pause does not end a voice.
    return channel >= 0 && _mixer->Playing(channel) != 0;
}

void SdlAudio::SetPaused(bool paused) {
    Ready();
    _paused = paused;
    if (!_open) return;
    // -1: every channel, those that are free included, so that nothing
    // started before the pause is let go by a channel's reuse.
    if (paused) {
        _mixer->Pause(-1);
    } else {
        _mixer->Resume(-1);
    }
}

}  // namespace platform
