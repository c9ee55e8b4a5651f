#pragma once

#include "engine/scene/component.h"

namespace game {

// Builds the camp up level by level with banked wood.
// One instance, on the hub's host object.
class CampManager : public engine::Component {};

}  // namespace game
