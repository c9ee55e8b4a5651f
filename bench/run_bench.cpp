#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"
#include "game/core/managers.h"
#include "game/data/pref_keys.h"
#include "game/flow/game_manager.h"
#include "game/game.h"
#include "game/run/stage_generator.h"
#include "game/run/stage_manager.h"
#include "game/units/unit_controller.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kStage = 80;

// The heaviest army: every cell of the five-row board, levels 12 to 20.
constexpr const char* kFullBoard =
    "20,19,18,17,16,19,18,17,16,15,18,17,16,15,14,17,16,15,14,13,16,15,14,13,12";

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

// The game scene at stage level 80 in its merge view with the full board,
// its lane generated from that army (or given). Runs go through the game's
// own flow: a lost run is judged and put back, and the next one started.
struct HeavyRun {
    explicit HeavyRun(const std::string& description = {}) {
        engine::Resources::SetRoot(MERGELANE_ASSET_DIR);
        // Seed 2 draws one of the longest lanes of this army: 137 enemies.
        engine::Random::Seed(2);
        engine::Prefs::DeleteAll();
        engine::Prefs::SetInt(game::PrefKeys::Level, kStage);
        engine::Prefs::SetInt(game::PrefKeys::HighLevel, 21);
        engine::Prefs::SetInt(game::PrefKeys::TutorialDone, 2);
        engine::Prefs::SetString(game::PrefKeys::UnitData, kFullBoard);
        if (!description.empty()) {
            engine::Prefs::SetInt(game::PrefKeys::StageLevel, kStage);
            engine::Prefs::SetString(game::PrefKeys::StageData, description);
        }
        game::RegisterAssets();
        game::LoadGameScene(world);
        world.Step(kFrame);
        game::Managers::Game()->GameScene()->CloseLobbyUI();
        for (int i = 0; i < 60; ++i) world.Step(kFrame);
    }

    game::GameManager& Flow() { return *game::Managers::Game(); }
    int Running() { return game::Managers::UnitCon()->Count(); }

    // Steps the idle frames between runs until the army stands on the board
    // again, and starts it.
    void StartRun() {
        for (int frame = 0; Flow().IsPlaying() || (Running() == 0 && frame < 120); ++frame) {
            world.Step(kFrame);
        }
        // A won run leaves no army behind: put it back as a retry would.
        if (Running() == 0) Flow().ResetStage();
        Flow().StartGame();
    }

    // One frame of a run, timed; a new run starts when the last one is over.
    Clock::duration RunFrame() {
        if (!Flow().IsPlaying()) StartRun();
        const Clock::time_point start = Clock::now();
        world.Step(kFrame);
        return Clock::now() - start;
    }

    engine::World world{"Game"};
};

int EnemyCount() {
    int count = 0;
    for (engine::Transform* child : game::Managers::Stage()->StageRoot()->Children()) {
        if (child->GetGameObject().Name() == "Enemy") ++count;
    }
    return count;
}

void ReportFrames(benchmark::State& state, const std::vector<double>& frames) {
    state.counters["frame_p50_ms"] = Percentile(frames, 0.5);
    state.counters["frame_p99_ms"] = Percentile(frames, 0.99);
    state.counters["frame_max_ms"] = Percentile(frames, 1.0);
}

// One frame of game logic (everything but drawing: the headless step) of
// the heaviest run, over whole runs one after the other.
void BM_HeaviestRunFrame(benchmark::State& state) {
    HeavyRun run;
    state.counters["enemies"] = EnemyCount();
    std::vector<double> frames;
    for (auto _ : state) {
        const Clock::duration took = run.RunFrame();
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        frames.push_back(Milliseconds(took));
    }
    ReportFrames(state, frames);
}
BENCHMARK(BM_HeaviestRunFrame)->UseManualTime()->Iterations(6000)->Unit(benchmark::kMicrosecond);

