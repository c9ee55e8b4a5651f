/*
 * Times three physics operations, a box overlap, a ray cast and a contact step, against the same
 * lane of static colliders. Each benchmark builds its own World before the timed loop, so set-up
 * is not measured, and calls the physics system directly instead of stepping the whole World.
 */
#include <benchmark/benchmark.h>

#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace {

constexpr int kLaneObjects = 300;
constexpr int kEnemyLayer = 8;

// A lane: 300 colliders in five columns, one row per lane unit, every third
// one a trigger pickup, each under a row parent as the stage builder places them.
void BuildLane(engine::World& world) {
    engine::GameObject& root = world.CreateObject("Lane");
    for (int i = 0; i < kLaneObjects; ++i) {
        engine::GameObject& object = world.CreateObject("LaneObject", &root.GetTransform());
        // Columns run from x = -2 to 2 and rows from z = 0 to 59: object 9 lands at x = 2, z = 1,
        // and is a trigger because 9 divides by 3.
        object.GetTransform().SetPosition({static_cast<float>(i % 5 - 2), 0.0f, static_cast<float>(i / 5)});
        object.SetLayer(kEnemyLayer);
        object.AddComponent<engine::BoxCollider>().isTrigger = i % 3 == 0;
    }
}

void BM_OverlapBoxAmong300Colliders(benchmark::State& state) {
    engine::World world;
    BuildLane(world);
    auto& physics = world.System<engine::PhysicsSystem>();
    float z = 0.0f;
    for (auto _ : state) {
        auto found = physics.OverlapBox({0.0f, 0.0f, z}, {0.1f, 1.0f, 1.0f}, 1u << kEnemyLayer);
        benchmark::DoNotOptimize(found.data());
        // Moves the box half a row per query, so the cost is averaged over the lane and not taken
        // at one spot.
        z = z >= 60.0f ? 0.0f : z + 0.5f;
    }
}
BENCHMARK(BM_OverlapBoxAmong300Colliders)->Unit(benchmark::kMicrosecond);

void BM_RaycastAmong300Colliders(benchmark::State& state) {
    engine::World world;
    BuildLane(world);
    auto& physics = world.System<engine::PhysicsSystem>();
    for (auto _ : state) {
        // The ray leans forward by 0.1 per unit of drop: from height 10 at z = 30 it crosses
        // height 0 at z = 31, after about 10.05 units, within its reach of 20.
        auto hit = physics.Raycast({0.0f, 10.0f, 30.0f}, {0.0f, -1.0f, 0.1f}, 20.0f);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_RaycastAmong300Colliders)->Unit(benchmark::kMicrosecond);

// One contact step with a 25-unit army moving through the lane.
void BM_ContactStep25Movers300Colliders(benchmark::State& state) {
    engine::World world;
    BuildLane(world);
    std::vector<engine::Transform*> army;
    for (int i = 0; i < 25; ++i) {
        engine::GameObject& unit = world.CreateObject("Unit");
        unit.AddComponent<engine::BoxCollider>();
        unit.AddComponent<engine::Rigidbody>();
        army.push_back(&unit.GetTransform());
    }
    auto& physics = world.System<engine::PhysicsSystem>();
    float z = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < 25; ++i) {
            // Five ranks of five, each rank one unit behind the last. These 25 position writes are
            // part of the measured time.
            army[i]->SetPosition({static_cast<float>(i % 5 - 2), 0.0f, z - static_cast<float>(i / 5)});
        }
        physics.StepContacts();
        z = z >= 60.0f ? 0.0f : z + 0.1f;
    }
}
BENCHMARK(BM_ContactStep25Movers300Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace
