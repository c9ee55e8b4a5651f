#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/anim/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "game/core/define.h"
#include "game/units/lane_foe.h"

namespace game {

class WindowUnit;

// A lane opponent: hit points, a level read from them, a shield by level, a
// hit-point bar (child 0 of child 2, its frame hidden until the first hit)
// and a coin reward when defeated. Defeated enemies are only switched off,
// so that a retry can bring them back.
class Enemy : public LaneFoe {
public:
    // The smallest level i with 2^(i+1) >= the hit points; above 2^62 the
    // level is left as it was.
    void CalcLevel();
    virtual void EnemyInit();
    virtual void ResetEnemy();
    void Hit(std::uint64_t damage) override;
    bool IsOneKill(std::uint64_t damage) override;

    void SetHP(std::uint64_t hp) { _maxHP = _hp = hp; }
    std::uint64_t GetHP() const override { return _hp; }
    std::uint64_t GetMaxHP() const { return _maxHP; }
    int GetLevel() const { return _level; }
    void SetLevel(int level) { _level = level; }
    bool IsActive() const override;
    // The bar's fill, 0 to 1.
    float Fill() const { return _currentFill.x; }
    bool IsBarShown() const;

    // Template wiring.
    void SetShieldHolder(engine::MeshRenderer* holder) { _shieldMF = holder; }

    // Variant 0, 1 or 2 of the strike and defeat effects for a level.
    static int EffectVariant(int level) { return (level / 10) % 3; }

protected:

    virtual void Die();
    void Setting();
    // A short push along the lane that always starts from the resting z, so
    // that quick strikes do not make the enemy drift.
    void HitShake();
    void ApplyFill(float fill);
    void ShowBar(bool shown);
    void DefeatReward(Define::EffectType effect);

    int _level = 0;
    engine::Ref<engine::Transform> _hpBar;
    engine::Ref<engine::SpriteRenderer> _hpFill;
    std::uint64_t _maxHP = 20;
    std::uint64_t _hp = 20;
    glm::vec3 _currentFill{1.0f};
    engine::Ref<engine::Animator> _myAnim;
    engine::Ref<engine::MeshRenderer> _shieldMF;
    engine::Tween _hitTw;
    float _posZ = 0.0f;
    bool _isSetting = false;
};

// A caged soldier (child 1). Strikes count on the cage, 3 to 5 of them; a
// unit whose hit reaches 20 opens it on contact. Opened, the soldier joins
// the run and the cage is released at once.
class Agent final : public Enemy {
public:
    void EnemyInit() override;
    void ResetEnemy() override;
    void Hit(std::uint64_t damage) override;
    bool IsOneKill(std::uint64_t damage) override;

    int CageHP() const { return _cageHP; }

private:
    void Open();

    int _cageHP = 0;
    engine::Ref<WindowUnit> _unit;
};

// Sized from the army when new, its wounds kept in "BossHP" across attempts
// and restarts; its defeat raises the boss level.
class Boss final : public Enemy {
public:
    void EnemyInit() override;
    // In place of EnemyInit when this stage's boss was defeated before an
    // app restart: it stands down, as it does on a retry.
    void PlaceDefeated();
    // Whether the boss of stage level `level` has been defeated and the stage
    // not won since.
    static bool IsDownAt(int level);
    void ResetEnemy() override;
    void Hit(std::uint64_t damage) override;
    bool IsBoss() const override { return true; }

protected:
    void Die() override;
};

}  // namespace game
