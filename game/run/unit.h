#pragma once

#include <cstdint>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace game {

// One soldier of the army: its level, its cell on the board and the stats of
// its level. How it runs and fights belongs to the run.
class Unit : public engine::Component {
public:
    // Levels from here on hold the stats of this one, so that the 64-bit
    // hit points (5 x 2^level) never overflow.
    static constexpr int kLastStatLevel = 60;

    int Level = 0;
    int GridIndex = 0;

    // The holders of the level's look, as the template wires them.
    void SetHolders(engine::MeshRenderer* hat, engine::MeshRenderer* weapon,
                    engine::MeshRenderer* cloak);

    // Damage and hit points from Level, then the level's look.
    void StatInit();
    // Before the unit is released: it stops and no longer collides.
    void Clear();
    // It starts running: it moves and collides again.
    void MoveMode();
    bool IsMove() const { return _isMove; }

    // The damage it deals before it falls: (hit points div damage) x damage.
    std::uint64_t GetTotalDamage() const { return _damage == 0 ? 0 : (_hp / _damage) * _damage; }
    std::uint64_t GetDamage() const { return _damage; }
    std::uint64_t GetHp() const { return _hp; }

    engine::MeshRenderer* Hat() const { return _hat.Get(); }
    engine::MeshRenderer* Weapon() const { return _weapon.Get(); }
    engine::MeshRenderer* Cloak() const { return _cloak.Get(); }

protected:
    bool TakesFrameSteps() const override { return false; }

private:
    std::uint64_t _damage = 1;
    std::uint64_t _hp = 5;
    bool _isMove = false;
    engine::Ref<engine::MeshRenderer> _hat;
    engine::Ref<engine::MeshRenderer> _weapon;
    engine::Ref<engine::MeshRenderer> _cloak;
};

}  // namespace game
