/*
 * Runs one soldier through its cycle of running, searching and fighting. SearchEnemy picks a
 * target and AttackMode either finishes it on the run or stops the unit to fight. From then on the
 * animation events drive the exchange: Attack trades blows and CheckEnemy sends the unit on
 * through MoveMode once the foe is gone. The held target and _isMove are the state these steps
 * share.
 */
#include "game/units/unit.h"

#include <algorithm>

#include "engine/physics/physics_system.h"
#include "engine/scene/world.h"
#include "game/core/army.h"
#include "game/core/define.h"
#include "game/core/game_flow.h"
#include "game/core/managers.h"
#include "game/core/sound.h"
#include "game/units/lane_foe.h"
#include "game/units/lane_layers.h"
#include "game/units/particle_manager.h"
#include "game/units/unit_stats.h"
#include "game/units/window_unit.h"

namespace game {

void Unit::SetHolders(engine::MeshRenderer* hat, engine::MeshRenderer* weapon,
                      engine::MeshRenderer* cloak) {
    _hat = hat;
    _weapon = weapon;
    _cloak = cloak;
}

void Unit::Init() {
    engine::GameObject& object = GetGameObject();
    _myAnim = object.GetComponent<engine::Animator>();
    _myRb = object.GetComponent<engine::Rigidbody>();
    _myCol = object.GetComponent<engine::BoxCollider>();
    if (engine::Animator* animator = _myAnim.Get()) {
        // These names must match the events given to the animator states in the unit's template.
        animator->SetEventHandler("Attack", [this] { Attack(); });
        animator->SetEventHandler("CheckEnemy", [this] { CheckEnemy(); });
        animator->SetEventHandler("OneKillEnd", [this] {
            // A unit that has since stopped for a fight must not be put back into its run
            // animation.
            if (_isMove) Play("Run");
        });
    }
    _isSetting = true;
}

void Unit::StatInit() {
    // The components are fetched once, so StatInit can be called again for each new level.
    if (!_isSetting) Init();
    const UnitStats stats = UnitStats::OfLevel(Level);
    _damage = stats.damage;
    _hp = stats.hp;
    WindowUnit::ApplyLook(Level, _hat.Get(), _weapon.Get(), _cloak.Get());
}

void Unit::Play(const char* state) {
    if (engine::Animator* animator = _myAnim.Get()) animator->Play(state);
}

LaneFoe* Unit::TargetEnemy() const { return _targetEnemy.Get(); }

void Unit::MoveMode() {
    _targetEnemy = nullptr;
    _isMove = true;
    if (engine::BoxCollider* collider = _myCol.Get()) collider->SetEnabled(true);
    Play("Run");
}

void Unit::Move() {
    if (!_isMove) return;
    engine::Transform& transform = GetTransform();
    glm::vec3 position = transform.Position();
    position.z += GetWorld().Time().deltaTime * (Define::UnitSpeed + _addSpeedValue);
    transform.SetPosition(position);
}

void Unit::SearchEnemy() {
    // A unit that holds a foe keeps it. A foe beaten in one blow is let go at once, so the next
    // search can find another.
    if (_targetEnemy) return;
    const glm::vec3 position = GetTransform().Position();
    float best = 999.0f;
    for (engine::Collider* collider :
         engine::Physics::OverlapBox(position, Define::EnemyCheckBox, kEnemyMask)) {
        engine::GameObject& object = collider->GetGameObject();
        const float distance = glm::distance(object.GetTransform().Position(), position);
        // Only a strictly nearer object replaces the choice. A foe and a charge are held
        // separately, so both can be set after one search; AttackMode then deals with the foe and
        // leaves the charge held.
        if (!(distance < best)) continue;
        if (LaneFoe* enemy = object.GetComponent<LaneFoe>()) {
            _targetEnemy = enemy;
        } else if (LaneCharge* charge = object.GetComponent<LaneCharge>()) {
            _targetTnt = charge;
        }
        best = distance;
    }
    if (_targetEnemy || _targetTnt) AttackMode();
}

void Unit::AttackMode() {
    if (LaneFoe* enemy = _targetEnemy.Get()) {
        // IsOneKill defeats the foe itself when it returns true, so this path calls no Hit and
        // costs the unit no hit points.
        if (enemy->IsOneKill(_damage)) {
            if (_addSpeedValue < kSpeedBonusCap) _addSpeedValue += kSpeedBonusStep;
            _targetEnemy = nullptr;
            if (engine::Animator* animator = _myAnim.Get()) animator->Reset();
            Play("OneKill");
        } else {
            // A foe that survives the first blow ends the streak, and the speed bonus starts again
            // from zero.
            _addSpeedValue = 0.0f;
            _isMove = false;
            Play("Attack");
        }
        return;
    }
    if (LaneCharge* charge = _targetTnt.Get()) {
        charge->Boom();
        Play("OneKill");
        _targetTnt = nullptr;
    }
}

void Unit::Attack() {
    Managers::Sound().Play("Hit", 1.0f);
    LaneFoe* enemy = _targetEnemy.Get();
    if (enemy == nullptr) return;
    if (enemy->IsActive()) {
        // The foe's hit points are read before the blow, because the unit's own loss is worked out
        // from what the foe had then.
        const std::uint64_t before = enemy->GetHP();
        enemy->Hit(_damage);
        // This comes last because it may hand the unit back to the roster.
        Hit(before);
    } else {
        _targetEnemy = nullptr;
        MoveMode();
    }
}

void Unit::CheckEnemy() {
    LaneFoe* enemy = _targetEnemy.Get();
    // A target released outright (an opened cage that was not pooled) reads
    // as gone too.
    if ((enemy == nullptr && _targetEnemy.Id()) || (enemy != nullptr && !enemy->IsActive())) {
        _targetEnemy = nullptr;
        MoveMode();
    }
}

void Unit::Hit(std::uint64_t hp) {
    LaneFoe* enemy = _targetEnemy.Get();
    if (enemy != nullptr && !enemy->IsActive() && enemy->IsBoss()) return;
    // The unit loses as much as its blow could take: damage 4 costs it 4 against a foe with 10 hit
    // points, but 3 against one with 3. A loss equal to _hp is fatal.
    const std::uint64_t loss = std::min(_damage, hp);
    if (_hp > loss) {
        _hp -= loss;
        return;
    }
    Managers::Sound().Play("Die", 0.4f);
    if (ParticleManager* particles = Managers::Particle()) {
        particles->SpawnEffect(Define::EffectType::UnitDie, GetTransform().Position());
    }
    if (Roster* roster = Managers::Army()) roster->ReturnUnit(this);
    // The camera takes the new lead unit.
    if (GameFlow* flow = Managers::Flow()) flow->SetFollowTarget();
}

// Level, damage and hit points are left alone, so a reused unit needs StatInit for new stats and
// MoveMode to enable its collider again.
void Unit::Clear() {
    _targetEnemy = nullptr;
    _targetTnt = nullptr;
    _addSpeedValue = 0.0f;
    _isMove = false;
    if (engine::BoxCollider* collider = _myCol.Get()) collider->SetEnabled(false);
}

// Counts whole blows only: 7 hit points at damage 4 give 4. The zero test guards the division.
std::uint64_t Unit::GetTotalDamage() const { return _damage == 0 ? 0 : _hp / _damage * _damage; }

}  // namespace game
