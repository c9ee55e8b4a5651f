/*
 * Builds world-space boxes from transformed local ones and finds where a ray enters a box by
 * clipping the ray's interval against each pair of faces in turn.
 */
#include "engine/physics/geometry.h"

#include <cmath>
#include <limits>

namespace engine {

Bounds Bounds::OfTransformedBox(const glm::mat4& localToWorld, const glm::vec3& localCenter,
                                const glm::vec3& size) {
    const glm::vec3 center = glm::vec3(localToWorld * glm::vec4(localCenter, 1.0f));
    // A negative size gives the same box as its positive one, so the result keeps min at or below
    // max.
    const glm::vec3 half = glm::abs(size) * 0.5f;
    // Each world axis gathers the absolute share of every local half extent.
    glm::vec3 extents{0.0f};
    for (int axis = 0; axis < 3; ++axis) {
        extents += glm::abs(glm::vec3(localToWorld[axis])) * half[axis];
    }
    return {center - extents, center + extents};
}

std::optional<float> Bounds::RayEntry(const Ray& ray, float maxDistance) const {
    float entry = 0.0f;
    float exit = maxDistance;
    bool startsInside = true;
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin[axis];
        const float direction = ray.direction[axis];
        if (origin < min[axis] || origin > max[axis]) startsInside = false;
        // Dividing by so small a component could give infinity, or 0/0 with the origin on a face.
        // Such a ray runs between these two faces for its whole length or misses the box.
        if (std::abs(direction) < std::numeric_limits<float>::min()) {
            if (origin < min[axis] || origin > max[axis]) return std::nullopt;
            continue;
        }
        float near = (min[axis] - origin) / direction;
        float far = (max[axis] - origin) / direction;
        if (near > far) std::swap(near, far);
        if (near > entry) entry = near;
        if (far < exit) exit = far;
        // If x allows 2 to 4 and y allows 5 to 7, entry is 5 and exit 4: a miss.
        if (entry > exit) return std::nullopt;
    }
    if (startsInside) return std::nullopt;
    return entry;
}

}  // namespace engine
