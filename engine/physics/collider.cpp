#include "engine/physics/collider.h"

#include "engine/internal/physics/overlap_index.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

std::uint64_t NextCreationOrder() {
    thread_local std::uint64_t next = 0;
    return ++next;
}

}  // namespace

Collider::Collider() : _creationOrder(NextCreationOrder()) {}

void Collider::Awake() {
    GetWorld().System<PhysicsSystem>().Add(*this);
    GetTransform().AddPoseListener(*this);
}

void Collider::OnDestroy() {
    GetTransform().RemovePoseListener(*this);
    if (auto* physics = GetWorld().FindSystem<PhysicsSystem>()) physics->Remove(*this);
}

void Collider::BoxChanged() {
    if (_index != nullptr) _index->Moved(*this);
}

Bounds BoxCollider::WorldBounds() const {
    const Transform& transform = GetTransform();
    // Read even when the cache is plainly stale: reading arms the transform's
    // notice of its next change, which the overlap index depends on.
    const std::uint64_t stamp = transform.WorldChangeStamp();
    if (_cached.at == 0 || stamp > _cached.at) {
        _cached = {Transform::ChangeCount(), Bounds::OfTransformedBox(transform.LocalToWorld(), _center, _size)};
    }
    return _cached.bounds;
}

}  // namespace engine
