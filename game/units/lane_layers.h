#pragma once

#include "engine/physics/layers.h"

namespace game {

// Running units; pickups and chests take contacts from this layer only.
inline constexpr int kUnitLayer = 7;
// Enemies, caged allies, bosses and charges: what a unit's search box finds.
inline constexpr int kEnemyLayer = 8;
inline constexpr engine::LayerMask kEnemyMask = engine::LayerBit(kEnemyLayer);

}  // namespace game
