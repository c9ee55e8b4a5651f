#pragma once

#include "engine/scene/component.h"

namespace game {

// Builds the lane of the current stage and owns every lane object.
// One instance, on the hub's host object.
class StageManager : public engine::Component {};

}  // namespace game
