#pragma once

#include "engine/scene/component.h"

namespace game {

// Moves the running army and ends the run when its last unit is gone.
// One instance, on the hub's host object.
class UnitController : public engine::Component {};

}  // namespace game
