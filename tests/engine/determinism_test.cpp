#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

#include "engine/core/fnv_hash.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/world.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

using Hash = FnvHash;

// Counts the movers that pass through it.
class Gate : public Component {
public:
    explicit Gate(Hash& hash) : _hash(hash) {}
    void OnTriggerEnter(Collider& other) override {
        _hash.Add(GetGameObject().Name() + "<" + other.GetGameObject().Name());
        _hash.Add(other.GetTransform().Position().z);
    }

private:
    Hash& _hash;
};

// Spawns movers at random lanes on a timer; each runs forward with a tween
// and hops sideways with another.
class Spawner : public Component {
public:
    Routine Spawn() {
        const WaitForSeconds wait(0.25f);
        for (int i = 0; i < 12; ++i) {
            GameObject& mover = GetWorld().CreateObject("Mover" + std::to_string(i));
            mover.GetTransform().SetPosition({static_cast<float>(Random::Range(-2, 3)), 0, 0});
            mover.AddComponent<BoxCollider>().SetSize(glm::vec3(0.5f));
            mover.AddComponent<Rigidbody>();
            Tweens::MoveZ(mover.GetTransform(), 20.0f, Random::Range(1.0f, 3.0f))
                .SetEase(Ease::InOutSine);
            Tweens::MoveX(mover.GetTransform(), Random::Range(-2.0f, 2.0f), 0.5f)
                .SetLoops(4, LoopType::Yoyo);
            co_await wait;
        }
    }
};

std::uint64_t RunScriptedScene(std::uint64_t seed) {
    Random::Seed(seed);
    Hash hash;
    World world;
    for (int row = 0; row < 4; ++row) {
        GameObject& gate = world.CreateObject("Gate" + std::to_string(row));
        gate.GetTransform().SetPosition({0, 0, 4.0f + 4.0f * static_cast<float>(row)});
        auto& box = gate.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.SetSize({3.0f, 1.0f, 0.2f});
        gate.AddComponent<Gate>(hash);
    }
    auto& spawner = world.CreateObject("Spawner").AddComponent<Spawner>();
    spawner.StartRoutine(spawner.Spawn());
    for (int frame = 0; frame < 360; ++frame) world.Step(1.0f / 60.0f);
    world.ForEachObject(
        [&](GameObject& object) {
            const glm::vec3 p = object.GetTransform().Position();
            hash.Add(object.Name());
            hash.Add(p.x);
            hash.Add(p.z);
        },
        true);
    return hash.value;
}

// Recorded once: a change of behaviour between builds (frame order, routines,
// tweens and eases, trigger contacts, the random source) shows here, not only a
// difference between two runs in one process. Update it only for a change meant.
TEST(Determinism, TheScriptedSceneEndsAsRecorded) {
    EXPECT_EQ(RunScriptedScene(7), 0x4c64748fd9e03ec4ULL);
}

TEST(Determinism, TheSameSeedGivesTheSameOutcome) {
    const std::uint64_t first = RunScriptedScene(7);
    EXPECT_EQ(first, RunScriptedScene(7));
    EXPECT_NE(first, RunScriptedScene(8));  // the seed does reach the scene
}

// Each game on a thread of its own, with its own runtime, while the other
// runs: neither the random source nor the scene of one reaches the other.
TEST(Determinism, TwoScenesOnTwoThreadsEndAsEachAlone) {
    const std::uint64_t aloneA = RunScriptedScene(7);
    const std::uint64_t aloneB = RunScriptedScene(8);
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::thread first([&] {
        OwnRuntime runtime;
        a = RunScriptedScene(7);
    });
    std::thread second([&] {
        OwnRuntime runtime;
        b = RunScriptedScene(8);
    });
    first.join();
    second.join();
    EXPECT_EQ(a, aloneA);
    EXPECT_EQ(b, aloneB);
}

}  // namespace
}  // namespace engine
