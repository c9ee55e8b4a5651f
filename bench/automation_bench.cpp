#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>
#include <thread>

#include "app/automation.h"
#include "app/commands.h"
#include "app/demo_scene.h"
#include "app/frame_driver.h"
#include "app/game_setup.h"
#include "app/line_reader.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"
#include "platform/headless/headless_platform.h"

namespace {

// One request answered against the demo scene, frames excluded: what a test
// driver pays per round trip beyond the pipe.
void BM_AutomationRequest(benchmark::State& state, const char* line) {
    engine::Log::SetStderrEcho(false);
    engine::Resources::SetRoot(MERGELANE_ASSET_DIR);
    platform::HeadlessPlatform platform;
    engine::World world("Bench");
    app::BuildDemoScene(world);
    app::FrameDriver frames(world, platform);
    app::Automation automation(world, frames);
    app::RegisterEngineCommands(automation);
    for (auto _ : state) {
        benchmark::DoNotOptimize(app::AnswerLine(automation.Handle(line)));
    }
}
BENCHMARK_CAPTURE(BM_AutomationRequest, state, R"({"cmd":"state"})");
BENCHMARK_CAPTURE(BM_AutomationRequest, widget, R"({"cmd":"widget","name":"DemoButton"})");
BENCHMARK_CAPTURE(BM_AutomationRequest, objects, R"({"cmd":"objects","name":"Soldier"})");
BENCHMARK_CAPTURE(BM_AutomationRequest, malformed, R"({"cmd":"step","frames":)");

// 60 frames of the game scene run by `step`, and the same 60 frames waited
// out by `until` on one state field (a value never reached): what waiting on
// a field adds per frame, now that it reads only that field.
void BM_GameRequest(benchmark::State& state, const char* line) {
    engine::Log::SetStderrEcho(false);
    engine::Resources::SetRoot(MERGELANE_ASSET_DIR);
    engine::Prefs::DeleteAll();
    platform::HeadlessPlatform platform;
    engine::World world("Game");
    const app::GameSetup setup = app::MergelaneSetup();
    setup.buildScene(world);
    app::FrameDriver frames(world, platform);
    app::Automation automation(world, frames);
    app::RegisterEngineCommands(automation);
    setup.extendAutomation(automation);
    for (auto _ : state) benchmark::DoNotOptimize(automation.Handle(line));
}
BENCHMARK_CAPTURE(BM_GameRequest, step_60, R"({"cmd":"step","frames":60})")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameRequest, until_field_60, R"({"cmd":"until","state":"UnitData","equals":0,"timeout":1})")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GameRequest, state, R"({"cmd":"state"})")->Unit(benchmark::kMicrosecond);

// Reading 1,000 request lines through a pipe, with one over-long line among
// them skipped unstored.
void BM_LineReaderThroughput(benchmark::State& state) {
    std::string input;
    for (int i = 0; i < 1000; ++i) input += R"({"cmd":"step","frames":1})" "\n";
    input += std::string(2 << 20, 'x') + "\n";
    for (auto _ : state) {
        int fds[2];
        if (::pipe(fds) != 0) {
            state.SkipWithError("pipe failed");
            return;
        }
        std::thread writer([&] {
            for (std::size_t at = 0; at < input.size();) {
                const ssize_t wrote = ::write(fds[1], input.data() + at, input.size() - at);
                if (wrote <= 0) break;
                at += static_cast<std::size_t>(wrote);
            }
            ::close(fds[1]);
        });
        app::LineReader reader(fds[0], 1 << 20);
        std::string line;
        int lines = 0;
        while (reader.Next(line, -1) != app::LineReader::Status::End) ++lines;
        writer.join();
        ::close(fds[0]);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size()));
}
BENCHMARK(BM_LineReaderThroughput);

}  // namespace
