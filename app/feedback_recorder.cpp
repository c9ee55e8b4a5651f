/*
 * Installs itself as both the audio and the haptics backend, noting each sound and pulse before
 * handing it to the backend it displaced. Both kinds go into a single journal, which Since splits
 * again into two lists. The displaced backends are held by plain pointer and put back at
 * destruction, so they must outlive the recorder.
 */
#include "app/feedback_recorder.h"

#include <algorithm>

namespace app {

FeedbackRecorder::FeedbackRecorder()
    : _audio(engine::Audio::Backend()), _haptics(engine::Haptics::Backend()) {
    engine::Audio::SetBackend(this);
    engine::Haptics::SetBackend(this);
}

FeedbackRecorder::~FeedbackRecorder() {
    // Puts the old backend back only while this object is still the installed one; a backend set
    // later by other code stays.
    if (engine::Audio::Backend() == this) engine::Audio::SetBackend(_audio);
    if (engine::Haptics::Backend() == this) engine::Haptics::SetBackend(_haptics);
}

engine::VoiceId FeedbackRecorder::Play(const engine::VoiceRequest& request) {
    // Noted even without a device: the game asked for it either way.
    _entries.Add({.isSound = true,
                        .clip = request.clip ? request.clip->name : std::string(),
                        .channel = request.channel,
                        .volume = request.volume});
    // With no backend the voice is 0; Stop and SetVolume then do nothing, and IsPlaying answers
    // false.
    return _audio ? _audio->Play(request) : 0;
}

void FeedbackRecorder::Stop(engine::VoiceId voice) {
    if (_audio) _audio->Stop(voice);
}

void FeedbackRecorder::SetVolume(engine::VoiceId voice, float volume) {
    if (_audio) _audio->SetVolume(voice, volume);
}

bool FeedbackRecorder::IsPlaying(engine::VoiceId voice) const {
    return _audio != nullptr && _audio->IsPlaying(voice);
}

void FeedbackRecorder::SetPaused(bool paused) {
    _paused = paused;
    if (_audio) _audio->SetPaused(paused);
}

void FeedbackRecorder::Impact(engine::HapticImpact impact) {
    _entries.Add({.isSound = false, .clip = std::string(engine::HapticImpactName(impact))});
    if (_haptics) _haptics->Impact(impact);
}

nlohmann::json FeedbackRecorder::Since(std::size_t since) const {
    nlohmann::json played = nlohmann::json::array();
    nlohmann::json haptics = nlohmann::json::array();
    for (const Entry& entry : _entries.Since(since)) {
        if (entry.isSound) {
            played.push_back({{"clip", entry.clip}, {"channel", entry.channel}, {"volume", entry.volume}});
        } else {
            haptics.push_back(entry.clip);
        }
    }
    // The next index never falls below the one asked for: since 12 with a count of 9 answers 12.
    return {{"played", std::move(played)},
            {"haptics", std::move(haptics)},
            {"paused", _paused},
            {"next", std::max(since, _entries.Count())}};
}

}  // namespace app