// A whole run of the heaviest stage simulated headless, start to the last
// unit out; "speedup" is game seconds per wall-clock second.
void BM_HeaviestRunWhole(benchmark::State& state) {
    HeavyRun run;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
    for (auto _ : state) {
        run.StartRun();
        const Clock::time_point start = Clock::now();
        int frames = 0;
        while (run.Running() > 0) {
            run.world.Step(kFrame);
            ++frames;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(wall);
        gameSeconds += frames * static_cast<double>(kFrame);
        wallSeconds += wall;
    }
    state.counters["run_game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["speedup"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_HeaviestRunWhole)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// Remembers how many enemy rows the generator drew.
class CountingDraws final : public game::StageDraws {
public:
    int Int(int a, int b) override {
        const int value = _engine.Int(a, b);
        // At stage level 80 the enemy rows are the first integer draw.
        if (++_ints == 1) enemyRows = value;
        return value;
    }
    float Real(float a, float b) override { return _engine.Real(a, b); }
    int enemyRows = 0;

private:
    game::EngineDraws _engine;
    int _ints = 0;
};

// The heaviest stage's tokens with its ordinary rows repeated `copies` times.
std::string RepeatedStage(int copies) {
    CountingDraws draws;
    std::string generated;
    {
        HeavyRun probe;
        generated = game::GenerateStage(kStage, game::StageManager::CurrentArmy(), 21, draws);
    }
    std::vector<std::string> tokens;
    for (std::size_t from = 0; from <= generated.size();) {
        const std::size_t at = std::min(generated.find_first_of(" \n", from), generated.size());
        tokens.push_back(generated.substr(from, at - from));
        from = at + 1;
    }
    const auto ordinary = static_cast<std::size_t>(5 * draws.enemyRows);
    std::vector<std::string> lane;
    for (int copy = 0; copy < copies; ++copy) lane.insert(lane.end(), tokens.begin(), tokens.begin() + ordinary);
    lane.insert(lane.end(), tokens.begin() + ordinary, tokens.end());
    std::string description;
    for (std::size_t i = 0; i < lane.size(); ++i) {
        if (i > 0) description += i % 5 == 0 ? "\n" : " ";
        description += lane[i];
    }
    return description;
}

// The first three seconds of a run whose ordinary enemies are those of the
// heaviest stage repeated 1, 4 or 16 times before its walls. The army meets
// the same opponents in all three, so any growth of the frame with the
// number of enemies in the lane shows here.
void BM_RunFrameByEnemyCount(benchmark::State& state) {
    const std::string description = RepeatedStage(static_cast<int>(state.range(0)));
    HeavyRun run(description);
    state.counters["enemies"] = EnemyCount();
    std::vector<double> frames;
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 180 == 0) {
            // Back to the start of the lane for the next three seconds, before
            // the army can reach the end of the first copy.
            state.PauseTiming();
            run.Flow().ClearStage();
            run.world.Step(kFrame);
            run.Flow().ResetStage();
            state.ResumeTiming();
        }
        const Clock::duration took = run.RunFrame();
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        frames.push_back(Milliseconds(took));
    }
    ReportFrames(state, frames);
}
BENCHMARK(BM_RunFrameByEnemyCount)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->UseManualTime()
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

// Writing the heaviest stage's description from its army.
void BM_GenerateHeaviestStage(benchmark::State& state) {
    const game::ArmyStrength army{.bestDamage = 5u << 20, .totalDamage = (5u << 20) + (5u << 19),
                                  .oneKillCut = 1u << 20};
    game::EngineDraws draws;
    engine::Random::Seed(1);
    for (auto _ : state) {
        std::string description = game::GenerateStage(kStage, army, 21, draws);
        benchmark::DoNotOptimize(description.data());
    }
}
BENCHMARK(BM_GenerateHeaviestStage)->Unit(benchmark::kMicrosecond);

// Laying out and removing the heaviest stage's lane: every enemy, pickup,
// charge and chest made from its template and released again.
void BM_BuildAndClearHeaviestLane(benchmark::State& state) {
    HeavyRun run;
    game::StageManager& stage = *game::Managers::Stage();
    for (auto _ : state) {
        stage.ClearStage();
        run.world.Step(kFrame);
        stage.SpawnStage();
    }
    state.counters["enemies"] = EnemyCount();
}
BENCHMARK(BM_BuildAndClearHeaviestLane)->Unit(benchmark::kMicrosecond);

}  // namespace
