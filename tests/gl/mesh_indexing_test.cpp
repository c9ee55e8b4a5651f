/*
 * Checks that turning a plain list of triangle corners into shared vertices and indices merges
 * only corners alike in position, normal and colour, and keeps the corners in their order.
 */
#include <gtest/gtest.h>

#include "platform/gl/mesh_indexing.h"

namespace platform {
namespace {

bool Same(const engine::MeshVertex& a, const engine::MeshVertex& b) {
    return a.position == b.position && a.normal == b.normal && a.color == b.color;
}

TEST(MeshIndexing, SharesOnlyCornersAlikeInEveryPartAndKeepsTheTriangles) {
    const glm::vec3 up(0, 1, 0), side(1, 0, 0);
    const glm::vec4 white(1), red(1, 0, 0, 1);
    const engine::MeshVertex a{{0, 0, 0}, up, white}, b{{1, 0, 0}, up, white}, c{{1, 0, 1}, up, white},
        d{{0, 0, 1}, up, white};
    // A quad as two triangles, then the same corner lit from the side and in another colour.
    const std::vector<engine::MeshVertex> triangles = {a, b, c, a, c, d, {a.position, side, white}, b, {a.position, up, red}};
    const IndexedMesh mesh = Indexed(triangles);
    // Nine corners need six vertices: a, b, c and d, plus the place of a twice more, once with
    // another normal and once with another colour.
    EXPECT_EQ(mesh.vertices.size(), 6u);
    ASSERT_EQ(mesh.indices.size(), triangles.size());
    EXPECT_EQ(mesh.indices[0], mesh.indices[3]);
    EXPECT_EQ(mesh.indices[2], mesh.indices[4]);
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        ASSERT_LT(mesh.indices[i], mesh.vertices.size());
        EXPECT_TRUE(Same(mesh.vertices[mesh.indices[i]], triangles[i])) << "corner " << i;
    }
    // No corners at all is valid input.
    EXPECT_TRUE(Indexed({}).vertices.empty());
}

}  // namespace
}  // namespace platform
