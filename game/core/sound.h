#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/object.h"
#include "game/core/define.h"

namespace game {

// Every sound effect of the game: clips by resource path, played on
// three effect channels in turn so that recent effects keep their own volume.
// Nothing sounds, loads or advances while the player has sound switched off.
class SoundManager {
public:
    // Makes "@Sound" with one child per channel; the music channel loops.
    void Init();

    void Play(const std::string& path, float volume = 1.0f);
    void Play(const std::shared_ptr<const engine::AudioClip>& clip, Define::Sound type,
              float volume = 1.0f);

    // The effect channel the next effect plays on.
    int EffectCount() const { return effectCount; }
    engine::AudioSource* Source(Define::Sound type) const;

private:
    static constexpr int kEffectChannels = 3;
    static bool IsOnAudio();

    // Loaded once per path: the resource store keeps it (and a miss).
    std::shared_ptr<const engine::AudioClip> GetOrAddAudioClip(const std::string& path);

    std::array<engine::Ref<engine::AudioSource>, static_cast<std::size_t>(Define::Sound::MaxCount)>
        _audioSources;
    int effectCount = 0;
};

// Haptic pulses of the gameplay, each only while the player has haptics on
// at that moment.
class Haptic {
public:
    static void Light();
    static void Medium();
};

// Sound clips load by name from the WAV files in the assets' "sounds" folder.
void RegisterSoundLoader();

}  // namespace game
