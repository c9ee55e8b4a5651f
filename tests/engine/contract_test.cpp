/*
 * Checks which mistakes a world survives and which end the process. Exceptions from component code
 * are logged and the frame goes on, while a broken engine rule aborts with a fixed message,
 * wherever in the frame it happens. Act and ReenteringSystem carry a test's code into Update, a
 * routine or the end-of-frame stage. The death tests run each breach in a child process, so the
 * abort does not stop the test program.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs what a test gives it from inside the frame, in Update or in a routine.
class Act : public Component {
public:
    // Receives the component itself, so a lambda without captures can still reach its object and
    // world.
    std::function<void(Act&)> onUpdate;

    // The action is taken by value because the coroutine must own it across the suspension; a
    // reference to the caller's temporary would dangle by the time it runs.
    Routine AfterOneFrame(std::function<void()> action) {
        co_await NextFrame{};
        action();
    }

protected:
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
};

// Steps the world again when the end-of-frame stage comes round.
class ReenteringSystem : public WorldSystem {
public:
    explicit ReenteringSystem(World& world) : _world(world) {}
    void Tick(FrameStage stage) override {
        // The outer Step is still running at this stage, so this counts as re-entry although the
        // components have had their turn.
        if (stage == FrameStage::EndOfFrame) _world.Step(kFrame);
    }

private:
    World& _world;
};

// Worlds ending out of creation order: Current() is always the newest one
// still alive, never one that is gone (AddressSanitizer reads the old fault
// as a use after free).
TEST(Contract, WorldsMayEndInAnyOrder) {
    // Five of the six possible orders. The one left out, {2, 1, 0}, is plain reverse creation
    // order.
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {1, 0, 2}, {0, 2, 1}, {1, 2, 0}, {2, 0, 1}};
    for (const auto& order : orders) {
        std::vector<std::unique_ptr<World>> worlds;
        for (int i = 0; i < 3; ++i) worlds.push_back(std::make_unique<World>("W" + std::to_string(i)));
        for (int gone : order) {
            // The slot stays in place as null, so the remaining indices still name the same
            // worlds.
            worlds[gone].reset();
            World* newest = nullptr;
            for (const auto& world : worlds) {
                // Slots are in creation order, so the last one still filled is the newest. For {1,
                // 0, 2} that is W2 after the first two endings, then none.
                if (world) newest = world.get();
            }
            EXPECT_EQ(World::CurrentOrNull(), newest) << "after world " << gone;
            if (newest != nullptr) World::Current().CreateObject("still usable");
        }
    }
    // A world made after the others ended finds no stale one beneath it.
    { World alone("alone"); }
    EXPECT_EQ(World::CurrentOrNull(), nullptr);
}

// Game code that throws is logged and the frame goes on; a broken engine
// contract (the death tests below) ends the process instead.
TEST(Contract, AThrowingComponentIsLoggedAndTheFrameGoesOn) {
    World world;
    int later = 0;
    // Made before "Later", so the exception arises ahead of the counter's update.
    world.CreateObject("Thrower").AddComponent<Act>().onUpdate = [](Act&) { throw std::runtime_error("bad move"); };
    world.CreateObject("Later").AddComponent<Act>().onUpdate = [&](Act&) { ++later; };
    world.Step(kFrame);
    world.Step(kFrame);
    // One count per step: the exception skipped the other component in neither frame.
    EXPECT_EQ(later, 2);
    EXPECT_TRUE(Log::Contains("Update of 'Thrower' failed: bad move"));
}

TEST(ContractDeathTest, ABrokenRuleAbortsWithItsMessageWhereverItBreaks) {
    // In this style the child runs the test binary afresh instead of continuing from a bare fork,
    // which matters once threads are involved.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        std::function<void()> breakRule;
        // Matched as a regular expression against the child's stderr. The two dots after
        // "World::Current" below stand for its parentheses, which would otherwise form a group.
        const char* message;
    } cases[] = {
        {"flush from Update",
         [] {
             World world;
             world.CreateObject("A").AddComponent<Act>().onUpdate = [](Act& self) {
                 // Destroying from inside a frame is allowed; the flush on the next line is what
                 // breaks the rule.
                 self.GetWorld().Destroy(self.GetGameObject());
                 self.GetWorld().FlushDestroyed();
             };
             world.Step(kFrame);
         },
         "contract broken: destruction is flushed between frames, never inside a frame step"},
        {"step from Update",
         [] {
             World world;
             world.CreateObject("A").AddComponent<Act>().onUpdate = [](Act& self) { self.GetWorld().Step(kFrame); };
             world.Step(kFrame);
         },
         "contract broken: World::Step is not re-entered from inside a frame"},
        {"step from the end of the frame",
         [] {
             World world;
             world.System<ReenteringSystem>();
             world.Step(kFrame);
         },
         "contract broken: World::Step is not re-entered from inside a frame"},
        {"world ended by its own frame",
         [] {
             auto world = std::make_unique<World>();
             // Captured by reference, so the component ends the very world that is calling it.
             world->CreateObject("A").AddComponent<Act>().onUpdate = [&](Act&) { world.reset(); };
             world->Step(kFrame);
         },
         "contract broken: a world is not destroyed while its own frame runs"},
        {"null Ref",
         [] {
             const Ref<GameObject> nothing;
             static_cast<void>(nothing->Name());
         },
         "contract broken: a Ref is dereferenced only while its object lives"},
        {"Ref to a destroyed object, read in a routine",
         [] {
             World world;
             GameObject& doomed = world.CreateObject("Doomed");
             const Ref<GameObject> ref(doomed);
             world.Destroy(doomed);
             // This step completes the destruction, so the Ref now outlives its object.
             world.Step(kFrame);
             Act& act = world.CreateObject("A").AddComponent<Act>();
             // The routine stops at its first await and reads the Ref only when the step below
             // resumes it. The Ref is copied into the lambda.
             act.StartRoutine(act.AfterOneFrame([ref] { static_cast<void>((*ref).Name()); }));
             world.Step(kFrame);
         },
         "contract broken: a Ref is dereferenced only while its object lives"},
        {"no world",
         [] { World::Current(); },
         "contract broken: World::Current.. is asked for only while a world exists"},
        {"with the log muted",
         [] {
             // Turning off the echo must not silence the contract message, since stderr is where
             // the death test looks for it.
             Log::SetStderrEcho(false);
             static_cast<void>(Ref<GameObject>()->Name());
         },
         "contract broken: a Ref is dereferenced only while its object lives"},
    };
    for (const auto& c : cases) {
        EXPECT_DEATH(c.breakRule(), c.message) << c.name;
    }
#if ENGINE_DEBUG_CONTRACTS
    // Checked only in builds with debug contracts. The join keeps the world and the Ref alive
    // while the other thread reads it.
    EXPECT_DEATH(
        {
            World world;
            const Ref<GameObject> ref(world.CreateObject("A"));
            std::thread([&] { static_cast<void>(ref.Get()); }).join();
        },
        "contract broken: scene objects and Refs are used on the main thread only");
#endif
}

}  // namespace
}  // namespace engine
