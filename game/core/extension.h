#pragma once

#include <functional>

#include "engine/anim/particle_effect.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"

namespace game {

// Small operations on engine types that the game's wiring shares.
class Extension {
public:
    // Every earlier click handler goes: a button has exactly this one.
    static void AddButtonEvent(engine::Button& button, std::function<void()> action) {
        button.onClick.RemoveAllListeners();
        button.onClick.AddListener(std::move(action));
    }

    // Every active effect on `ps` and below it.
    static void PlayAllParticle(engine::GameObject& ps) {
        for (auto* effect : ps.GetComponentsInChildren<engine::ParticleEffect>()) effect->Play();
    }
    static void StopAllParticle(engine::GameObject& ps) {
        for (auto* effect : ps.GetComponentsInChildren<engine::ParticleEffect>()) effect->Stop();
    }

    template <class T>
    static T& GetOrAddComponent(engine::GameObject& go) {
        return go.GetOrAddComponent<T>();
    }
};

}  // namespace game
