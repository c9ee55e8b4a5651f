#pragma once

#include <optional>

#include <glm/glm.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

// An axis-aligned box in world space. Faces count as inside, so boxes that
// only touch overlap.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    static Bounds FromCenter(const glm::vec3& center, const glm::vec3& halfExtents) {
        return {center - halfExtents, center + halfExtents};
    }
    // The axis-aligned bounds of a box of `size` around `localCenter`, carried
    // into world space by `localToWorld`.
    static Bounds OfTransformedBox(const glm::mat4& localToWorld, const glm::vec3& localCenter,
                                   const glm::vec3& size);

    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }

    bool Intersects(const Bounds& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
               other.min.y <= max.y && min.z <= other.max.z && other.min.z <= max.z;
    }
    bool Contains(const glm::vec3& point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y &&
               point.z >= min.z && point.z <= max.z;
    }

    // Distance along a ray of unit direction to where it enters the box, if it
    // does so within `maxDistance`. A ray that starts inside never enters.
    std::optional<float> RayEntry(const Ray& ray, float maxDistance) const;
};

}  // namespace engine
