/*
 * Times two parts of render preparation: gathering a scene's renderers into a list, and building
 * one mesh from primitive shapes. The first keeps scene, camera and list across iterations, so
 * only collection is measured; the second constructs and destroys a mesh on every pass.
 */
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_renderer.h"
#include "engine/render/render_list.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/world.h"

namespace {

// A lane-sized scene: meshes in parent-child pairs, with a label and a bar
// sprite on every fifth pair, as units and enemies carry.
void BM_CollectRenderList(benchmark::State& state) {
    engine::World world;
    // One mesh and one material are shared by all bodies and hats, so the scene grows in renderers
    // and not in assets.
    auto mesh = std::make_shared<const engine::Mesh>("Unit", std::vector<engine::MeshPart>{{}, {}});
    auto material = std::make_shared<const engine::Material>(engine::Material{.name = "Paint"});
    const auto pairs = static_cast<int>(state.range(0));
    for (int i = 0; i < pairs; ++i) {
        engine::GameObject& body = world.CreateObject("Unit");
        body.GetTransform().SetPosition({static_cast<float>(i % 5), 0.0f, static_cast<float>(i / 5)});
        auto& renderer = body.AddComponent<engine::MeshRenderer>();
        renderer.SetMesh(mesh);
        renderer.SetSharedMaterial(material);
        engine::GameObject& hat = world.CreateObject("Hat", &body.GetTransform());
        auto& hatRenderer = hat.AddComponent<engine::MeshRenderer>();
        hatRenderer.SetMesh(mesh);
        hatRenderer.SetSharedMaterial(material);
        // With 100 pairs this adds 20 labels and 20 bars to 200 mesh renderers, 240 in all; with
        // 500 pairs the total is 1200.
        if (i % 5 == 0) {
            world.CreateObject("Label", &body.GetTransform()).AddComponent<engine::TextMesh>("12");
            world.CreateObject("Bar", &body.GetTransform()).AddComponent<engine::SpriteRenderer>().color.a = 0.8f;
        }
    }
    // The camera sits behind and above the first row and looks along +z, the direction in which
    // the rows extend. The aspect 0.5625 is 9:16, a portrait screen.
    const glm::mat4 view = glm::lookAt(glm::vec3(0, 8, -8), glm::vec3(0, 0, 10), glm::vec3(0, 1, 0));
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 0.5625f, 0.3f, 1000.0f);
    // Into one list, as the window does every frame.
    engine::RenderList list;
    for (auto _ : state) {
        engine::CollectRenderList(world, view, projection, engine::kAllLayers, 960.0f, list);
        benchmark::DoNotOptimize(list.opaque.data());
    }
    // Counts pairs, not renderers, so the reported rate is pairs per second and can be compared
    // between the two sizes.
    state.SetItemsProcessed(state.iterations() * pairs);
}
BENCHMARK(BM_CollectRenderList)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_BuildPrimitiveMesh(benchmark::State& state) {
    // Built once outside the loop, so filling in the part descriptions is not timed. A part
    // without an offset keeps the default one.
    const std::vector<engine::MeshPart> parts{
        {.shape = engine::PrimitiveShape::Cylinder},
        {.shape = engine::PrimitiveShape::Sphere, .offset = {0, 1, 0}},
        {.shape = engine::PrimitiveShape::Cone, .offset = {0, 1.5f, 0}},
        {.shape = engine::PrimitiveShape::Box, .offset = {0.5f, 0.5f, 0}},
    };
    for (auto _ : state) {
        engine::Mesh mesh("Soldier", parts);
        benchmark::DoNotOptimize(mesh.Triangles().data());
    }
}
BENCHMARK(BM_BuildPrimitiveMesh)->Unit(benchmark::kMicrosecond);

}  // namespace
