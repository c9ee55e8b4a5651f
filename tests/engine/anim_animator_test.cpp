#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// A unit-like owner: "Run" (the default), a looping "Attack" that strikes at
// 0.25 s and checks at 0.75 s of each 1 s pass, and a one-shot "OneKill".
class AnimatorTest : public testing::Test {
protected:
    AnimatorTest() : animator(world.CreateObject("Unit").AddComponent<Animator>()) {
        animator.AddState({.name = "Run", .duration = 0.5f, .loop = true});
        animator.AddState({.name = "Attack",
                           .duration = 1.0f,
                           .loop = true,
                           .events = {{0.75f, "CheckEnemy"}, {0.25f, "Attack"}}});
        animator.AddState({.name = "OneKill",
                           .duration = 0.5f,
                           .events = {{0.0f, "Begin"}, {0.5f, "End"}}});
        for (const char* event : {"Attack", "CheckEnemy", "Begin", "End"}) {
            animator.SetEventHandler(event, [this, event] { fired.push_back(event); });
        }
    }

    void Run(int frames, float seconds) {
        for (int i = 0; i < frames; ++i) world.Step(seconds);
    }

    World world;
    Animator& animator;
    std::vector<std::string> fired;
};

TEST_F(AnimatorTest, LoopingEventsFireOncePerPassWhateverTheFrameLength) {
    struct Steps {
        int frames;
        float seconds;
    };
    // 2.6 s in all: passes at 0, 1 and 2 s strike three times and check twice.
    for (const Steps steps : {Steps{26, 0.1f}, Steps{2, 1.3f}, Steps{1, 2.6f}, Steps{4, 0.65f}}) {
        SCOPED_TRACE(testing::Message() << steps.frames << " x " << steps.seconds << " s");
        animator.Play("Attack");
        fired.clear();
        Run(steps.frames, steps.seconds);
        EXPECT_EQ(fired, (std::vector<std::string>{"Attack", "CheckEnemy", "Attack", "CheckEnemy",
                                                   "Attack"}));
        EXPECT_EQ(animator.CurrentStateName(), "Attack");
        EXPECT_NEAR(animator.NormalizedTime(), 0.6f, 1e-4f);
    }
}

TEST_F(AnimatorTest, OneShotStateFiresItsEventsOnceAndHoldsItsEnd) {
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    animator.Play("OneKill");
    world.Step(0.0f);  // no time passes: nothing fires yet
    EXPECT_TRUE(fired.empty());
    Run(1, 0.2f);
    EXPECT_EQ(fired, (std::vector<std::string>{"Begin"}));
    Run(3, 0.2f);
    EXPECT_EQ(fired, (std::vector<std::string>{"Begin", "End"}));
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1.0f);

    // Play restarts even the state already playing; Reset goes back to the default.
    animator.Play("OneKill");
    Run(1, 1.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"Begin", "End", "Begin", "End"}));
    animator.Reset();
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, AHandlerThatChangesStateEndsTheAdvance) {
    // As a unit whose strike finds its target gone: back to running at once.
    animator.SetEventHandler("Attack", [this] {
        fired.push_back("Attack");
        animator.Play("Run");
    });
    animator.Play("Attack");
    Run(1, 3.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"Attack"}));
    EXPECT_EQ(animator.CurrentStateName(), "Run");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, StandsStillWhileOffAndComesBackInItsDefaultState) {
    animator.Play("Attack");
    animator.SetEnabled(false);
    Run(1, 1.0f);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(animator.CurrentStateName(), "Run");

    animator.SetEnabled(true);
    animator.Play("Attack");
    animator.GetGameObject().SetActive(false);
    Run(1, 1.0f);
    animator.GetGameObject().SetActive(true);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(animator.CurrentStateName(), "Run");
}

// Only states with events are advanced each frame; the others' time comes
// from the animation clock and must read the same.
TEST_F(AnimatorTest, AStateWithoutEventsKeepsItsTimeWhileNotAdvanced) {
    animator.AddState({.name = "Fall", .duration = 0.5f});
    Run(7, 0.1f);
    EXPECT_NEAR(animator.NormalizedTime(), 0.4f, 1e-4f);  // "Run" loops every 0.5 s
    animator.Play("Fall");
    Run(7, 0.1f);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 1.0f);  // a one-shot holds its end

    animator.SetEnabled(false);
    Run(10, 0.1f);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(), 0.0f);
    animator.SetEnabled(true);
    Run(2, 0.1f);
    EXPECT_NEAR(animator.NormalizedTime(), 0.4f, 1e-4f);  // from where it was enabled again
}

// Events of one frame fire in the order the animators were enabled, also
// after one of them spent a while in a state that is not advanced.
TEST_F(AnimatorTest, EventsOfOneFrameKeepTheAnimatorsOrder) {
    Animator& second = world.CreateObject("Second").AddComponent<Animator>();
    second.AddState({.name = "Run", .duration = 0.5f, .loop = true});
    second.AddState({.name = "Attack", .duration = 1.0f, .loop = true, .events = {{0.25f, "Attack"}}});
    second.SetEventHandler("Attack", [this] { fired.push_back("second"); });
    animator.SetEventHandler("Attack", [this] { fired.push_back("first"); });

    animator.Play("Attack");
    second.Play("Attack");
    Run(3, 0.1f);
    animator.Play("Run");
    Run(3, 0.1f);
    fired.clear();
    animator.Play("Attack");
    second.Play("Attack");
    Run(3, 0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "second"}));
}

TEST_F(AnimatorTest, BadRequestsAreLoggedAndChangeNothing) {
    Log::ClearCapture();
    animator.Play("Attack");
    animator.Play("Dance");
    EXPECT_TRUE(Log::Contains("Animator of 'Unit' has no state 'Dance'"));
    EXPECT_EQ(animator.CurrentStateName(), "Attack");

    animator.AddState({.name = "Taunt", .duration = 0.5f, .loop = true, .events = {{0.1f, "Shout"}}});
    animator.Play("Taunt");
    Run(3, 0.5f);  // three passes, one line
    EXPECT_EQ(Log::Since(0).size(), 2u);
    EXPECT_TRUE(Log::Contains("no handler for event 'Shout'"));

    animator.AddState({.name = "Blink", .duration = 0.0f, .loop = true, .events = {{2.0f, "Begin"}}});
    EXPECT_TRUE(Log::Contains("'Blink' is too short to loop"));
    EXPECT_TRUE(Log::Contains("event 'Begin' of state 'Blink' lies outside the state"));
    animator.Play("Blink");
    Run(2, 0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"Begin"}));
}

TEST(Animator, AHandlerThatThrowsIsLoggedAndTheFrameGoesOn) {
    World world;
    auto& animator = world.CreateObject("Enemy").AddComponent<Animator>();
    animator.AddState({.name = "Idle", .duration = 1.0f, .events = {{0.1f, "Boom"}, {0.2f, "After"}}});
    int after = 0;
    animator.SetEventHandler("Boom", [] { throw std::runtime_error("broken"); });
    animator.SetEventHandler("After", [&] { ++after; });
    Log::ClearCapture();
    world.Step(0.5f);
    EXPECT_TRUE(Log::Contains("Event 'Boom' of 'Enemy' failed: broken"));
    EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace engine
