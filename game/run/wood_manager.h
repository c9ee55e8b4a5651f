#pragma once

#include "engine/scene/component.h"

namespace game {

// The wood bank and the wood button of the lobby.
// One instance, on the hub's host object.
class WoodManager : public engine::Component {};

}  // namespace game
