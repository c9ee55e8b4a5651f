#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/gl/facing_groups.h"

namespace platform {
namespace {

IndexedMesh Built(const std::vector<engine::MeshPart>& parts) {
    std::vector<engine::MeshVertex> triangles;
    for (const engine::MeshPart& part : parts) engine::AppendPartTriangles(part, {8, 4}, triangles);
    return Indexed(triangles);
}

// Each triangle as its three corners' places, from the first corner in order.
std::vector<std::array<glm::vec3, 3>> Triangles(const IndexedMesh& mesh) {
    std::vector<std::array<glm::vec3, 3>> out;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        out.push_back({mesh.vertices[mesh.indices[i]].position, mesh.vertices[mesh.indices[i + 1]].position,
                       mesh.vertices[mesh.indices[i + 2]].position});
    }
    return out;
}

TEST(FacingGroups, SortsFacesSquareToAnAxisAndKeepsEveryTriangleWoundAsBefore) {
    // A box, a turned box and an upright cylinder (its caps square to y, its sides to nothing).
    IndexedMesh mesh = Built({{.shape = engine::PrimitiveShape::Box, .offset = {2, 0, 0}},
                              {.shape = engine::PrimitiveShape::Box, .rotation = {0, 0, 8}},
                              {.shape = engine::PrimitiveShape::Cylinder, .offset = {0, 3, 0}}});
    auto before = Triangles(mesh);
    const FacingGroups groups = GroupByFacing(mesh);
    auto after = Triangles(mesh);
    auto order = [](const auto& a, const auto& b) {
        return std::lexicographical_compare(&a[0].x, &a[0].x + 9, &b[0].x, &b[0].x + 9);
    };
    std::sort(before.begin(), before.end(), order);
    std::sort(after.begin(), after.end(), order);
    EXPECT_EQ(before, after);

    // Contiguous, in order, covering every index.
    std::uint32_t next = 0;
    for (const FacingGroups::Range& range : groups.ranges) {
        EXPECT_EQ(range.first, next);
        next += range.count;
    }
    EXPECT_EQ(next, mesh.indices.size());
    // The upright box's two triangles a face in each axis group, with y the cylinder's caps
    // (a fan of six from one corner of eight) and with z the faces that turning about z
    // keeps square; the turned box's other faces and the cylinder's sides in the rest.
    const std::array<std::uint32_t, 7> triangles = {8 + 16, 2, 2, 2 + 6, 2 + 6, 2 + 2, 2 + 2};
    for (int g = 0; g < FacingGroups::kGroups; ++g) EXPECT_EQ(groups.ranges[g].count, 3 * triangles[g]) << "group " << g;
    EXPECT_EQ(groups.plane[1], 2.5f);   // +x: the upright box's right face
    EXPECT_EQ(groups.plane[3], 0.5f);   // +y: the box top is lower than the cap's
    EXPECT_EQ(groups.plane[4], 2.5f);   // -y: the cap bottom is higher than the box's
}

TEST(FacingGroups, AGroupIsLeftOutOnlyWhenTheEyeIsBehindEveryFaceOfIt) {
    IndexedMesh mesh = Built({{.shape = engine::PrimitiveShape::Box},
                              {.shape = engine::PrimitiveShape::Box, .offset = {0, 2, 0}}});
    const FacingGroups groups = GroupByFacing(mesh);
    constexpr int kPlusY = 3, kMinusY = 4, kPlusZ = 5, kMinusZ = 6;
    struct Case {
        glm::vec3 eye;
        int group;
        bool away;
    };
    for (const Case& c : std::vector<Case>{
             {{0, 10, 0}, kMinusY, true},    // above both: no bottom shows
             {{0, 10, 0}, kPlusY, false},
             {{0, 1.0f, 5}, kMinusY, false},  // between them: the upper box's bottom shows
             {{0, 1.0f, 5}, kPlusY, false},   // and the lower box's top
             {{0, 1.0f, 5}, kMinusZ, true},
             {{0, 1.0f, 5}, kPlusZ, false},
             {{0, 0.5f, 5}, kPlusY, false},   // level with the lower top: edge on, kept
             {{0, 2.5f, 5}, kPlusY, false},
             {{0, 2.6f, 5}, kMinusY, true},
             {{0, 1.0f, 0}, kMinusZ, true},   // level with the boxes' middles: behind every -z face
             {{0, 0, 0}, 0, false},            // the rest is never left out
         }) {
        SCOPED_TRACE(testing::Message() << "eye " << c.eye.x << "," << c.eye.y << "," << c.eye.z << " group " << c.group);
        EXPECT_EQ(groups.TurnedAway(c.group, c.eye), c.away);
    }
}

}  // namespace
}  // namespace platform
