#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "tests/engine/fixtures/temp_dir.h"

namespace {

// One flush of 30 changed keys, a mix like a saved board and its counters,
// committed durably to a real file.
void BM_PrefsFlush30Keys(benchmark::State& state) {
    engine::Log::SetStderrEcho(false);
    engine::testing::TempDir dir;
    engine::Prefs::Close();
    if (!engine::Prefs::Open(dir / "prefs.db")) {
        state.SkipWithError("cannot open the store");
        return;
    }
    std::vector<std::string> keys;
    for (int k = 0; k < 30; ++k) keys.push_back("Key" + std::to_string(k));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int k = 0; k < 30; ++k) {
            if (k % 3 == 0) engine::Prefs::SetInt(keys[k], round);
            if (k % 3 == 1) engine::Prefs::SetFloat(keys[k], static_cast<float>(round) * 0.5f);
            if (k % 3 == 2) engine::Prefs::SetString(keys[k], "-3,-3,0,-3,-3," + std::to_string(round));
        }
        state.ResumeTiming();
        if (!engine::Prefs::Save()) state.SkipWithError("flush failed");
    }
    engine::Prefs::Close();
    engine::Log::SetStderrEcho(true);
}
BENCHMARK(BM_PrefsFlush30Keys)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The read path the game hits every frame: a key with a pending write over a
// committed one, and a committed one.
void BM_PrefsGet(benchmark::State& state) {
    engine::Prefs::Close();
    for (int k = 0; k < 30; ++k) engine::Prefs::SetInt("Key" + std::to_string(k), k);
    engine::Prefs::Save();
    engine::Prefs::SetInt("Key7", 70);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Prefs::GetInt("Key7"));
        benchmark::DoNotOptimize(engine::Prefs::GetInt("Key21"));
    }
    engine::Prefs::Close();
}
BENCHMARK(BM_PrefsGet);

}  // namespace
