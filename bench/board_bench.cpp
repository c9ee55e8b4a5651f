#include <benchmark/benchmark.h>

#include "engine/camera/camera.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_list.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"
#include "game/board/grid_manager.h"
#include "game/board/unit_manager.h"
#include "game/core/managers.h"
#include "game/data/pref_keys.h"
#include "game/flow/game_manager.h"
#include "game/game.h"

namespace {

// The merge view of a full five-row board (stage level 40), one frame of it
// at a time: the game's own frame step, with the render list it hands over.
struct FullBoard {
    FullBoard() {
        engine::Resources::SetRoot(MERGELANE_ASSET_DIR);
        engine::Random::Seed(1);
        engine::Prefs::DeleteAll();
        engine::Prefs::SetInt(game::PrefKeys::Level, 40);
        engine::Prefs::SetInt(game::PrefKeys::TutorialDone, 2);
        engine::Prefs::SetString(game::PrefKeys::UnitData,
                                 "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,0,1,2,3,-1,-2,5,6,7");
        game::RegisterAssets();
        game::LoadGameScene(world);
        world.Step(kFrame);
        game::Managers::Game()->GameScene()->CloseLobbyUI();
        for (int i = 0; i < 60; ++i) world.Step(kFrame);
    }
    glm::vec2 CellPoint(int index) const {
        const glm::vec3 at = engine::Camera::Main()->WorldToScreenPoint(game::GridManager::CellPosition(index));
        return {at.x, at.y};
    }
    static constexpr float kFrame = 1.0f / 60.0f;
    engine::World world{"Game"};
};

void BM_MergeViewFrameWhileDragging(benchmark::State& state) {
    FullBoard board;
    auto& input = board.world.System<engine::Input>();
    input.Enqueue({.action = engine::PointerEvent::Action::Down, .position = board.CellPoint(0)});
    board.world.Step(FullBoard::kFrame);
    int frame = 0;
    for (auto _ : state) {
        // The finger keeps moving, so every frame casts the drag ray.
        const float t = static_cast<float>(frame++ % 60) / 60.0f;
        input.Enqueue({.action = engine::PointerEvent::Action::Move,
                       .position = board.CellPoint(0) + (board.CellPoint(24) - board.CellPoint(0)) * t});
        board.world.Step(FullBoard::kFrame);
    }
}
BENCHMARK(BM_MergeViewFrameWhileDragging)->Unit(benchmark::kMicrosecond);

void BM_MergeViewRenderList(benchmark::State& state) {
    FullBoard board;
    const engine::Camera& camera = *engine::Camera::Main();
    engine::RenderList list;
    for (auto _ : state) {
        list = engine::CollectRenderList(board.world, camera.ViewMatrix(), camera.ProjectionMatrix(9.0f / 16.0f));
        benchmark::DoNotOptimize(list.opaque.data());
    }
    // What the list hands the renderer: on the software renderer vertices
    // are shaded on the frame's own thread, so they bound the frame.
    double vertices = 0.0;
    for (const auto* items : {&list.opaque, &list.transparent}) {
        for (const engine::RenderItem& item : *items) {
            if (item.mesh) vertices += static_cast<double>(item.mesh->VertexCount());
        }
    }
    state.counters["items"] = static_cast<double>(list.Size());
    state.counters["vertices"] = vertices;
}
BENCHMARK(BM_MergeViewRenderList)->Unit(benchmark::kMicrosecond);

void BM_SellAndGiveCycle(benchmark::State& state) {
    FullBoard board;
    game::UnitManager& roster = *game::Managers::UnitMan();
    game::GridManager& grid = *game::Managers::Grid();
    // Cell 24 is sold and bought again: spawn, its save and its release.
    for (auto _ : state) {
        roster.SellUnit(grid.GetUnit(24));
        roster.RandomSpawnUnit(3);
        board.world.Step(FullBoard::kFrame);
    }
}
BENCHMARK(BM_SellAndGiveCycle)->Unit(benchmark::kMicrosecond);

}  // namespace
