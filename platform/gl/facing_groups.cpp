/*
 * Sorts a mesh's triangles into index ranges by the axis direction they face, and tells whether an
 * eye sees only the backs of one range. GroupByFacing classifies each triangle through GroupOf,
 * tracks each group's outermost plane and rewrites the index list. TurnedAway then needs just that
 * plane and the eye, so it costs the same for any number of triangles.
 */
#include "platform/gl/facing_groups.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace platform {
namespace {

// The group of a triangle: 1 + 2 * axis for faces turned along +axis, one
// more for -axis, 0 when it lies square to none.
int GroupOf(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // Its sign follows the winding: corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1), hence group 5,
    // +z.
    const glm::vec3 normal = glm::cross(b - a, c - a);
    for (int axis = 0; axis < 3; ++axis) {
        // A triangle collapsed to a line or point has a zero normal and ends in group 0.
        if (a[axis] != b[axis] || a[axis] != c[axis] || normal[axis] == 0.0f) continue;
        return 1 + 2 * axis + (normal[axis] > 0.0f ? 0 : 1);
    }
    return 0;
}

}  // namespace

bool FacingGroups::TurnedAway(int group, const glm::vec3& eye) const {
    // Group 0 has no common direction, and an empty group's plane is still its start value.
    if (group < 1 || group >= kGroups || ranges[static_cast<std::size_t>(group)].count == 0) return false;
    const int axis = (group - 1) / 2;
    const float at = plane[static_cast<std::size_t>(group)];
    // Clear of the plane: an eye in it sees the faces edge on, and rounding
    // in the view's transform must not turn them back.
    const float margin = 1e-4f * (1.0f + std::abs(eye[axis]) + std::abs(at));
    // Odd groups face +axis. With the plane at 2 and the eye at 1 the margin is 0.0004, and 1 <
    // 1.9996 means turned away.
    return (group - 1) % 2 == 0 ? eye[axis] < at - margin : eye[axis] > at + margin;
}

FacingGroups GroupByFacing(IndexedMesh& mesh) {
    FacingGroups groups;
    // Start values that the first face of a group replaces, whatever its coordinate.
    for (int g = 1; g < FacingGroups::kGroups; ++g) {
        groups.plane[static_cast<std::size_t>(g)] =
            (g - 1) % 2 == 0 ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest();
    }
    std::array<std::vector<std::uint32_t>, FacingGroups::kGroups> sorted;
    // Leftover indices short of a full triple are not copied, so they drop out of the mesh.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const glm::vec3& a = mesh.vertices[mesh.indices[i]].position;
        const glm::vec3& b = mesh.vertices[mesh.indices[i + 1]].position;
        const glm::vec3& c = mesh.vertices[mesh.indices[i + 2]].position;
        const int g = GroupOf(a, b, c);
        sorted[static_cast<std::size_t>(g)].insert(sorted[static_cast<std::size_t>(g)].end(), mesh.indices.begin() + static_cast<std::ptrdiff_t>(i),
                                                  mesh.indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
        if (g != 0) {
            float& at = groups.plane[static_cast<std::size_t>(g)];
            // Any corner would do, as all three share this coordinate.
            const float coordinate = a[(g - 1) / 2];
            at = (g - 1) % 2 == 0 ? std::min(at, coordinate) : std::max(at, coordinate);
        }
    }
    mesh.indices.clear();
    for (int g = 0; g < FacingGroups::kGroups; ++g) {
        const auto& part = sorted[static_cast<std::size_t>(g)];
        groups.ranges[static_cast<std::size_t>(g)] = {static_cast<std::uint32_t>(mesh.indices.size()),
                                                      static_cast<std::uint32_t>(part.size())};
        mesh.indices.insert(mesh.indices.end(), part.begin(), part.end());
    }
    return groups;
}

}  // namespace platform
