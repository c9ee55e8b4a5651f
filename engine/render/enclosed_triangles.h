#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {

// Removes the triangles of each part that lie wholly inside another part of
// the same mesh: every part is a closed convex solid drawn with the same
// tint, so nothing outside it can see them. `firstVertex[i]` is where part
// i's triangles start in `vertices`, in part order. Only triangles whose
// corners are all clearly inside the other part's faceted shape (at its
// detail) go; one touching its surface stays. `parts`, `details` and
// `firstVertex` are alike in length.
void DropEnclosedTriangles(const std::vector<MeshPart>& parts, const std::vector<MeshDetail>& details,
                           const std::vector<std::size_t>& firstVertex, std::vector<MeshVertex>& vertices);

}  // namespace engine
