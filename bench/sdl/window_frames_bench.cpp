#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/demo_scene.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"
#include "platform/sdl/sdl_platform.h"

namespace {

// One window per multisampling setting, made on first use and kept.
platform::SdlPlatform* Window(benchmark::State& state, int samples) {
    static std::map<int, platform::SdlPlatform*> windows;
    static std::string error;
    auto [it, made] = windows.try_emplace(samples, nullptr);
    if (made) {
        engine::Resources::SetRoot(MERGELANE_ASSET_DIR);
        it->second = platform::SdlPlatform::Create({.audio = false, .samples = samples}, error).release();
    }
    if (it->second == nullptr) state.SkipWithError(("no window: " + error).c_str());
    return it->second;
}

// 600 frames of the demo scene in a 540 x 960 window, each timed from its
// events to its swap. Arguments: the vertical sync setting, samples per pixel.
void BM_DemoWindow600Frames(benchmark::State& state) {
    platform::SdlPlatform* window = Window(state, static_cast<int>(state.range(1)));
    if (window == nullptr) return;
    engine::World world("Demo");
    app::BuildDemoScene(world);
    world.Time().vSyncCount = static_cast<int>(state.range(0));
    std::vector<double> milliseconds;
    for (auto _ : state) {
        for (int frame = 0; frame < 600; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            window->PumpEvents(world);
            world.Step(window->NextFrameSeconds());
            window->Present(world);
            milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    state.counters["median_ms"] = milliseconds[milliseconds.size() / 2];
    state.counters["p99_ms"] = milliseconds[milliseconds.size() * 99 / 100];
    state.counters["worst_ms"] = milliseconds.back();
}
BENCHMARK(BM_DemoWindow600Frames)
    ->Args({0, 0})
    ->Args({0, 4})
    ->Args({1, 4})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
