#pragma once

#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace engine {

// A one-shot visual effect. It plays for `duration` seconds of game time and
// then deactivates its own object, so that a pool finds finished effects
// inactive and can hand them out again. The look is plain data a renderer
// draws without knowing the game: `count` particles of `size`, thrown out at
// `speed` and pulled down by `gravity`, in `color`.
class ParticleEffect final : public Component {
public:
    float duration = 1.0f;
    bool playOnEnable = true;

    glm::vec4 color{1.0f};
    int count = 12;
    float speed = 2.0f;
    float size = 0.2f;
    float gravity = 0.0f;

    // From the start, also while already playing.
    void Play();
    // Ends at once, as if the duration had run out.
    void Stop();
    bool IsPlaying() const { return _playing; }
    // Game seconds since the last Play.
    float Elapsed() const { return _elapsed; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    void Advance(float seconds);
    void Finish();

    bool _playing = false;
    float _elapsed = 0.0f;
};

}  // namespace engine
