#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/physics/geometry.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {

class OverlapIndex;

// A shape that ray and overlap queries find and that takes part in trigger
// contacts. Queries work on its world bounds, an axis-aligned box.
class Collider : public Component, private PoseListener {
public:
    // A trigger volume reports what enters it instead of being solid.
    bool isTrigger = false;

    virtual Bounds WorldBounds() const = 0;

    // Seen by queries and contacts: enabled, on an active object, not being destroyed.
    bool IsLive() const { return IsActiveAndEnabled() && !IsDestroyPending(); }
    int Layer() const { return GetGameObject().Layer(); }
    // Rises with every collider made; queries list colliders in this order.
    std::uint64_t CreationOrder() const { return _creationOrder; }

protected:
    Collider();

    // Final: registration with the world's physics must not be skipped.
    void Awake() final;
    void OnDestroy() final;

    // Subclasses call it whenever their box changes in their own space.
    void BoxChanged();

private:
    friend class PhysicsSystem;
    friend class OverlapIndex;

    void OnPoseStale() override { BoxChanged(); }

    std::uint64_t _creationOrder;
    std::uint64_t _movingAtStep = 0;  // the last contact step a body moved it in
    OverlapIndex* _index = nullptr;   // while registered
    bool _indexMoved = false;         // listed as moved since the index last looked
    int _indexLayer = -1;
    std::size_t _indexSlot = 0;
};

// A box of `size` around `center`, both in the object's local space.
class BoxCollider final : public Collider {
public:
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center) {
        _center = center;
        _cached.at = 0;
        BoxChanged();
    }
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size) {
        _size = size;
        _cached.at = 0;
        BoxChanged();
    }

    Bounds WorldBounds() const override;

private:
    // Queries and contacts ask for the bounds many times a frame; most
    // colliders have not moved since the last time.
    struct Cached {
        std::uint64_t at = 0;  // Transform::ChangeCount() when made; 0: none or a new box
        Bounds bounds;
    };
    glm::vec3 _center{0.0f};
    glm::vec3 _size{1.0f};
    mutable Cached _cached;
};

}  // namespace engine
