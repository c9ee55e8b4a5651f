#pragma once

#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace game {

class LaneCharge;
class LaneFoe;

// A soldier: its stats by level, its run down the lane and its fights. The
// attack animation calls Attack at its striking moment and CheckEnemy where
// the unit may run on; UnitController moves it and makes it search.
class Unit final : public engine::Component {
public:
    // The speed bonus of one-kills in a row stops growing at this value.
    static constexpr float kSpeedBonusCap = 2.4f;
    static constexpr float kSpeedBonusStep = 0.3f;

    int Level = 0;
    int GridIndex = 0;

    void Init();
    // Damage and hit points from Level, then the level's look.
    void StatInit();
    void MoveMode();
    void Move();
    void SearchEnemy();
    void AttackMode();
    void Attack();
    void CheckEnemy();
    void Hit(std::uint64_t hp);
    // Before the unit is released: it stops and no longer collides.
    void Clear();

    std::uint64_t GetTotalDamage() const;
    std::uint64_t GetDamage() const { return _damage; }
    std::uint64_t GetHp() const { return _hp; }
    engine::MeshRenderer* Hat() const { return _hat.Get(); }
    engine::MeshRenderer* Weapon() const { return _weapon.Get(); }
    engine::MeshRenderer* Cloak() const { return _cloak.Get(); }
    bool IsMove() const { return _isMove; }
    float SpeedBonus() const { return _addSpeedValue; }
    LaneFoe* TargetEnemy() const;

    // Template wiring.
    void SetHolders(engine::MeshRenderer* hat, engine::MeshRenderer* weapon,
                    engine::MeshRenderer* cloak);

private:
    void Play(const char* state);

    std::uint64_t _damage = 1;
    std::uint64_t _hp = 5;
    bool _isMove = false;
    engine::Ref<engine::Animator> _myAnim;
    engine::Ref<LaneFoe> _targetEnemy;
    engine::Ref<LaneCharge> _targetTnt;
    engine::Ref<engine::Rigidbody> _myRb;
    engine::Ref<engine::BoxCollider> _myCol;
    engine::Ref<engine::MeshRenderer> _hat;
    engine::Ref<engine::MeshRenderer> _weapon;
    engine::Ref<engine::MeshRenderer> _cloak;
    bool _isSetting = false;
    float _addSpeedValue = 0.0f;
};

}  // namespace game
