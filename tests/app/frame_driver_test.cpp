// The fixed step of the main loop, against a backend whose frame times are
// scripted, and against the real window with a stall in it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "app/frame_driver.h"
#include "engine/core/platform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/sdl_platform.h"

namespace app {
namespace {

// Reports the frame times it is given and the step count at each drawing.
class ScriptedPlatform final : public engine::Platform {
public:
    explicit ScriptedPlatform(std::deque<float> seconds) : _seconds(std::move(seconds)) {}
    bool PumpEvents(engine::World&) override { return true; }
    float NextFrameSeconds() override {
        const float next = _seconds.empty() ? FrameDriver::kStepSeconds : _seconds.front();
        if (!_seconds.empty()) _seconds.pop_front();
        return next;
    }
    void Present(engine::World& world) override { drawnAt.push_back(world.Time().frameCount); }
    bool SaveScreenshot(const std::filesystem::path&) override { return false; }

    std::vector<std::int64_t> drawnAt;

private:
    std::deque<float> _seconds;
};

// Every step's delta as the game sees it.
class StepLog final : public engine::Component {
public:
    explicit StepLog(std::vector<float>& deltas) : _deltas(deltas) {}

protected:
    void Update() override { _deltas.push_back(GetWorld().Time().deltaTime); }

private:
    std::vector<float>& _deltas;
};

TEST(FrameDriver, StepsAreFixedAndDrawnAfterWhateverTheFramesTook) {
    constexpr float kStep = FrameDriver::kStepSeconds;
    const struct {
        const char* name;
        std::deque<float> frameSeconds;
        int steps;
        // World frame count at each drawing.
        std::vector<std::int64_t> drawnAt;
    } cases[] = {
        {"steady frames: one step each", {kStep, kStep, kStep}, 3, {1, 2, 3}},
        {"fast frames: a frame with no step is drawn as it stands", {kStep, kStep / 2, kStep / 2}, 2, {1, 1, 2}},
        // 18 steps owed: 4 now, the rest caught up 4 a frame.
        {"a 0.3 s stall", {kStep, 0.3f, kStep, kStep, kStep, kStep, kStep}, 21, {1, 5, 9, 13, 17, 21}},
        // At most a third of a second is owed, whatever the backend reports.
        {"a 2 s stall", {kStep, 2.0f, kStep, kStep, kStep, kStep, kStep, kStep}, 23, {1, 5, 9, 13, 17, 21, 23}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        std::vector<float> deltas;
        world.CreateObject("Log").AddComponent<StepLog>(deltas);
        ScriptedPlatform platform(c.frameSeconds);
        FrameDriver driver(world, platform);
        for (int i = 0; i < c.steps; ++i) ASSERT_TRUE(driver.Run());
        driver.FinishFrame();
        EXPECT_EQ(world.Time().frameCount, c.steps);
        EXPECT_EQ(platform.drawnAt, c.drawnAt);
        EXPECT_EQ(deltas, std::vector<float>(static_cast<std::size_t>(c.steps), kStep));
        EXPECT_EQ(driver.TakeStats().work.Count(), static_cast<std::int64_t>(c.drawnAt.size()));
    }
}

TEST(FrameDriver, AFrameLeftOpenIsDrawnWithItsStepsStillOwedUntilAPause) {
    constexpr float kStep = FrameDriver::kStepSeconds;
    engine::World world;
    ScriptedPlatform platform({kStep, 0.1f, kStep, 5.0f, 5.0f});
    FrameDriver driver(world, platform);
    ASSERT_TRUE(driver.Run());
    // Six steps owed; one run, then the frame is drawn.
    ASSERT_TRUE(driver.Run());
    driver.FinishFrame();
    EXPECT_EQ(platform.drawnAt, std::vector<std::int64_t>({1, 2}));
    // The three not run and two more are owed, with the next frame's own: four of them now.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(driver.Run());
    EXPECT_EQ(platform.drawnAt, std::vector<std::int64_t>({1, 2, 6}));

    // After a pause (between requests) the time waited is owed to nobody: one step, drawn at once.
    driver.Pause();
    EXPECT_EQ(driver.TakeStats().period.Count(), 2);
    ASSERT_TRUE(driver.Run());
    EXPECT_EQ(platform.drawnAt, std::vector<std::int64_t>({1, 2, 6, 7}));
    EXPECT_EQ(driver.TakeStats().period.Count(), 0);
}

// A lane in miniature: a unit runs at 5 units a second through a trigger
// thinner than one stalled frame's travel.
class Runner final : public engine::Component {
protected:
    void Update() override {
        GetTransform().SetPosition(GetTransform().Position() + glm::vec3(0, 0, 5.0f * GetWorld().Time().deltaTime));
    }
};

class Gate final : public engine::Component {
public:
    explicit Gate(int& entries) : _entries(entries) {}
    void OnTriggerEnter(engine::Collider&) override { ++_entries; }

private:
    int& _entries;
};

// Holds up the frame it runs in, once, as a slow load would.
class Stall final : public engine::Component {
public:
    Stall(std::int64_t atFrame, std::chrono::milliseconds length) : _atFrame(atFrame), _length(length) {}

protected:
    void Update() override {
        if (GetWorld().Time().frameCount == _atFrame) std::this_thread::sleep_for(_length);
    }

private:
    std::int64_t _atFrame;
    std::chrono::milliseconds _length;
};

struct LaneOutcome {
    glm::vec3 runner{0.0f};
    int gateEntries = 0;
    std::int64_t frame = 0;
    double time = 0.0;
    FrameStats stats;
};

LaneOutcome RunLane(engine::Platform& platform, int steps) {
    LaneOutcome outcome;
    engine::World world("Lane");
    world.Time().targetFrameRate = 60;
    world.Time().vSyncCount = 0;
    engine::GameObject& runner = world.CreateObject("Runner");
    runner.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(0.2f));
    runner.AddComponent<engine::Rigidbody>();
    runner.AddComponent<Runner>();
    engine::GameObject& gate = world.CreateObject("Gate");
    gate.GetTransform().SetPosition({0, 0, 3.0f});
    auto& trigger = gate.AddComponent<engine::BoxCollider>();
    trigger.isTrigger = true;
    trigger.SetSize({4.0f, 4.0f, 0.05f});
    gate.AddComponent<Gate>(outcome.gateEntries);
    // Just before the runner reaches the gate.
    world.CreateObject("Stall").AddComponent<Stall>(30, std::chrono::milliseconds(300));

    FrameDriver driver(world, platform);
    for (int i = 0; i < steps; ++i) {
        if (!driver.Run()) break;
    }
    driver.FinishFrame();
    outcome.runner = runner.GetTransform().Position();
    outcome.frame = world.Time().frameCount;
    outcome.time = world.Time().time;
    outcome.stats = driver.TakeStats();
    return outcome;
}

TEST(FrameDriver, AWindowedRunWithAStallEndsAsTheHeadlessRunOfTheSameFrames) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::Resources::SetRoot(MERGELANE_ASSET_DIR);
    std::string error;
    auto window = platform::SdlPlatform::Create({.hidden = true, .audio = false}, error);
    if (!window) GTEST_SKIP() << "no OpenGL context can be had here: " << error;
    const LaneOutcome windowed = RunLane(*window, 90);
    window.reset();

    const LaneOutcome headless = [] {
        platform::HeadlessPlatform backend;
        return RunLane(backend, 90);
    }();

    EXPECT_EQ(headless.gateEntries, 1);
    EXPECT_EQ(windowed.gateEntries, headless.gateEntries);
    EXPECT_EQ(windowed.runner, headless.runner);
    EXPECT_EQ(windowed.frame, 90);
    EXPECT_EQ(windowed.frame, headless.frame);
    EXPECT_EQ(windowed.time, headless.time);
    // The stall did happen in the window, and it was caught up in frames of several steps.
    ASSERT_TRUE(windowed.stats.work.Max());
    EXPECT_GE(*windowed.stats.work.Max(), 300.0);
    EXPECT_LT(windowed.stats.work.Count(), 90);
}

}  // namespace
}  // namespace app
