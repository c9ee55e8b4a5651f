/*
 * Checks how meshes, materials and sprites are built from JSON text or PNG bytes, and how named
 * assets are found through the resource store. Meshes are checked by geometry: the tests walk the
 * generated triangles and compare bounds, normals, winding and counts with values worked out by
 * hand. Simpler() answers with a coarser copy for a given size on screen, or null where none
 * applies, and Pieces() cuts up wide scenery. The fixture near the end points the global resource
 * root at a temporary folder, where its tests write their files before loading them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>
#include <nlohmann/json.hpp>
#include <stb_image_write.h>

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite.h"
#include "engine/resource/resources.h"

namespace engine {
namespace {

using nlohmann::json;

// Parts are placed by their centre, so a part's offset is the point its surface must face away
// from.
glm::vec3 PartCentre(const MeshPart& part) { return part.offset; }

TEST(RenderMesh, EveryShapeIsClosedOutwardAndPlaced) {
    for (const char* shape : {"box", "cylinder", "cone", "sphere"}) {
        SCOPED_TRACE(shape);
        std::string error;
        auto mesh = ParseMesh(json::parse(fmt::format(
                                  R"({{"parts": [{{"shape": "{}", "size": [2, 1, 1],
                                      "offset": [0, 0.5, 3], "rotation": [0, 90, 0],
                                      "color": "#ff000080"}}]}})",
                                  shape)),
                              "Thing", error);
        ASSERT_NE(mesh, nullptr) << error;
        // Boxes are exact; round shapes also come simpler when small on
        // screen, down to a few pixels, as closed and placed alike.
        const bool box = std::string(shape) == "box";
        std::vector<std::shared_ptr<const Mesh>> details{mesh};
        for (const float pixelsPerUnit : {0.5f, 4.0f, 20.0f}) {
            auto simpler = mesh->Simpler(pixelsPerUnit);
            ASSERT_EQ(simpler == nullptr, box) << pixelsPerUnit;
            if (!simpler) continue;
            EXPECT_LT(simpler->VertexCount(), mesh->VertexCount());
            // Sizes on screen go up, so each copy needs at least as many vertices as the one
            // before. The first has only the full mesh before it, which it must undercut, so its
            // lower limit is 0.
            EXPECT_GE(simpler->VertexCount(), details.back() == mesh ? 0 : details.back()->VertexCount());
            EXPECT_EQ(mesh->Simpler(pixelsPerUnit), simpler) << "made once";
            details.push_back(std::move(simpler));
        }
        for (const auto& detail : details) {
        const std::vector<MeshVertex> vertices = detail->Triangles();
        ASSERT_FALSE(vertices.empty());
        EXPECT_EQ(vertices.size(), detail->VertexCount());
        EXPECT_EQ(vertices.size() % 3, 0u);
        // Turned a quarter about y: the long side now runs along z. Fewer
        // segments may fall short of the true outline, never beyond it.
        const float shortBy = detail == mesh ? 0.0f : 0.15f;
        // Measures how far a bound lies inside the exact one: `towards` is 1 for a minimum and -1
        // for a maximum. A maximum of 3.9 against 4 gives (3.9 - 4) * -1 = 0.1, allowed for a
        // coarse copy but not for the full mesh.
        const auto inward = [&](float bound, float exact, float towards) {
            const float in = (bound - exact) * towards;
            EXPECT_TRUE(in >= -1e-4f && in <= shortBy + 1e-4f) << bound << " for " << exact;
        };
        inward(detail->BoundsMin().z, 2.0f, 1.0f);
        inward(detail->BoundsMax().z, 4.0f, -1.0f);
        inward(detail->BoundsMin().y, 0.0f, 1.0f);
        inward(detail->BoundsMax().y, 1.0f, -1.0f);
        EXPECT_LE(detail->BoundsMax().x, 0.5f + 1e-4f);
        // The bounds are worked out without the triangles, yet are theirs exactly.
        glm::vec3 low = vertices.front().position, high = low;
        for (const MeshVertex& v : vertices) {
            low = glm::min(low, v.position);
            high = glm::max(high, v.position);
        }
        EXPECT_EQ(detail->BoundsMin(), low);
        EXPECT_EQ(detail->BoundsMax(), high);
        // Coarse copies keep the full mesh's mapping box, so a texture does not shift when one
        // takes its place.
        EXPECT_EQ(detail->MappingMin(), mesh->BoundsMin());
        EXPECT_EQ(detail->MappingMax(), mesh->BoundsMax());
        for (const MeshVertex& v : vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            // The shapes are convex around their centre, so an outward normal does not point back
            // towards it.
            EXPECT_GE(glm::dot(v.normal, v.position - PartCentre(mesh->Parts()[0])), -1e-4f);
            EXPECT_EQ(v.color, glm::vec4(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
        }
        // Triangles wind counter-clockwise seen from outside.
        for (std::size_t i = 0; i < vertices.size(); i += 3) {
            // The cross product of two edges points outward for a counter-clockwise triangle, so
            // it must agree with the summed vertex normals. A triangle without area gives 0 and
            // passes.
            const glm::vec3 face = glm::cross(vertices[i + 1].position - vertices[i].position,
                                              vertices[i + 2].position - vertices[i].position);
            const glm::vec3 sum = vertices[i].normal + vertices[i + 1].normal + vertices[i + 2].normal;
            EXPECT_GE(glm::dot(face, sum), -1e-6f) << "triangle " << i / 3;
        }
        }
    }
}

TEST(RenderMesh, EachRoundPartGetsTheSegmentsItsOutlineNeedsOnScreen) {
    // Spheres have segments x (2 rings - 2) triangles, rings half the segments.
    const auto sphereSegments = [](std::size_t triangles) {
        // Each segment has one triangle at either pole and two in each ring between. The counts
        // rise with the segments, 8 for 4, 24 for 6, up to 528 for 24, so a count leads back to
        // one segment number; 0 means it fits none.
        for (int segments : {4, 6, 8, 10, 12, 14, 16, 20, 24}) {
            if (static_cast<std::size_t>(segments * (2 * std::max(2, segments / 2) - 2)) == triangles) return segments;
        }
        return 0;
    };
    const Mesh ball("Ball", {{.shape = PrimitiveShape::Sphere}});
    std::size_t previous = 0;
    for (const float pixelsPerUnit : {0.2f, 3.0f, 10.0f, 25.0f, 60.0f, 100.0f, 1000.0f}) {
        SCOPED_TRACE(pixelsPerUnit);
        const auto simpler = ball.Simpler(pixelsPerUnit);
        const std::size_t triangles = (simpler ? simpler->VertexCount() : ball.VertexCount()) / 3;
        const int segments = sphereSegments(triangles);
        ASSERT_NE(segments, 0) << triangles;
        // Chords within a pixel and a half of the true outline, and more detail as it grows.
        if (segments < 24) {
            // A chord's middle falls short of a circle of radius r by r * (1 - cos(pi /
            // segments)). At 10 pixels per unit the radius is 5 pixels, and 4 segments miss by
            // about 1.46. The full 24 are exempt, as there is nothing finer: at 1000 pixels per
            // unit they miss by about 4.3.
            EXPECT_LE(0.5f * pixelsPerUnit * (1.0f - std::cos(glm::pi<float>() / segments)), 1.5f);
        }
        EXPECT_GE(triangles, previous);
        previous = triangles;
    }
    EXPECT_EQ(ball.Simpler(1000.0f), nullptr) << "large on screen: the full mesh";
    EXPECT_EQ(sphereSegments(ball.Simpler(0.2f)->VertexCount() / 3), 4);

    // A big and a small sphere, 20 and 1.25 pixels in radius: each by its own size.
    const Mesh pair("Pair", {{.shape = PrimitiveShape::Sphere, .size = glm::vec3(4.0f)},
                             {.shape = PrimitiveShape::Sphere, .size = glm::vec3(0.25f), .offset = {3, 0, 0}}});
    const auto simpler = pair.Simpler(10.0f);
    ASSERT_NE(simpler, nullptr);
    std::size_t big = 0;
    for (const MeshVertex& v : simpler->Triangles()) big += v.position.x < 2.5f ? 1 : 0;
    // With a radius of 20 pixels, 8 segments miss by about 1.52 and 10 by about 0.98, so 10 is the
    // fewest of the listed numbers within 1.5. At 1.25 pixels even 4 miss by only 0.37.
    EXPECT_EQ(sphereSegments(big / 3), 10);
    EXPECT_EQ(sphereSegments((simpler->VertexCount() - big) / 3), 4);
}

TEST(RenderMesh, WideSceneryIsCutIntoPiecesThatTogetherAreTheWhole) {
    // Trees along both sides of a 100 m lane, and the same number in one clump.
    std::vector<MeshPart> lane, clump;
    for (int i = 0; i < 40; ++i) {
        const float side = i % 2 == 0 ? -6.0f : 6.0f;
        // Trees alternate between x = -6 and 6 while z runs from 0 to 97.5, whereas the clump is
        // under 5 wide.
        lane.push_back({.shape = PrimitiveShape::Cone, .size = {1, 2, 1}, .offset = {side, 1, 2.5f * i}});
        clump.push_back({.shape = PrimitiveShape::Cone, .size = {1, 2, 1}, .offset = {0.1f * i, 1, 0}});
    }
    const Mesh wide("Lane", lane);
    EXPECT_TRUE(Mesh("Clump", clump).Pieces().empty());
    ASSERT_GT(wide.Pieces().size(), 4u);
    std::size_t parts = 0, vertices = 0;
    for (const auto& piece : wide.Pieces()) {
        parts += piece->Parts().size();
        vertices += piece->Triangles().size();
        EXPECT_TRUE(piece->Pieces().empty());
        const auto simpler = piece->Simpler(1.0f);
        ASSERT_NE(simpler, nullptr);
        // A piece stays near its trees, and textures map over the whole.
        const glm::vec3 extent = piece->BoundsMax() - piece->BoundsMin();
        // The two rows span 13 across with the cones' width, so the limit of 10 also keeps both
        // sides out of one piece.
        EXPECT_LE(std::max(extent.x, extent.z), 10.0f);
        EXPECT_EQ(piece->MappingMin(), wide.BoundsMin());
        EXPECT_EQ(simpler->MappingMax(), wide.BoundsMax());
    }
    EXPECT_EQ(parts, lane.size());
    // The whole is drawn by its pieces only, so it keeps no triangles of its own.
    std::vector<MeshVertex> whole;
    // Each tree is built alone for comparison. The totals can match only because no cones overlap,
    // as hidden triangles are left out of a mesh.
    for (const MeshPart& part : lane) AppendPartTriangles(part, whole);
    EXPECT_EQ(vertices, whole.size());
    EXPECT_TRUE(wide.Triangles().empty());
    EXPECT_EQ(wide.Simpler(1.0f), nullptr);
}

TEST(RenderMesh, TrianglesInsideAnotherPartAreLeftOut) {
    // Unit boxes have 12 triangles; only triangles wholly and clearly inside
    // another part's faceted solid go, never ones on a shared face.
    const MeshPart big{.shape = PrimitiveShape::Box};
    struct Case {
        const char* name;
        MeshPart other;
        std::size_t triangles;
    };
    // The default box reaches from -0.5 to 0.5. The last one spans x from 0.3 to 0.7: its face at
    // 0.3 lies wholly inside and loses 2 triangles, while its side faces cross the surface and
    // stay, so 24 - 2 = 22.
    const Case cases[] = {
        {"box inside a box", {.size = glm::vec3(0.2f)}, 12},
        {"turned box inside a box", {.size = {0.6f, 0.1f, 0.1f}, .rotation = {0, 0, 45}}, 12},
        {"boxes face to face", {.offset = {1, 0, 0}}, 24},
        {"box poking out: its inner face goes", {.size = glm::vec3(0.4f), .offset = {0.5f, 0, 0}}, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh mesh("Pair", {big, c.other});
        EXPECT_EQ(mesh.Triangles().size() / 3, c.triangles);
    }
    // Near the surface of a sphere a box is hidden by the fine sphere, but
    // pokes through the flat faces of the coarse copy.
    const Mesh ball("Ball", {{.shape = PrimitiveShape::Sphere}, {.size = glm::vec3(0.1f), .offset = {0.42f, 0, 0}}});
    // The full sphere has 24 segments and 12 rings, 24 * (2 * 12 - 2) = 528 triangles, so none of
    // the box's 12 are left.
    const std::size_t sphereTriangles = 24 * 22;
    EXPECT_EQ(ball.Triangles().size() / 3, sphereTriangles);
    const auto coarse = ball.Simpler(0.2f);
    ASSERT_NE(coarse, nullptr);
    // 8 triangles of the 4-segment sphere plus the whole box: what is hidden is worked out anew
    // for the coarse copy.
    EXPECT_EQ(coarse->Triangles().size() / 3, 4 * 2 + 12);
}

TEST(RenderMesh, PartsDefaultAndCombine) {
    std::string error;
    auto mesh = ParseMesh(json::parse(R"({"parts": [{"shape": "box"},
        {"shape": "sphere", "offset": [0, 2, 0], "color": [0, 1, 0]}]})"),
                          "Two", error);
    ASSERT_NE(mesh, nullptr) << error;
    EXPECT_EQ(mesh->Parts()[0].color, glm::vec4(1.0f));
    EXPECT_EQ(mesh->Parts()[1].color, glm::vec4(0, 1, 0, 1));
    // The lowest point comes from the box, the highest from the sphere: 2 + 0.5 with the default
    // size of 1.
    EXPECT_NEAR(mesh->BoundsMin().y, -0.5f, 1e-4f);
    EXPECT_NEAR(mesh->BoundsMax().y, 2.5f, 1e-4f);
}

TEST(RenderMesh, MalformedDescriptionsSayWhy) {
    // Reasons are matched as fragments, which name the field at fault or the bad value, and in two
    // cases the part's index as well.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {R"([])", "\"parts\""},
        {R"({"parts": []})", "\"parts\""},
        {R"({"parts": [{"size": [1, 1, 1]}]})", "parts[0]: a part needs \"shape\""},
        {R"({"parts": [{"shape": "torus"}]})", "unknown shape \"torus\""},
        {R"({"parts": [{"shape": "box"}, {"shape": "box", "size": [1, 0, 1]}]})", "parts[1]: \"size\""},
        {R"({"parts": [{"shape": "box", "offset": [1, 2]}]})", "\"offset\""},
        {R"({"parts": [{"shape": "box", "rotation": "up"}]})", "\"rotation\""},
        {R"({"parts": [{"shape": "box", "color": "#12345"}]})", "\"color\""},
        {R"({"parts": [{"shape": "box", "color": [1, "x", 0]}]})", "\"color\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(ParseMesh(json::parse(c.text), "Bad", error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(RenderMaterial, ParsesColourTextureAndTiling) {
    // ParseMaterial hands back the texture's name through `texture`; the registered loaders turn
    // it into a sprite, as the resource test below checks.
    std::string error, texture;
    auto material = ParseMaterial(json::parse(R"({"color": [0.5, 0.25, 1], "texture": "Pattern",
                                                  "tiling": 2})"),
                                  "Floor", texture, error);
    ASSERT_NE(material, nullptr) << error;
    EXPECT_EQ(material->color, glm::vec4(0.5f, 0.25f, 1.0f, 1.0f));
    EXPECT_EQ(texture, "Pattern");
    EXPECT_EQ(material->textureTiling, 2.0f);

    for (const char* bad : {R"({"texture": 3})", R"({"tiling": -1})", R"({"color": {}})", "7"}) {
        EXPECT_EQ(ParseMaterial(json::parse(bad), "Bad", texture, error), nullptr) << bad;
    }
}

TEST(RenderMaterial, OnlyTheMainTextureCanBeSet) {
    Material material{.name = "Floor"};
    auto sprite = std::make_shared<const Sprite>("P", 1, 1, std::vector<std::uint8_t>(4, 255));
    EXPECT_TRUE(material.SetTexture("_BaseMap", sprite));
    EXPECT_EQ(material.texture, sprite);
    const std::size_t lines = Log::Count();
    // The null must not clear the texture already set: an unknown slot changes nothing and logs
    // one line.
    EXPECT_FALSE(material.SetTexture("_BumpMap", nullptr));
    EXPECT_EQ(material.texture, sprite);
    EXPECT_EQ(Log::Count(), lines + 1);
}

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> png;
    // stb passes the encoded bytes to the callback, perhaps in several calls, so they are
    // appended. `&png` comes back as `context`, as a plain function pointer cannot capture; the
    // last argument is the row length in bytes.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            auto* bytes = static_cast<std::uint8_t*>(data);
            out->insert(out->end(), bytes, bytes + size);
        },
        &png, width, height, 4, rgba.data(), width * 4);
    return png;
}

TEST(RenderSprite, DecodesPngAndRejectsDamage) {
    // Six pixels with differing alpha, 0 included, so a decoder that multiplied colour by alpha or
    // dropped hidden colour would be caught.
    const std::vector<std::uint8_t> rgba{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 9, 9, 9,
                                         1, 2, 3, 4, 5, 6, 7, 8};
    const auto png = EncodePng(3, 2, rgba);
    std::string error;
    auto sprite = DecodeSprite(png, "Tiny", error);
    ASSERT_NE(sprite, nullptr) << error;
    EXPECT_EQ(sprite->Width(), 3);
    EXPECT_EQ(sprite->Height(), 2);
    EXPECT_EQ(sprite->Pixels(), rgba);
    // 100 pixels make one world unit, so 3 by 2 pixels are 0.03 by 0.02.
    EXPECT_EQ(sprite->WorldSize(), glm::vec2(0.03f, 0.02f));
    // Let go once uploaded, decoded again from the file when asked; a sprite
    // made from pixels alone has nothing to decode them from and keeps them.
    sprite->ReleasePixels();
    EXPECT_EQ(sprite->Pixels(), rgba);
    const Sprite bare("Bare", 3, 2, rgba);
    bare.ReleasePixels();
    EXPECT_EQ(bare.Pixels(), rgba);

    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    for (const auto& bad : {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{1, 2, 3}, truncated}) {
        // Emptied each time, so a message left by the previous input cannot satisfy the check
        // below.
        error.clear();
        EXPECT_EQ(DecodeSprite(bad, "Bad", error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

// Gives each test its own folder tree and makes it the resource root. The root is global, so the
// former one is kept and restored afterwards.
class RenderAssetStore : public ::testing::Test {
protected:
    void SetUp() override {
        _root = std::filesystem::temp_directory_path() /
                ("mergelane_render_assets_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an aborted earlier run may have left under the same name.
        std::filesystem::remove_all(_root);
        for (const char* folder : {"meshes", "materials", "sprites"}) {
            std::filesystem::create_directories(_root / folder);
        }
        _previousRoot = Resources::Root();
        Resources::SetRoot(_root);
        RegisterRenderAssetLoaders();
    }
    void TearDown() override {
        Resources::SetRoot(_previousRoot);
        std::filesystem::remove_all(_root);
    }
    void Write(const std::string& relative, const std::string& text) {
        // Binary mode, as PNG bytes go through here too and must not have line ends translated.
        std::ofstream(_root / relative, std::ios::binary) << text;
    }

    std::filesystem::path _root;
    std::filesystem::path _previousRoot;
};

TEST_F(RenderAssetStore, FindsByNameAndResolvesTextures) {
    Write("meshes/Crate.json", R"({"parts": [{"shape": "box"}]})");
    Write("materials/Wood.json", R"({"color": "#884422", "texture": "Grain"})");
    const auto png = EncodePng(1, 1, {10, 20, 30, 255});
    Write("sprites/Grain.png", std::string(png.begin(), png.end()));

    auto mesh = Resources::Load<Mesh>("Crate");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->Name(), "Crate");
    EXPECT_EQ(Resources::Load<Mesh>("Crate"), mesh);  // cached, not reloaded
    auto material = Resources::Load<Material>("Wood");
    ASSERT_NE(material, nullptr);
    ASSERT_NE(material->texture, nullptr);
    EXPECT_EQ(material->texture, Resources::Load<Sprite>("Grain"));
}

TEST_F(RenderAssetStore, MissingAndDamagedAssetsLogOnceAndAnswerNothing) {
    Write("meshes/Broken.json", R"({"parts": [{"shape": "box")");
    Write("meshes/Odd.json", R"({"parts": [{"shape": "blob"}]})");
    Write("sprites/Bad.png", "not a png");
    Write("materials/Patchy.json", R"({"texture": "Gone"})");
    const struct {
        const char* name;
        bool found;
        const char* line;
        std::function<bool()> find;
    } cases[] = {
        {"Nope", false, "Mesh not found", [] { return Resources::Load<Mesh>("Nope") != nullptr; }},
        {"Broken", false, "not valid JSON", [] { return Resources::Load<Mesh>("Broken") != nullptr; }},
        {"Odd", false, "unknown shape", [] { return Resources::Load<Mesh>("Odd") != nullptr; }},
        {"Bad", false, "Bad.png is damaged", [] { return Resources::Load<Sprite>("Bad") != nullptr; }},
        // A material whose texture is gone still draws, untextured.
        {"Patchy", true, "sprite Gone is missing",
         [] { return Resources::Load<Material>("Patchy") != nullptr; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = Log::Count();
        EXPECT_EQ(c.find(), c.found);
        EXPECT_TRUE(Log::Contains(c.line));
        const std::size_t after = Log::Count();
        EXPECT_GT(after, before);
        // The first lookup has to log and the second must not, so a problem is reported once
        // however often the asset is asked for.
        c.find();
        EXPECT_EQ(Log::Count(), after) << "a second lookup logs again";
    }
}

}  // namespace
}  // namespace engine
