#pragma once

#include "engine/scene/component.h"

namespace game {

// Turns touches on the board into picks, drags, merges and sales.
// One instance, on the hub's host object.
class InputManager : public engine::Component {};

}  // namespace game
