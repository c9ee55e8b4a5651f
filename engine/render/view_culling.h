#pragma once

#include <glm/glm.hpp>

namespace engine {

// Whether the box from `low` to `high` (model space) lies wholly outside the
// view of `modelViewProjection`: every corner beyond one and the same side of
// the clip volume. A box across a side, or around the eye, is kept.
inline bool OutsideView(const glm::mat4& modelViewProjection, const glm::vec3& low, const glm::vec3& high) {
    int beyondAll = 0x3f;
    for (int corner = 0; corner < 8 && beyondAll != 0; ++corner) {
        const glm::vec4 p = modelViewProjection * glm::vec4(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                                                            corner & 4 ? high.z : low.z, 1.0f);
        const int beyond = (p.x < -p.w ? 1 : 0) | (p.x > p.w ? 2 : 0) | (p.y < -p.w ? 4 : 0) | (p.y > p.w ? 8 : 0) |
                           (p.z < -p.w ? 16 : 0) | (p.z > p.w ? 32 : 0);
        beyondAll &= beyond;
    }
    return beyondAll != 0;
}

}  // namespace engine
