/*
 * Registers the floor plate with the game flow and fits its dark child plate to the number of rows
 * in use.
 */
#include "game/board/grid_zone.h"

#include "engine/scene/game_object.h"
#include "game/core/managers.h"
#include "game/core/game_flow.h"

namespace game {

void GridZone::Awake() {
    _mySpriteRnderer = GetComponent<engine::SpriteRenderer>();
    if (GameFlow* flow = Managers::Flow()) flow->SetGridZone(this);
}

void GridZone::SetBlackFloor(int gridSize) {
    if (gridSize < 2 || gridSize > 5) return;
    engine::Transform* plate = GetTransform().GetChild(0);
    if (plate == nullptr) return;
    const float rows = static_cast<float>(gridSize);
    plate->SetLocalScale({5.0f, rows, 1.0f});
    // The plate keeps its own depth below the zone.
    const float depth = plate->LocalPosition().z;
    // Shifting by half the missing rows keeps one edge in place: three rows give y = -1, five give
    // 0.
    plate->SetLocalPosition({0.0f, (rows - 5.0f) * 0.5f, depth});
}

}  // namespace game
