#pragma once

#include <map>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object.h"
#include "game/core/define.h"

namespace game {

// Plays the one-shot effects of the whole game, reusing finished ones: each
// effect switches its own object off when it has played, which frees it.
// One instance, on the hub's host object.
class ParticleManager : public engine::Component {
public:
    void SpawnEffect(Define::EffectType type, const glm::vec3& position);
    // A free effect of the type, made when all are playing; nothing (with the
    // loader's log line) when the type has no template.
    engine::GameObject* GetEffect(Define::EffectType type);

    std::size_t EffectCount(Define::EffectType type) const;

private:
    std::map<Define::EffectType, std::vector<engine::Ref<engine::GameObject>>> _effectDic;
};

}  // namespace game
