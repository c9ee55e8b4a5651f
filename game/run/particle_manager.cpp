/*
 * Plays an effect by taking an inactive object from a per-type list, or making one when the list
 * has none, then moving and activating it. An object becomes reusable simply by going inactive.
 */
#include "game/run/particle_manager.h"

#include <string>

#include "game/core/managers.h"
#include "game/core/resources.h"

namespace game {

engine::GameObject* ParticleManager::GetEffect(Define::EffectType type) {
    std::vector<engine::Ref<engine::GameObject>>& effects = _effectDic[type];
    // References to destroyed effects read as null and must go before the loop dereferences them.
    std::erase_if(effects, [](const engine::Ref<engine::GameObject>& effect) { return !effect; });
    for (const auto& effect : effects) {
        if (!effect->ActiveSelf()) return effect.Get();
    }
    engine::GameObject* made =
        Managers::Resource().Instantiate(std::string(Define::Name(type)), &GetTransform());
    if (made != nullptr) effects.emplace_back(made);
    return made;
}

void ParticleManager::SpawnEffect(Define::EffectType type, const glm::vec3& position) {
    engine::GameObject* effect = GetEffect(type);
    if (effect == nullptr) return;
    effect->GetTransform().SetPosition(position);
    effect->SetActive(true);
}

}  // namespace game
