#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/scene/component.h"

namespace engine {

// A sound emitter on an object; the object's name is its channel name.
class AudioSource final : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;

    float Volume() const { return _volume; }
    // Clamped to [0, 1]; applies to what already plays too.
    void SetVolume(float volume);

    // Restarts `clip` (stopping the previous Play, not the one-shots).
    void Play();
    // Plays `shot` once on top of whatever this source plays, at volume * scale.
    void PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale = 1.0f);
    // Stops everything this source plays.
    void Stop();
    bool IsPlaying() const;

protected:
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    struct Voice {
        VoiceId id = 0;
        float scale = 1.0f;
    };
    VoiceId StartVoice(const std::shared_ptr<const AudioClip>& what, float scale, bool looping, bool oneShot);
    void Forget();

    float _volume = 1.0f;
    VoiceId _main = 0;
    std::vector<Voice> _voices;  // the main voice too
};

}  // namespace engine
