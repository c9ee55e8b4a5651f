/*
 * Checks how AppLifecycle turns focus and minimise events into a paused or running app, and what
 * that means for game time, tweens, routines, sound, input and the messages components hear. The
 * fixture drives a headless platform and a World by hand, one fixed frame at a time, on a virtual
 * wall clock, so a second of real time costs no waiting. Events go in through Report and change
 * the paused state at once, before the next frame; Listener records the messages and how far its
 * routines have come.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/lifecycle/app_lifecycle.h"
#include "engine/scene/world.h"
#include "engine/tween/tweens.h"
#include "platform/headless/headless_platform.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Notes the app messages it is sent, and how far its routines got.
class Listener final : public Component {
public:
    std::vector<std::string> heard;
    int frames = 0;
    int gameSecondsDone = 0;
    int realSecondsDone = 0;

    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }

    // Counts before it waits, so a frame in which the routine resumes adds exactly one and a frame
    // it sits out adds none.
    Routine CountFrames() {
        for (;;) {
            ++frames;
            co_await NextFrame{};
        }
    }
    Routine AfterGameSeconds(float seconds) {
        co_await WaitForSeconds(seconds);
        ++gameSecondsDone;
    }
    Routine AfterRealSeconds(float seconds) {
        co_await WaitForSecondsRealtime(seconds);
        ++realSecondsDone;
    }
};

struct AppLifecycleTest : ::testing::Test {
    AppLifecycleTest() { WallClock::SetVirtual(std::chrono::system_clock::from_time_t(1'800'000'000)); }
    // The clock is shared by the whole process, so the real one must be back before another test
    // runs.
    ~AppLifecycleTest() override { WallClock::UseReal(); }

    // A frame as the main loop runs it headless.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            platform.PumpEvents(world);
            world.Step(kFrame);
        }
    }

    // Declared before the world, so it is built first and outlives it; the two references below
    // come from the world and must follow it.
    platform::HeadlessPlatform platform;
    World world;
    AppLifecycle& life = world.System<AppLifecycle>();
    Listener& listener = world.CreateObject("Listener").AddComponent<Listener>();
};

TEST_F(AppLifecycleTest, PausedGameTimeTweensRoutinesAndSoundStandStillWhileRealTimeRunsOn) {
    Transform& piece = world.CreateObject("Piece").GetTransform();
    Tweens::MoveX(piece, 10.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::MoveZ(piece, 10.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    listener.StartRoutine(listener.CountFrames());
    listener.StartRoutine(listener.AfterGameSeconds(0.5f));
    listener.StartRoutine(listener.AfterRealSeconds(0.5f));
    auto clip = std::make_shared<AudioClip>();
    clip->name = "Tone";
    clip->sampleRate = 100;
    clip->channels = 1;
    clip->samples.assign(10, 0);  // 0.1 s
    const VoiceId voice = Audio::Backend()->Play({.clip = clip, .channel = "Effect0"});
    // Three frames are 0.05 s: the 0.1 s voice is half played and both 0.5 s waits are still open
    // when the app pauses.
    Frame(3);

    const TimeState before = world.Time();
    const glm::vec3 at = piece.Position();
    const int frames = listener.frames;
    const WallTime wallBefore = WallClock::Now();
    life.Report(AppEvent::Minimised);
    ASSERT_TRUE(life.Paused());
    EXPECT_TRUE(platform.Audio().Paused());
    // One second, longer than the voice and both waits, so anything that ran on during the pause
    // would show below.
    Frame(60);

    EXPECT_EQ(world.Time().time, before.time);
    EXPECT_EQ(world.Time().unscaledTime, before.unscaledTime);
    EXPECT_EQ(world.Time().frameCount, before.frameCount);
    EXPECT_EQ(world.Time().deltaTime, 0.0f);
    EXPECT_EQ(piece.Position(), at) << "neither the scaled nor the unscaled tween moves";
    EXPECT_EQ(listener.frames, frames);
    EXPECT_EQ(listener.gameSecondsDone + listener.realSecondsDone, 0);
    EXPECT_TRUE(platform.Audio().IsPlaying(voice)) << "a held voice does not run out";
    EXPECT_NEAR(world.Time().realtimeSinceStartup - before.realtimeSinceStartup, 1.0, 1e-4);
    EXPECT_NEAR(std::chrono::duration<double>(WallClock::Now() - wallBefore).count(), 1.0, 1e-4);

    life.Report(AppEvent::Restored);
    EXPECT_FALSE(life.Paused());
    EXPECT_FALSE(platform.Audio().Paused());
    Frame();
    // Resumed where it was: one frame on, and the real-time wait that ran
    // out meanwhile is over at once; the game-time one still waits.
    EXPECT_NEAR(world.Time().time, before.time + kFrame, 1e-6);
    EXPECT_EQ(listener.frames, frames + 1);
    EXPECT_EQ(listener.realSecondsDone, 1);
    EXPECT_EQ(listener.gameSecondsDone, 0);
    // One frame of a 10-unit move in 1 s is about 0.167; a larger step would mean that the paused
    // second was made up.
    EXPECT_NEAR(piece.Position().x, at.x + 10.0f * kFrame, 1e-4);
    // Ten frames played in all, about 0.167 s, which is past the end of the 0.1 s clip.
    Frame(6);
    EXPECT_FALSE(platform.Audio().IsPlaying(voice));
}

TEST_F(AppLifecycleTest, FocusAndPauseReachComponentsInOrderAndOnlyOnChange) {
    struct Case {
        const char* name;
        bool runsInBackground;
        std::vector<AppEvent> events;
        std::vector<std::string> heard;
        bool pausedAfter;
    };
    using E = AppEvent;
    // In the fourth case the app pauses on losing focus; minimising adds no second pause, and
    // restoring leaves it paused since the focus is still missing. In the last one, gaining a
    // focus it never lost neither sends a message nor lifts the pause.
    const std::vector<Case> cases = {
        {"blur pauses after the focus message, focus resumes before it", false,
         {E::FocusLost, E::FocusGained}, {"blur", "pause", "resume", "focus"}, false},
        {"running in the background only loses the focus", true, {E::FocusLost}, {"blur"}, false},
        {"minimised pauses in the background too", true, {E::Minimised}, {"pause"}, true},
        {"minimised and unfocused resume only when both are back", false,
         {E::FocusLost, E::Minimised, E::Restored, E::FocusGained}, {"blur", "pause", "resume", "focus"}, false},
        {"repeats say nothing", false, {E::Minimised, E::Minimised, E::FocusGained}, {"pause"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World fresh;
        AppLifecycle& lifecycle = fresh.System<AppLifecycle>();
        lifecycle.SetRunsInBackground(c.runsInBackground);
        Listener& heard = fresh.CreateObject("Listener").AddComponent<Listener>();
        Listener& disabled = fresh.CreateObject("Disabled").AddComponent<Listener>();
        // Messages must reach neither a disabled component nor one on an inactive object.
        disabled.SetEnabled(false);
        GameObject& inactive = fresh.CreateObject("Inactive");
        Listener& asleep = inactive.AddComponent<Listener>();
        inactive.SetActive(false);
        std::vector<AppEvent> reported;
        lifecycle.AddListener([&](AppEvent event) { reported.push_back(event); });
        for (AppEvent event : c.events) lifecycle.Report(event);
        EXPECT_EQ(heard.heard, c.heard);
        EXPECT_TRUE(disabled.heard.empty());
        EXPECT_TRUE(asleep.heard.empty());
        EXPECT_EQ(lifecycle.Paused(), c.pausedAfter);
        // Listeners of the lifecycle get each reported event, repeats included, while components
        // hear only of changes.
        EXPECT_EQ(reported, c.events);
    }
}

TEST_F(AppLifecycleTest, RunningInTheBackgroundIsSwitchedAtOnce) {
    life.Report(AppEvent::FocusLost);
    EXPECT_TRUE(life.Paused());
    // The focus is still lost here, so the setting alone ends and restarts the pause, and no
    // second blur is sent.
    life.SetRunsInBackground(true);
    EXPECT_FALSE(life.Paused());
    life.SetRunsInBackground(false);
    EXPECT_TRUE(life.Paused());
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"blur", "pause", "resume", "pause"}));
}

TEST_F(AppLifecycleTest, APausedAppTakesNoInputAndLetsGoOfAHeldPointer) {
    Input& input = world.System<Input>();
    input.Enqueue({PointerEvent::Action::Down, {10.0f, 20.0f}, 0});
    Frame();
    ASSERT_TRUE(input.Held());

    life.Report(AppEvent::FocusLost);
    // Both are queued while paused and must be dropped, not held back until the app resumes.
    input.Enqueue({PointerEvent::Action::Down, {50.0f, 50.0f}, 1});
    input.EnqueueKey("Escape");
    Frame(5);
    life.Report(AppEvent::FocusGained);
    Frame();
    EXPECT_TRUE(input.Released());
    EXPECT_FALSE(input.Held());
    // The release happens where the pointer was held; the later press at 50, 50 has not moved it.
    EXPECT_EQ(input.Position(), glm::vec2(10.0f, 20.0f));
    EXPECT_FALSE(input.KeyPressed("Escape"));
    Frame();
    EXPECT_FALSE(input.Pressed()) << "the press made while paused is gone";

    input.EnqueueKey("Escape");
    Frame();
    EXPECT_TRUE(input.KeyPressed("Escape"));
    Frame();
    EXPECT_FALSE(input.KeyPressed("Escape")) << "a key reads as pressed for one frame";
}

}  // namespace
}  // namespace engine
