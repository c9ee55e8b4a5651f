/*
 * Derives a soldier's damage, hit points and look from its level, and switches its running flag
 * and its collider together.
 */
#include "game/run/unit.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "game/board/window_unit.h"

namespace game {

void Unit::SetHolders(engine::MeshRenderer* hat, engine::MeshRenderer* weapon,
                      engine::MeshRenderer* cloak) {
    _hat = hat;
    _weapon = weapon;
    _cloak = cloak;
}

void Unit::StatInit() {
    // Level 3 gives damage 8 and hit points 40. Negative levels count as 0.
    const int shift = std::clamp(Level, 0, kLastStatLevel);
    _damage = std::uint64_t{1} << shift;
    _hp = _damage * 5;
    WindowUnit::ApplyLook(Level, _hat.Get(), _weapon.Get(), _cloak.Get());
}

void Unit::MoveMode() {
    _isMove = true;
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(true);
}

void Unit::Clear() {
    _isMove = false;
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
}

}  // namespace game
