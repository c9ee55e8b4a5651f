#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/data/data_manager.h"

namespace {

// A template of a few objects, like a coin pop-up with its label and sparkle.
void BuildCoin(engine::GameObject& root) {
    for (const char* child : {"Label", "Sparkle", "Shadow"}) {
        engine::GameObject::Create(child, &root.GetTransform());
    }
}

// One object handed out and given back in the same frame, through the pool
// (pooled) or as a fresh copy destroyed at the end of the frame.
void BM_InstantiateAndRelease(benchmark::State& state) {
    const bool pooled = state.range(0) != 0;
    engine::Log::SetStderrEcho(false);
    engine::World world("Game");
    engine::Resources::RegisterTemplate({.name = "BenchCoin", .poolable = pooled, .build = BuildCoin});
    game::ResourceManager& resources = game::Managers::Resource();
    for (auto _ : state) {
        engine::GameObject* coin = resources.Instantiate("BenchCoin");
        resources.Destroy(coin);
        world.Step(1.0f / 60.0f);
    }
    state.SetLabel(pooled ? "pooled" : "copied");
    engine::Log::SetStderrEcho(true);
}
BENCHMARK(BM_InstantiateAndRelease)->Arg(1)->Arg(0);

// Reading the saved board and records back, as at every start.
void BM_LoadSavedProgress(benchmark::State& state) {
    engine::Log::SetStderrEcho(false);
    engine::World world("Game");
    game::DataManager& data = game::Managers::Data();
    engine::Prefs::SetString("UnitData", "0,1,2,3,4,5,6,7,8,9,10,11,12,-1,-2,-3,-3,0,1,2,3,4,5,6,7");
    engine::Prefs::SetString("ItemGetData", "1,5,9,13,17,21");
    for (auto _ : state) {
        data.GetData();
        benchmark::DoNotOptimize(data.UnitData);
    }
    engine::Log::SetStderrEcho(true);
}
BENCHMARK(BM_LoadSavedProgress);

}  // namespace
