/*
 * Keeps each started voice as an end time on a clock that only Advance moves, so a sound's life
 * follows the frames and not real time.
 */
#include "platform/headless/recording_audio.h"

#include <algorithm>

namespace platform {

engine::VoiceId RecordingAudioBackend::Play(const engine::VoiceRequest& request) {
    if (request.clip == nullptr) return 0;
    _played.Add({request.clip->name, request.channel, request.volume, request.loop, request.oneShot});
    // Incremented before use, so the first id is 1 and 0 is left to mean that nothing was started.
    const engine::VoiceId id = ++_next;
    _voices[id] = {_clock + request.clip->LengthSeconds(), request.loop};
    return id;
}

void RecordingAudioBackend::Stop(engine::VoiceId voice) { _voices.erase(voice); }

void RecordingAudioBackend::SetVolume(engine::VoiceId /*voice*/, float /*volume*/) {}

bool RecordingAudioBackend::IsPlaying(engine::VoiceId voice) const {
    const auto it = _voices.find(voice);
    return it != _voices.end() && (it->second.loop || _clock < it->second.endsAt);
}

void RecordingAudioBackend::Advance(double seconds) {
    if (_paused) return;
    _clock += seconds;
    // A 0.5 s clip started at clock 2.0 plays below 2.5 and is dropped at 2.5 exactly; a looping
    // voice stays until Stop.
    std::erase_if(_voices, [&](const auto& entry) { return !entry.second.loop && _clock >= entry.second.endsAt; });
}

}  // namespace platform
