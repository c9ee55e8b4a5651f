/*
 * Runs coroutine routines on a component and steps the world by hand to check in which frame each
 * one resumes. Counter holds the routines and records frame numbers or markers as they run; the
 * fixture owns the world and advances it in steps of 1/60 second. The frame count is 0 until the
 * first step, so an entry of 0 means the code ran inside StartRoutine itself. The tests cover
 * waiting, stopping, nesting, the order within a frame and errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Counter : public Component {
protected:
    void Update() override { order.push_back("update@" + std::to_string(GetWorld().Time().frameCount)); }

public:
    std::vector<std::int64_t> ticks;
    int finished = 0;
    RoutineHandle child;

    // Records the frame before each wait, so a count of 3 gives three entries but finishes only on
    // the third resume, in frame 3.
    Routine EveryFrame(int count) {
        for (int i = 0; i < count; ++i) {
            ticks.push_back(GetWorld().Time().frameCount);
            co_await NextFrame{};
        }
        ++finished;
    }

    // A coroutine stores a reference parameter as a reference and does not copy it. The caller's
    // wait object must therefore stay alive until the routine has reached its co_await.
    Routine Wait(const WaitForSeconds& wait) {
        co_await wait;
        ticks.push_back(GetWorld().Time().frameCount);
        ++finished;
    }

    Routine WaitReal(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        ticks.push_back(GetWorld().Time().frameCount);
    }

    // The child runs up to its first wait inside StartRoutine, before the parent begins to await
    // it. The parent's entry is negative to tell it from the child's in the same list.
    Routine Parent() {
        child = StartRoutine(EveryFrame(3));
        co_await child;
        ticks.push_back(-GetWorld().Time().frameCount);
    }

    // Marks when the physics step resumed it, against this component's Update.
    std::vector<std::string> order;
    Routine AfterPhysicsStep() {
        co_await WaitForFixedUpdate{};
        order.push_back("fixed@" + std::to_string(GetWorld().Time().frameCount));
    }

    Routine Throws() {
        // Waiting first makes the throw happen inside a world step and not in the caller's
        // StartRoutine.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

struct RoutineTest : ::testing::Test {
    World world;
    // Initialised from world, so it must stay declared after it. The world owns the component, and
    // this reference is no longer valid once a test destroys the object.
    Counter& counter = world.CreateObject("Counter").AddComponent<Counter>();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
    counter.StartRoutine(counter.EveryFrame(3));
    EXPECT_EQ(counter.ticks, (std::vector<std::int64_t>{0}));
    Frames(3);
    EXPECT_EQ(counter.ticks, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_EQ(counter.finished, 1);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

// At 1/60 second a step, 0.3 seconds take 18 frames: nothing after 17, done on the next.
TEST_F(RoutineTest, GameSecondsFollowTheTimeScaleRealSecondsDoNot) {
    const WaitForSeconds wait(0.3f);
    counter.StartRoutine(counter.Wait(wait));
    Frames(17);
    EXPECT_TRUE(counter.ticks.empty());
    Frames(1);
    EXPECT_EQ(counter.ticks, (std::vector<std::int64_t>{18}));

    counter.ticks.clear();
    // At scale 0 game time stands still, so the game wait never ends. The real wait of 0.5 seconds
    // still ends after 30 frames, in frame 48.
    world.Time().timeScale = 0.0f;
    counter.StartRoutine(counter.Wait(wait));
    counter.StartRoutine(counter.WaitReal(0.5f));
    Frames(60);
    EXPECT_EQ(counter.ticks, (std::vector<std::int64_t>{18 + 30}));  // only the real-time wait
}

// Both routines await the same object and finish after 0.1 seconds, or 6 frames, so progress must
// be kept per routine and not in the wait object.
TEST_F(RoutineTest, OneWaitObjectServesManyRoutines) {
    const WaitForSeconds wait(0.1f);
    counter.StartRoutine(counter.Wait(wait));
    counter.StartRoutine(counter.Wait(wait));
    Frames(6);
    EXPECT_EQ(counter.finished, 2);
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedOrDestroyed) {
    RoutineHandle handle = counter.StartRoutine(counter.EveryFrame(100));
    Frames(2);
    counter.GetGameObject().SetActive(false);
    EXPECT_FALSE(world.Routines().IsRunning(handle));
    counter.GetGameObject().SetActive(true);
    Frames(3);
    // The entries are from frames 0, 1 and 2. Activating the object again must not revive a
    // routine that deactivation ended.
    EXPECT_EQ(counter.ticks.size(), 3u);

    handle = counter.StartRoutine(counter.EveryFrame(100));
    world.Destroy(counter.GetGameObject());
    Frames(1);
    EXPECT_FALSE(world.Routines().IsRunning(handle));
}

TEST_F(RoutineTest, InactiveObjectStartsNothing) {
    counter.GetGameObject().SetActive(false);
    // The returned handle is empty and nothing was recorded, so the body did not run even as far
    // as its first wait.
    EXPECT_FALSE(counter.StartRoutine(counter.EveryFrame(1)));
    EXPECT_TRUE(counter.ticks.empty());
}

TEST_F(RoutineTest, ARoutineCanStartAndAwaitAnother) {
    counter.StartRoutine(counter.Parent());
    Frames(4);
    // The child ends in frame 3 and its parent goes on one frame later, in frame 4.
    EXPECT_EQ(counter.ticks, (std::vector<std::int64_t>{0, 1, 2, -4}));
}

TEST_F(RoutineTest, StoppedRoutineNeverResumes) {
    RoutineHandle handle = counter.StartRoutine(counter.EveryFrame(10));
    Frames(1);
    counter.StopRoutine(handle);
    // StopRoutine also clears the caller's handle, so it cannot be mistaken for a running routine.
    EXPECT_FALSE(handle);
    Frames(3);
    EXPECT_EQ(counter.ticks.size(), 2u);
}

TEST_F(RoutineTest, APhysicsStepWaitResumesBeforeTheFrameSteps) {
    counter.StartRoutine(counter.AfterPhysicsStep());
    Frames(1);
    // Both entries belong to frame 1: the physics step resumes its waiting routines before the
    // components update.
    EXPECT_EQ(counter.order, (std::vector<std::string>{"fixed@1", "update@1"}));
}

// The exception must not escape from the world's step. It ends that one routine and reaches the
// log with its message.
TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndEnds) {
    const std::size_t before = Log::Count();
    counter.StartRoutine(counter.Throws());
    Frames(2);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
    auto lines = Log::Since(before);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().severity, Severity::Exception);
    EXPECT_NE(lines.back().text.find("boom"), std::string::npos);
}

}  // namespace
}  // namespace engine
