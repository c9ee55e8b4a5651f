#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "sandbox/analytics/sandbox_analytics.h"
#include "sandbox/core/service_log.h"
#include "services/core/main_thread_dispatcher.h"
#include "tests/engine/fixtures/temp_dir.h"

namespace {

// What one analytics event costs the main thread: the JSON line, its single
// append to analytics.jsonl and its entry for the events request.
void BM_AnalyticsEventAppended(benchmark::State& state) {
    engine::Log::SetStderrEcho(false);
    engine::testing::TempDir dir;
    sandbox::ServiceLog log;
    sandbox::SandboxAnalytics analytics(dir.Path(), log);
    const std::vector<Ostrevan::AnalyticsParameter> params{{"RV_Type", std::string("RewardBox")}};
    for (auto _ : state) analytics.LogEvent("RV", params);
    state.SetItemsProcessed(state.iterations());
    engine::Log::SetStderrEcho(true);
}
BENCHMARK(BM_AnalyticsEventAppended)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A frame whose dispatcher runs what the services' threads queued: 64
// notifications, the most a busy frame of ad loads and revenue brings.
void BM_DispatcherFrameOf64Actions(benchmark::State& state) {
    engine::World world("Bench");
    Ostrevan::MainThreadDispatcher::Instance();
    int ran = 0;
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) Ostrevan::MainThreadDispatcher::Enqueue([&ran] { ++ran; });
        world.Step(1.0f / 60.0f);
    }
    if (ran != static_cast<int>(state.iterations()) * 64) state.SkipWithError("the dispatcher did not run them");
    state.SetItemsProcessed(state.iterations() * 64);
    Ostrevan::MainThreadDispatcher::ClearQueue();
}
BENCHMARK(BM_DispatcherFrameOf64Actions)->Unit(benchmark::kMicrosecond);

}  // namespace
