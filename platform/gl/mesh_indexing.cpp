/*
 * Turns a plain triangle list into distinct vertices and indices by looking up each corner's bytes
 * in a hash map.
 */
#include "platform/gl/mesh_indexing.h"

#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace platform {
namespace {

// A vertex by its bytes: exact, and blind to the meaning of the floats.
std::string_view BytesOf(const engine::MeshVertex& vertex) {
    static_assert(sizeof(engine::MeshVertex) == 10 * sizeof(float), "no padding to compare");
    return {reinterpret_cast<const char*>(&vertex), sizeof(vertex)};
}

}  // namespace

IndexedMesh Indexed(const std::vector<engine::MeshVertex>& triangles) {
    IndexedMesh mesh;
    mesh.indices.reserve(triangles.size());
    // The keys are views into `triangles` itself, which stays unchanged while the map lives.
    std::unordered_map<std::string_view, std::uint32_t> seen;
    seen.reserve(triangles.size());
    for (const engine::MeshVertex& vertex : triangles) {
        // A new corner gets the next free index, a known one its earlier index: A B C, A C D gives
        // vertices A B C D and indices 0 1 2, 0 2 3.
        const auto [it, added] = seen.try_emplace(BytesOf(vertex), static_cast<std::uint32_t>(mesh.vertices.size()));
        if (added) mesh.vertices.push_back(vertex);
        mesh.indices.push_back(it->second);
    }
    return mesh;
}

}  // namespace platform
