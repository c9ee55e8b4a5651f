#pragma once

#include "engine/scene/component.h"

namespace game {

// Holds no state of its own: it exists so that Managers::EnemyCon() yields
// an object.
class EnemyController final : public engine::Component {};

}  // namespace game
