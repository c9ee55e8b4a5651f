#include "engine/physics/collider.h"

#include "engine/physics/physics_system.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

std::uint64_t NextCreationOrder() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace

Collider::Collider() : _creationOrder(NextCreationOrder()) {}

void Collider::Awake() { GetWorld().System<PhysicsSystem>().Add(*this); }

void Collider::OnDestroy() {
    if (auto* physics = GetWorld().FindSystem<PhysicsSystem>()) physics->Remove(*this);
}

Bounds BoxCollider::WorldBounds() const {
    const Transform& transform = GetTransform();
    if (_cached.at == 0 || _cached.center != center || _cached.size != size ||
        transform.WorldChangeStamp() > _cached.at) {
        _cached = {Transform::ChangeCount(), center, size,
                   Bounds::OfTransformedBox(transform.LocalToWorld(), center, size)};
    }
    return _cached.bounds;
}

}  // namespace engine
