#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"
#include "game/board/board_templates.h"
#include "game/board/grid_manager.h"
#include "game/board/unit_manager.h"
#include "game/core/managers.h"
#include "game/core/sound.h"
#include "game/data/data_manager.h"
#include "game/flow/game_manager.h"
#include "game/run/run_templates.h"
#include "game/run/stage_manager.h"

namespace game {
namespace {

// FNV-1a over what the game left.
struct Hash {
    std::uint64_t value = 1469598103934665603ULL;
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ULL;
    }
    void Add(float f) { Add(&f, sizeof f); }
    void Add(const std::string& s) { Add(s.data(), s.size()); }
};

// A whole run of one game on the calling thread's runtime: a board of three
// units and three runners, a lane generated from `seed`, eight seconds of
// play (the runners fight their way up the lane and fall); the hash takes
// every object where it ended and the lane as stored.
std::uint64_t PlayRun(std::uint64_t seed) {
    engine::Resources::SetRoot(MERGELANE_ASSET_DIR);
    RegisterSoundLoader();
    RegisterBoardTemplates();
    RegisterRunTemplates();
    engine::Random::Seed(seed);
    Hash hash;
    engine::World world("Game");
    DataManager& data = Managers::Data();
    data.UnitData.fill(DataManager::kEmpty);
    data.UnitData[0] = 3;
    data.UnitData[1] = 2;
    data.UnitData[2] = 4;
    GameManager& flow = *Managers::Game();
    flow.Level = 6;
    flow.ClearStage();
    Managers::Grid()->Clear();
    Managers::Grid()->StartStage(flow.GetGridSize());
    Managers::UnitMan()->SpawnUnitandItems();
    Managers::Stage()->SpawnStage();
    flow.SetTargetGoalCount(Managers::Stage()->GetGoalBoxCount());
    // Units that join the run where they stand, as freed allies do.
    for (int i = 0; i < 3; ++i) Managers::UnitMan()->SpawnCageUnit({static_cast<float>(i - 1), 0, 0}, 3 + i);
    flow.StartGame();
    for (int frame = 0; frame < 8 * 60; ++frame) world.Step(1.0f / 60.0f);
    world.ForEachObject(
        [&](engine::GameObject& object) {
            const glm::vec3 p = object.GetTransform().Position();
            hash.Add(object.Name());
            hash.Add(p.x);
            hash.Add(p.z);
        },
        true);
    hash.Add(engine::Prefs::GetString("StageData"));
    return hash.value;
}

std::uint64_t PlayRunOnOwnRuntime(std::uint64_t seed) {
    engine::OwnRuntime runtime;
    return PlayRun(seed);
}

// Two games side by side on threads of one process, each with its own
// runtime, hub and services, play as each does alone.
TEST(TwoGames, OnTwoThreadsEndAsEachAlone) {
    const std::uint64_t aloneA = PlayRunOnOwnRuntime(7);
    const std::uint64_t aloneB = PlayRunOnOwnRuntime(8);
    EXPECT_NE(aloneA, aloneB);  // the seed reaches the lane
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    std::thread first([&] { a = PlayRunOnOwnRuntime(7); });
    std::thread second([&] { b = PlayRunOnOwnRuntime(8); });
    first.join();
    second.join();
    EXPECT_EQ(a, aloneA);
    EXPECT_EQ(b, aloneB);
}

}  // namespace
}  // namespace game
