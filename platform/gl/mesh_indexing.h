#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/mesh.h"

namespace platform {

// A triangle list as distinct corners and the triangles' indices into them.
struct IndexedMesh {
    std::vector<engine::MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Corners alike in every bit (place, normal and colour) become one; the
// triangles keep their order and winding.
IndexedMesh Indexed(const std::vector<engine::MeshVertex>& triangles);

}  // namespace platform
