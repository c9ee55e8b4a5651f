#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "lab/attempt_merge.h"
#include "lab/attempt_table.h"
#include "lab/report_data.h"
#include "lab/sim_player.h"
#include "lab/summary.h"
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
        const lab::PlayerOutcome outcome = lab::PlayPlayer(
            {.policy = policy, .seed = 1, .dataDir = dir.Path(), .assets = MERGELANE_ASSET_DIR, .stages = 60}, {});
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // A player who could not play would give a pace of nothing at all.
        if (outcome.stopped.starts_with("error")) {
            state.SkipWithError(outcome.stopped.c_str());
            return;
        }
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

// What `lab join` does with every row: four shards of 2,000 players x 50
// attempts read, merged in player order, summarised and folded into the
// report's data. "rows_per_s" is its pace, which bounds how fast a run of
// millions of rows is joined.
void BM_LabJoinRows(benchmark::State& state) {
    engine::testing::TempDir dir;
    std::vector<lab::AttemptSource> shards;
    constexpr int kShards = 4, kPlayers = 2000, kAttempts = 50;
    for (int shard = 0; shard < kShards; ++shard) {
        shards.push_back({.file = dir.Path() / ("shard-" + std::to_string(shard) + ".csv")});
        std::ofstream out(shards.back().file);
        out << lab::AttemptHeader() << '\n';
        for (int player = shard * kPlayers; player < (shard + 1) * kPlayers; ++player) {
            for (int attempt = 0; attempt < kAttempts; ++attempt) {
                out << lab::AttemptLine({.player = player, .policy = player % 2 ? "greedy" : "watcher",
                                         .stage = attempt / 2, .attempt = attempt % 2 + 1,
                                         .result = attempt % 2 ? "won" : "lost", .coinsAfter = 10 * attempt,
                                         .army = "3 2 2 1", .armyStrength = 400.0 + attempt,
                                         .enemyStrength = 380.0, .playSeconds = 20.0 * attempt})
                    << '\n';
            }
        }
    }
    double rows = 0;
    for (auto _ : state) {
        lab::AttemptSummary summary(20);
        lab::ReportData data;
        const lab::MergeResult merged = lab::MergeByPlayer(shards, false, [&](std::span<const lab::AttemptRow> player) {
            summary.AddPlayer(player);
            data.AddPlayer(player);
        });
        if (!merged.error.empty()) state.SkipWithError(merged.error.c_str());
        benchmark::DoNotOptimize(data.Json());
        rows += static_cast<double>(summary.Attempts());
    }
    state.counters["rows_per_s"] = benchmark::Counter(rows, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LabJoinRows)->Unit(benchmark::kMillisecond);

}  // namespace
