/*
 * Keeps an effect's clock while it is listed with the AnimationSystem, from OnEnable to OnDisable,
 * and sends both ways to end, time running out in Advance and a call to Stop, through Finish,
 * which deactivates the object.
 */
#include "engine/anim/particle_effect.h"

#include "engine/anim/animation_system.h"
#include "engine/scene/world.h"

namespace engine {

void ParticleEffect::Play() {
    _playing = true;
    _elapsed = 0.0f;
}

void ParticleEffect::Stop() {
    if (_playing) Finish();
}

void ParticleEffect::OnEnable() {
    GetWorld().System<AnimationSystem>()._effects.push_back(this);
    if (playOnEnable) Play();
}

void ParticleEffect::OnDisable() {
    if (auto* system = GetWorld().FindSystem<AnimationSystem>()) system->Remove(system->_effects, *this);
    _playing = false;
}

void ParticleEffect::Advance(float seconds) {
    if (!_playing) return;
    _elapsed += seconds;
    if (_elapsed >= duration) Finish();
}

void ParticleEffect::Finish() {
    _playing = false;
    GetGameObject().SetActive(false);
}

}  // namespace engine
