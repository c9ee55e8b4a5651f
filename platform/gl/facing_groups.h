#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/gl/mesh_indexing.h"

namespace platform {

// A mesh's triangles by the way they face: those lying square to an axis
// (box faces, the caps of upright round parts), one group for each of the
// six directions, and the rest. A group whose every face is turned away from
// the eye need not be handed to the renderer at all, which would otherwise
// shade its corners and test its triangles one by one only to drop them.
struct FacingGroups {
    // Index ranges, contiguous and in this order: the rest, then +x, -x, +y,
    // -y, +z, -z.
    struct Range {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    static constexpr int kGroups = 7;
    std::array<Range, kGroups> ranges{};
    // The plane of each axis group that the eye must pass to see any of its
    // faces: the smallest coordinate of a +axis group's faces, the largest of
    // a -axis group's.
    std::array<float, kGroups> plane{};

    // Whether every face of group `group` (1..6) has the eye at `eye` (in the
    // mesh's own space) on its back side.
    bool TurnedAway(int group, const glm::vec3& eye) const;
};

// Orders `mesh.indices` by group, keeping each triangle's winding and the
// order of triangles within a group; a triangle is square to an axis only
// when its corners share that coordinate to the bit.
FacingGroups GroupByFacing(IndexedMesh& mesh);

}  // namespace platform
