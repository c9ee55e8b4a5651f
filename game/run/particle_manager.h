#pragma once

#include "engine/scene/component.h"

namespace game {

// Spawns the particle effects named by Define::EffectType.
// One instance, on the hub's host object.
class ParticleManager : public engine::Component {};

}  // namespace game
