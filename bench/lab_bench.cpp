#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "lab/sim_player.h"
#include "tests/engine/fixtures/temp_dir.h"

namespace {

// One simulated player of each policy from a fresh install through stage
// level 60, in this process: what one lab worker does. "attempts_per_s" is
// stage attempts per core-second; "lab_share" the part of the time spent
// outside the game's own steps (reading the screen, choosing, touching).
void BM_LabPlayer(benchmark::State& state, const std::string& policy) {
    double attempts = 0, frames = 0, wall = 0, steps = 0;
    for (auto _ : state) {
        engine::testing::TempDir dir;
        const auto start = std::chrono::steady_clock::now();
        const lab::PlayerOutcome outcome =
            lab::PlayPlayer({.policy = policy, .seed = 1, .dataDir = dir.Path(), .stages = 60}, {});
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(took);
        attempts += outcome.attempts;
        frames += static_cast<double>(outcome.frames);
        wall += took;
        steps += outcome.stepWallSeconds;
    }
    state.counters["attempts_per_s"] = attempts / wall;
    state.counters["frames_per_attempt"] = frames / attempts;
    state.counters["us_per_frame"] = wall / frames * 1e6;
    state.counters["lab_share"] = 1.0 - steps / wall;
}
BENCHMARK_CAPTURE(BM_LabPlayer, greedy, std::string("greedy"))->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LabPlayer, watcher, std::string("watcher"))->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LabPlayer, seller, std::string("seller"))->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LabPlayer, human, std::string("human"))->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
