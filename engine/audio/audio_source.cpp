/*
 * Turns a source's play, stop and volume calls into voices on the backend installed for the
 * current runtime. Play and PlayOneShot both go through StartVoice, which first drops the voices
 * that ran out and then records the new one with its scale. Stop and SetVolume work from that same
 * list, so they reach one-shots as well as the main voice.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/core/contract.h"
#include "engine/core/runtime.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

struct InstalledAudio {
    AudioBackend* backend = nullptr;
};

// Gives a reference into the current runtime's own storage, so one accessor serves both reading
// and replacing, and each runtime has its own backend.
AudioBackend*& Installed() {
    ENGINE_MAIN_THREAD("audio backends");
    return Runtime::Current().Get<InstalledAudio>().backend;
}

}  // namespace

void Audio::SetBackend(AudioBackend* backend) { Installed() = backend; }
AudioBackend* Audio::Backend() { return Installed(); }

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    AudioBackend* backend = Audio::Backend();
    if (backend == nullptr) return;
    // Each voice keeps the scale it started with: at source volume 0.8, a one-shot started at
    // scale 0.5 is set to 0.4.
    for (const Voice& voice : _voices) backend->SetVolume(voice.id, _volume * voice.scale);
}

VoiceId AudioSource::StartVoice(const std::shared_ptr<const AudioClip>& what, float scale, bool looping,
                                bool oneShot) {
    AudioBackend* backend = Audio::Backend();
    if (backend == nullptr || what == nullptr) return 0;
    Forget();
    const VoiceId id = backend->Play({.clip = what,
                                      .channel = GetGameObject().Name(),
                                      .volume = std::clamp(_volume * scale, 0.0f, 1.0f),
                                      .loop = looping,
                                      .oneShot = oneShot});
    if (id != 0) _voices.push_back({id, scale});
    return id;
}

void AudioSource::Play() {
    if (AudioBackend* backend = Audio::Backend(); backend != nullptr && _main != 0) {
        backend->Stop(_main);
        std::erase_if(_voices, [&](const Voice& voice) { return voice.id == _main; });
    }
    // StartVoice gives 0 without a backend or clip, or when the backend refuses, and the next Play
    // then has no main voice to stop.
    _main = StartVoice(clip, 1.0f, loop, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale) {
    StartVoice(shot, std::max(volumeScale, 0.0f), false, true);
}

void AudioSource::Stop() {
    if (AudioBackend* backend = Audio::Backend()) {
        for (const Voice& voice : _voices) backend->Stop(voice.id);
    }
    _voices.clear();
    _main = 0;
}

bool AudioSource::IsPlaying() const {
    AudioBackend* backend = Audio::Backend();
    if (backend == nullptr) return false;
    return std::any_of(_voices.begin(), _voices.end(),
                       [&](const Voice& voice) { return backend->IsPlaying(voice.id); });
}

// Needs a backend, which StartVoice checks before calling. Clearing _main with its finished voice
// keeps Play from stopping an id that already ran out.
void AudioSource::Forget() {
    AudioBackend* backend = Audio::Backend();
    std::erase_if(_voices, [&](const Voice& voice) { return !backend->IsPlaying(voice.id); });
    if (std::none_of(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == _main; })) _main = 0;
}

}  // namespace engine
