/*
 * Keeps a list of effect objects for each type and replays idle ones before making more.
 * SpawnEffect takes one from GetEffect, places it and then switches it on, so it appears at the
 * new position.
 */
#include "game/units/particle_manager.h"

#include <string>

#include "game/core/managers.h"
#include "game/core/resources.h"

namespace game {

engine::GameObject* ParticleManager::GetEffect(Define::EffectType type) {
    std::vector<engine::Ref<engine::GameObject>>& list = _effectDic[type];
    for (const engine::Ref<engine::GameObject>& effect : list) {
        engine::GameObject* object = effect.Get();
        // Inactive means free. Nothing is reserved here: until the caller activates a reused
        // effect, the next call returns the same one.
        if (object != nullptr && !object->ActiveSelf()) return object;
    }
    engine::GameObject* made =
        Managers::Resource().Instantiate(std::string(Define::Name(type)), &GetTransform());
    if (made != nullptr) list.emplace_back(made);
    return made;
}

void ParticleManager::SpawnEffect(Define::EffectType type, const glm::vec3& position) {
    engine::GameObject* effect = GetEffect(type);
    if (effect == nullptr) return;
    effect->GetTransform().SetPosition(position);
    effect->SetActive(true);
}

std::size_t ParticleManager::EffectCount(Define::EffectType type) const {
    // Looking up with find keeps a query from adding an empty list.
    auto it = _effectDic.find(type);
    return it == _effectDic.end() ? 0 : it->second.size();
}

}  // namespace game
