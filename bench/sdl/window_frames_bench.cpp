#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/demo_scene.h"
#include "app/frame_driver.h"
#include "app/game_setup.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"
#include "platform/sdl/sdl_platform.h"

namespace {

// One window per anti-aliasing choice (0 off, 1 on, 2 by the renderer), made on first use and kept.
platform::SdlPlatform* Window(benchmark::State& state, int antialiasing) {
    static std::map<int, platform::SdlPlatform*> windows;
    static std::string error;
    auto [it, made] = windows.try_emplace(antialiasing, nullptr);
    if (made) {
        engine::Resources::SetRoot(MERGELANE_ASSET_DIR);
        const std::optional<bool> choice = antialiasing == 2 ? std::nullopt : std::optional<bool>(antialiasing == 1);
        it->second = platform::SdlPlatform::Create({.audio = false, .antialiasing = choice}, error).release();
    }
    if (it->second == nullptr) state.SkipWithError(("no window: " + error).c_str());
    return it->second;
}

// 600 steps of `world` in the window under the game's frame driver and its
// 60 a second cap: each frame's own work (events to swap) and its period
// (start to next start).
void RunFrames(benchmark::State& state, platform::SdlPlatform& window, engine::World& world) {
    app::FrameDriver driver(world, window);
    // A second of frames first: programs built, textures sent.
    for (int frame = 0; frame < 60; ++frame) driver.Run();
    driver.TakeStats();
    for (auto _ : state) {
        for (int frame = 0; frame < 600; ++frame) driver.Run();
    }
    driver.FinishFrame();
    const app::FrameStats stats = driver.TakeStats();
    state.counters["frames"] = static_cast<double>(stats.work.Count());
    state.counters["work_p50_ms"] = stats.work.Median().value_or(0.0);
    state.counters["work_p99_ms"] = stats.work.P99().value_or(0.0);
    state.counters["period_p50_ms"] = stats.period.Median().value_or(0.0);
    state.counters["period_p99_ms"] = stats.period.P99().value_or(0.0);
}

// The demo scene in a 540 x 960 window. Argument: anti-aliasing 0 off, 1 on, 2 by the renderer.
void BM_DemoWindow600Frames(benchmark::State& state) {
    platform::SdlPlatform* window = Window(state, static_cast<int>(state.range(0)));
    if (window == nullptr) return;
    engine::World world("Demo");
    app::BuildDemoScene(world);
    RunFrames(state, *window, world);
}
BENCHMARK(BM_DemoWindow600Frames)->Arg(2)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// The game's first scene for a new player, as the executable builds it
// (without the outside services), anti-aliasing by the renderer.
void BM_GameWindow600Frames(benchmark::State& state) {
    platform::SdlPlatform* window = Window(state, 2);
    if (window == nullptr) return;
    engine::Log::SetStderrEcho(false);
    engine::Prefs::DeleteAll();
    engine::World world("Game");
    app::MergelaneSetup().buildScene(world);
    RunFrames(state, *window, world);
}
BENCHMARK(BM_GameWindow600Frames)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
