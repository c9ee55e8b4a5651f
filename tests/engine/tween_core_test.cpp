/*
 * Tests the easing functions and single tweens advanced by World::Step. The fixture's ValueTo
 * starts a tween on its own float and counts setter calls and completions, so a test can tell a
 * value that was written from one that merely stayed the same. Creating a tween names no World: in
 * the tests that make a second one, the tween runs in that newer World. Expected numbers mostly
 * follow from linear interpolation between the start, read at the first advance, and the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

// A binary fraction keeps accumulated time exact.
constexpr float kStep = 0.125f;

struct TweenTest : ::testing::Test {
    World world;
    float value = 0.0f;
    int setterCalls = 0;
    int completions = 0;

    // With the linear ease the value is start + (end - start) * elapsed / duration, which lets
    // tests predict it by hand. The callbacks capture the fixture, and a test may chain further
    // settings on the returned tween to replace the ease or add a delay or loops.
    Tween ValueTo(float end, float duration, Ref<Object> target = nullptr) {
        return Tweens::To<float>(
                   target, [this] { return value; },
                   [this](const float& v) {
                       value = v;
                       ++setterCalls;
                   },
                   end, duration)
            .SetEase(Ease::Linear)
            .OnComplete([this] { ++completions; });
    }

    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kStep) world.Step(kStep);
    }
};

TEST(Ease, EveryEaseHitsItsEndsAndShapesTheMiddle) {
    struct Case {
        Ease ease;
        float middle;
    };
    // The middles can be checked by hand: InQuad gives 0.5 * 0.5 = 0.25, OutQuad mirrors it as 1 -
    // 0.25, and InSine gives 1 - cos(45 degrees). Only the middle has a tolerance; the ends must
    // be exact so that finished tweens land on their end value.
    const Case cases[] = {
        {Ease::Linear, 0.5f},      {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
        {Ease::InOutSine, 0.5f},   {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
        {Ease::InBack, -0.0876975f}, {Ease::OutBack, 1.0876975f}, {Ease::OutBounce, 0.765625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.middle, 1e-5f);
    }
}

TEST(Ease, BackEasesOvershootAndBounceStaysWithin) {
    float highestOutBack = 0.0f;
    float lowestInBack = 0.0f;
    for (int i = 0; i <= 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        highestOutBack = std::max(highestOutBack, EaseValue(Ease::OutBack, t));
        lowestInBack = std::min(lowestInBack, EaseValue(Ease::InBack, t));
        EXPECT_LE(EaseValue(Ease::OutBounce, t), 1.0f);
    }
    // OutBack is only about 1.0877 at the midpoint, so passing 1.09 requires the sweep to catch
    // the real peak elsewhere on the curve.
    EXPECT_GT(highestOutBack, 1.09f);
    EXPECT_LT(lowestInBack, -0.09f);
}

TEST_F(TweenTest, ReadsTheStartValueWhenItFirstAdvancesNotWhenMade) {
    Tween tween = ValueTo(10.0f, 1.0f);
    value = 6.0f;  // changed after creation, before the first frame
    world.Step(0.25f);
    // A quarter of the way from 6 to 10 is 7. Had the start been read at creation, when the value
    // was 0, this would be 2.5.
    EXPECT_FLOAT_EQ(value, 7.0f);
    world.Step(0.75f);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, DelayHoldsTheTweenAndItsStartValue) {
    ValueTo(10.0f, 1.0f).SetDelay(0.5f);
    world.Step(0.25f);
    EXPECT_EQ(setterCalls, 0);
    value = 2.0f;  // still in the delay: this is the start value
    // The frame begins 0.25 s into the delay and ends 0.25 s beyond it. The leftover time counts
    // at once: 2 + (10 - 2) * 0.25 = 4.
    world.Step(0.5f);  // 0.25 s past the delay
    EXPECT_FLOAT_EQ(value, 4.0f);
}

TEST_F(TweenTest, RelativeEndIsAddedToTheStart) {
    value = 3.0f;
    ValueTo(10.0f, 1.0f).SetRelative();
    world.Step(1.0f);
    EXPECT_FLOAT_EQ(value, 13.0f);
}

TEST_F(TweenTest, LoopsEndWhereTheirTypeSays) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        float halfwayInLastLoop;
        float end;
    };
    // Incremental starts each loop where the last one ended, so its third loop runs from 20 to 30
    // and passes 25 halfway. Restart runs from 0 to 10 every time.
    const Case cases[] = {
        {"yo-yo of 2 goes there and back", 2, LoopType::Yoyo, 5.0f, 0.0f},
        {"yo-yo of 3 ends at the far end", 3, LoopType::Yoyo, 5.0f, 10.0f},
        {"restart replays from the start", 3, LoopType::Restart, 5.0f, 10.0f},
        {"incremental adds the change up", 3, LoopType::Incremental, 25.0f, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh World per case takes the tween made below, so the case is stepped through it and
        // not through the fixture's World.
        World local;
        value = 0.0f;
        completions = 0;
        Tween tween = ValueTo(10.0f, 1.0f).SetLoops(c.loops, c.type);
        // One long Step crosses whole loops, for example 2.5 s for three of them. No completion
        // may be counted for the loops passed on the way.
        local.Step(static_cast<float>(c.loops) - 0.5f);
        EXPECT_FLOAT_EQ(value, c.halfwayInLastLoop);
        EXPECT_EQ(completions, 0);
        local.Step(0.5f);
        EXPECT_EQ(value, c.end);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenTest, YoyoBackLegPlaysTheEaseBackwardsInTime) {
    ValueTo(10.0f, 1.0f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo);
    world.Step(0.25f);
    const float outbound = value;
    // Total time is now 1.75 s, or 0.75 s into the back leg. Played backwards that equals 0.25 s
    // outbound: 10 * (1 - 0.75 * 0.75) = 4.375. Easing the back leg as a forward move from 10 to 0
    // would give 0.625.
    world.Step(1.5f);  // 0.25 s before the end of the back leg
    EXPECT_FLOAT_EQ(value, outbound);
    EXPECT_FLOAT_EQ(outbound, 10.0f * EaseValue(Ease::OutQuad, 0.25f));
}

TEST_F(TweenTest, EndlessLoopNeverCompletes) {
    Tween tween = ValueTo(10.0f, 0.5f).SetLoops(-1, LoopType::Restart);
    // About 16.7 s pass, which is some 33 loops. The strict upper bound below means the end value
    // must not be left showing after the last frame.
    for (int i = 0; i < 1000; ++i) world.Step(1.0f / 60.0f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_GE(value, 0.0f);
    EXPECT_LT(value, 10.0f);
}

TEST_F(TweenTest, KillRunsNoCompletionUnlessAskedTo) {
    Tween killed = ValueTo(10.0f, 1.0f);
    world.Step(0.5f);
    killed.Kill();
    world.Step(1.0f);
    EXPECT_FLOAT_EQ(value, 5.0f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(killed.IsActive());
    killed.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(completions, 0);

    Tween completed = ValueTo(20.0f, 1.0f).SetLoops(2, LoopType::Yoyo);
    world.Step(0.5f);
    // The tween started from the 5 left by the killed one and stands at 12.5 here. Completing
    // jumps to the end of the last loop, not of the current one.
    completed.Kill(true);
    EXPECT_EQ(value, 5.0f);  // a yo-yo of 2 ends at its start
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CompleteDuringTheDelayStartsAndEndsAtOnce) {
    value = 1.0f;
    Tween tween = ValueTo(4.0f, 1.0f).SetDelay(5.0f);
    // No frame is stepped: the start is read, the end written and the completion run before the
    // call returns.
    tween.Complete();
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, CompletionMayKillItselfAndStartTheNextTween) {
    // Both handles are declared ahead so the completion can capture them by reference. It runs
    // only in the Step, when first has already been assigned.
    Tween first;
    Tween second;
    // This setter does not count its calls, so setterCalls below belongs to the second tween
    // alone.
    first = Tweens::To<float>(
                nullptr, [this] { return value; }, [this](const float& v) { value = v; }, 1.0f,
                0.25f)
                .OnComplete([&] {
                    first.Kill();
                    second = ValueTo(2.0f, 0.5f);
                });
    world.Step(0.25f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_TRUE(second.IsActive());
    EXPECT_EQ(setterCalls, 0);  // made in the tween stage: it first advances next frame
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(value, 1.5f);
}

TEST_F(TweenTest, CompletionMayKillATweenLaterInTheSameFrame) {
    Tween later;
    Tweens::To<float>(
        nullptr, [] { return 0.0f; }, [](const float&) {}, 1.0f, 0.25f)
        .OnComplete([&] { later.Kill(); });
    // Made after the tween whose completion kills it, so its turn in the frame has not come yet.
    // It must be skipped, with no setter call at all.
    later = ValueTo(10.0f, 1.0f);
    world.Step(0.25f);
    EXPECT_EQ(setterCalls, 0);
    EXPECT_FALSE(later.IsActive());
    EXPECT_EQ(completions, 0);
}

class Starter : public Component {
public:
    std::function<void()> onUpdate;

protected:
    void Update() override {
        // The callback is taken out of the field before it is called, so it runs in one frame
        // only.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};

TEST_F(TweenTest, MadeInUpdateAdvancesInTheSameFrame) {
    world.CreateObject("Starter").AddComponent<Starter>().onUpdate = [this] { ValueTo(8.0f, 1.0f); };
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(value, 2.0f);
}

TEST_F(TweenTest, DestroyedTargetDiesQuietly) {
    GameObject& object = world.CreateObject("Enemy");
    Tween tween = ValueTo(10.0f, 1.0f, &object);
    world.Step(0.25f);
    const int callsBefore = setterCalls;
    world.Destroy(object);
    world.Step(0.25f);  // destruction lands at the end of this frame
    world.Step(0.25f);
    world.Step(1.0f);
    // The target still exists during the frame in which Destroy is called, which allows one more
    // setter call. After that the tween ends without another write or a completion.
    EXPECT_EQ(setterCalls, callsBefore + 1);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(world.System<TweenSystem>().ActiveCount(), 0u);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
    float scaled = 0.0f;
    Tweens::To<float>(
        nullptr, [&] { return scaled; }, [&](const float& v) { scaled = v; }, 1.0f, 1.0f);
    ValueTo(1.0f, 1.0f).SetUnscaled();
    // The tweens already exist when time stops, and scaled time then adds nothing. Only the
    // unscaled one moves, by the full 0.5 s.
    world.Time().timeScale = 0.0f;
    world.Step(0.5f);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, PausedTweenHoldsUntilPlayed) {
    Tween tween = ValueTo(10.0f, 1.0f);
    world.Step(0.25f);
    tween.Pause();
    world.Step(0.5f);
    EXPECT_FLOAT_EQ(value, 2.5f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    tween.Play();
    // The paused 0.5 s is not made up: 0.25 s before and 0.25 s after give half of the way to 10.
    world.Step(0.25f);
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenTest, ZeroDurationEndsAtTheFirstAdvance) {
    ValueTo(3.0f, 0.0f);
    // Even with nothing to wait for, the tween does not finish while being made, so callbacks can
    // still be attached.
    EXPECT_EQ(completions, 0);
    world.Step(kStep);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndEndsOnlyItsOwnTween) {
    Tweens::To<float>(
        nullptr, [] { return 0.0f; }, [](const float&) {}, 1.0f, 0.25f)
        .OnComplete([] { throw std::runtime_error("broken handler"); });
    Tween other = ValueTo(1.0f, 1.0f);
    world.Step(0.25f);
    // The second Step shows that the frame loop outlives the exception: the other tween has moved
    // for both frames and reached 0.5.
    world.Step(0.25f);
    EXPECT_TRUE(Log::Contains("Tween failed and was killed: broken handler"));
    EXPECT_TRUE(other.IsActive());
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, HandlesReadInactiveOnceTheirWorldIsGone) {
    Tween tween;
    {
        World other;
        tween = ValueTo(1.0f, 1.0f);
        EXPECT_TRUE(tween.IsActive());
    }
    // The handle outlives the World that ran its tween, so it must notice this by itself. Kill
    // then does nothing, and a default-made handle reads inactive in the same way.
    EXPECT_FALSE(tween.IsActive());
    tween.Kill();
    EXPECT_FALSE(Tween().IsActive());
}

}  // namespace
}  // namespace engine
