/*
 * Registers each body with its world's physics system on waking and, if that system still exists,
 * unregisters it on destruction.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_system.h"
#include "engine/scene/world.h"

namespace engine {

void Rigidbody::Awake() { GetWorld().System<PhysicsSystem>().Add(*this); }

void Rigidbody::OnDestroy() {
    if (auto* physics = GetWorld().FindSystem<PhysicsSystem>()) physics->Remove(*this);
}

}  // namespace engine
