/*
 * Holds two things met on the lane: a charge that strikes the enemies around it, and a chest that
 * pays a reward to the run. The chest keeps an open flag and a lid animation, and Clear() puts
 * both back so it can be used again.
 */
#include "game/run/hazards.h"

#include <limits>

#include "engine/physics/physics_system.h"
#include "engine/tween/tweens.h"
#include "game/core/army.h"
#include "game/core/balance.h"
#include "game/core/define.h"
#include "game/core/sound.h"
#include "game/core/managers.h"
#include "game/core/game_flow.h"
#include "game/units/coin.h"
#include "game/run/enemy.h"
#include "game/units/particle_manager.h"
#include "game/units/unit.h"
#include "game/run/wood_manager.h"

namespace game {

void TNT::Boom() {
    const glm::vec3 position = GetTransform().Position();
    const std::vector<engine::Collider*> found =
        engine::Physics::OverlapBox(position, glm::vec3(1.5f), _mask);
    ParticleManager* particles = Managers::Particle();
    for (engine::Collider* collider : found) {
        // The overlap can find the charge's own collider, which must not count as a target.
        if (&collider->GetGameObject() == &GetGameObject()) continue;
        if (Enemy* enemy = collider->GetGameObject().GetComponent<Enemy>()) {
            // The largest 64-bit value is at least any hit-point total, so a plain enemy or boss
            // falls at once. A caged Agent ignores the amount and loses one strike.
            enemy->Hit(std::numeric_limits<std::uint64_t>::max());
        }
        if (particles != nullptr) particles->SpawnEffect(Define::EffectType::TNTEffect, position);
    }
    GetGameObject().SetActive(false);
}

engine::Transform* RewardChest::Lid() {
    // Found on first use and kept; an empty reference is looked up again, so Lid() may be called
    // before or after opening.
    if (!_chestUp) _chestUp = GetTransform().GetChild(1);
    return _chestUp.Get();
}

void RewardChest::OnTriggerEnter(engine::Collider& other) {
    Unit* unit = other.GetGameObject().GetComponent<Unit>();
    if (unit == nullptr) return;
    // The reward is paid for the first unit only, but every unit that enters is returned to the
    // roster.
    if (!_isOpen) {
        _isOpen = true;
        OpenChest();
    }
    if (Roster* roster = Managers::Army()) roster->ReturnUnit(unit);
    // Called after the unit has been handed back, so the follow target is set again without
    // waiting for another event.
    if (GameFlow* flow = Managers::Flow()) flow->SetFollowTarget();
}

void RewardChest::OpenChest() {
    Managers::Sound().Play("CoinSound", 0.6f);
    Haptic::Medium();
    const glm::vec3 position = GetTransform().Position();
    GameFlow* flow = Managers::Flow();
    const int level = flow != nullptr ? flow->StageLevel() : 0;
    const int spawnLevel = flow != nullptr ? flow->SpawnUnitLevel() : 0;
    // Past the price table a chest pays the last price.
    Coin::SpawnAt(level < 5 ? level * Balance::Current().chestCoinsPerLevel : Define::GetSpawnPrice(spawnLevel), position);
    if (WoodManager* bank = Managers::Wood()) bank->SpawnRewardWood(position + glm::vec3(0, 1, 0));
    if (flow != nullptr) flow->AddGoalCount();
    if (ParticleManager* particles = Managers::Particle()) {
        particles->SpawnEffect(Define::EffectType::GetReward, position);
    }
    if (engine::Transform* lid = Lid()) {
        _openTw = engine::Tweens::LocalRotate(*lid, {90.0f, 0.0f, 0.0f}, 1.0f)
                      .SetEase(engine::Ease::OutBounce);
    }
}

void RewardChest::Clear() {
    // Stopped before the lid is closed, or the running animation would go on turning it open.
    if (_openTw.IsActive()) _openTw.Kill();
    _openTw = {};
    _isOpen = false;
    // The quaternion takes w first, so this is the identity rotation, the closed lid.
    if (engine::Transform* lid = Lid()) lid->SetLocalRotation(glm::quat(1, 0, 0, 0));
}

}  // namespace game
