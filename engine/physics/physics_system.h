#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/scene/world.h"

namespace engine {

class OverlapIndex;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
};

// Ray and box queries over the live colliders of one world, and trigger
// contacts at the physics stage of each frame. Colliders handed out stay
// valid until the end of the frame, as destruction is deferred.
class PhysicsSystem final : public WorldSystem {
public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;

    // The nearest collider on `layerMask` that the ray enters within
    // `maxDistance`; on equal distances the older collider. Trigger volumes
    // are hit too. A zero direction hits nothing.
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float maxDistance = kUnlimited,
                                      LayerMask layerMask = kDefaultRaycastLayers) const;
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kUnlimited,
                                      LayerMask layerMask = kDefaultRaycastLayers) const {
        return Raycast(ray.origin, ray.direction, maxDistance, layerMask);
    }

    // Every collider on `layerMask` whose bounds overlap the box, oldest first,
    // so that the same scene always lists them in the same order.
    std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                      LayerMask layerMask = kAllLayers) const;

    void Tick(FrameStage stage) override;

    // One contact step: every pair of a moving collider and another collider,
    // one of them a trigger, that overlaps now and did not at the last step
    // calls OnTriggerEnter on the live components of both objects. Runs at
    // FrameStage::Physics.
    void StepContacts();

private:
    friend class Collider;
    friend class Rigidbody;

    // Creation orders of the two colliders of a pair, the smaller first.
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    struct Contact {
        PairKey key;
        Collider* first;
        Collider* second;
    };

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    void FindTouching(std::vector<Contact>& touching);
    // Lists the colliders of every live body's object as moving in this step;
    // false when there is none.
    bool MarkMoving();
    static void Deliver(Collider& receiver, Collider& other);

    std::vector<Collider*> _colliders;  // by creation order
    std::unique_ptr<OverlapIndex> _overlaps;  // a cache of _colliders for box queries
    std::vector<Rigidbody*> _bodies;
    std::vector<PairKey> _touching;  // sorted; pairs that overlapped at the last step
    std::uint64_t _step = 0;
    // Reused from step to step, so that a step allocates nothing.
    std::vector<Collider*> _moving;
    std::vector<Collider*> _near;
    std::vector<Contact> _found;
    std::vector<Contact> _entered;
    std::vector<PairKey> _keys;
};

// Queries of the current world, for game code.
class Physics {
public:
    static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance = PhysicsSystem::kUnlimited,
                                             LayerMask layerMask = kDefaultRaycastLayers) {
        return System().Raycast(origin, direction, maxDistance, layerMask);
    }
    static std::optional<RaycastHit> Raycast(const Ray& ray,
                                             float maxDistance = PhysicsSystem::kUnlimited,
                                             LayerMask layerMask = kDefaultRaycastLayers) {
        return System().Raycast(ray, maxDistance, layerMask);
    }
    static std::vector<Collider*> OverlapBox(const glm::vec3& center,
                                             const glm::vec3& halfExtents,
                                             LayerMask layerMask = kAllLayers) {
        return System().OverlapBox(center, halfExtents, layerMask);
    }

private:
    static PhysicsSystem& System() { return World::Current().System<PhysicsSystem>(); }
};

}  // namespace engine
