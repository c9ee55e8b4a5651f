// The merge board as a player sees it: the real game scene in a 540 x 960
// window on SDL's offscreen driver, with the screenshots written under the
// build tree (screenshots/) to be looked at. Skipped where no OpenGL context
// can be had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/camera/camera.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "game/board/grid_manager.h"
#include "game/core/define.h"
#include "game/core/managers.h"
#include "game/core/ui.h"
#include "game/data/pref_keys.h"
#include "game/flow/game_manager.h"
#include "game/game.h"

#ifdef MERGELANE_HAS_SDL
#include "scene_window.h"

namespace app::testing {
namespace {

class BoardLook : public SceneWindowTest {
protected:
    void SetUp() override {
        SceneWindowTest::SetUp();
        engine::Random::Seed(3);
    }

    // A save at `level` with every kind of cell content, then the merge view.
    void Open(int level, const std::string& board) {
        LoadSave({.level = level, .highLevel = 16, .coin = 640, .board = board});
        Run(2);
        if (level > 0) game::Managers::Game()->GameScene()->CloseLobbyUI();
        Run(40);
        // Two more set-ups, as two lost runs bring: the third offers a rewarded cell.
        game::Managers::Game()->StartStageSetting();
        game::Managers::Game()->StartStageSetting();
        Run(40);
    }

    static glm::vec2 Screen(const glm::vec3& at) {
        const glm::vec3 point = engine::Camera::Main()->WorldToScreenPoint(at);
        return {point.x, point.y};
    }

    // Holds a unit picked up over cell `from`, half way towards cell `to`.
    void HoldDrag(int from, int to) {
        auto& input = world->System<engine::Input>();
        const glm::vec2 a = Screen(game::GridManager::CellPosition(from));
        const glm::vec2 b = Screen(game::GridManager::CellPosition(to));
        input.Enqueue({.action = engine::PointerEvent::Action::Down, .position = a});
        Run(2);
        input.Enqueue({.action = engine::PointerEvent::Action::Move, .position = (a + b) * 0.5f});
        Run(2);
    }

    static float WidgetTop(const char* name) {
        auto* rect = game::Util::FindChild<engine::RectTransform>(
            &game::Managers::UI().SceneUI()->GetGameObject(), name, true);
        return rect != nullptr ? rect->ScreenBounds().y : 0.0f;
    }
    static float WidgetBottom(const char* name) {
        auto* rect = game::Util::FindChild<engine::RectTransform>(
            &game::Managers::UI().SceneUI()->GetGameObject(), name, true);
        return rect != nullptr ? rect->ScreenBounds().y + rect->ScreenBounds().h : 0.0f;
    }
};

TEST_F(BoardLook, AFiveRowBoardWithItsBinFitsBetweenTheCoinsAndTheSpawnButton) {
    // Levels 1 to 16 as shown, both boxes, free cells for the rewarded one.
    Open(40, "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,-1,-2,-3,3,-3,9,-3,-3,3");
    HoldDrag(19, 24);
    Shot("merge_5_rows.png");

    const float top = WidgetBottom("CoinText");
    const float bottom = WidgetTop("SpawnBtn");
    for (int i = 0; i < 25; ++i) {
        for (const glm::vec3 corner : {glm::vec3(-0.5f, 0, -0.5f), glm::vec3(0.5f, 0, -0.5f),
                                       glm::vec3(-0.5f, 0, 0.5f), glm::vec3(0.5f, 0, 0.5f)}) {
            const glm::vec2 at = Screen(game::GridManager::CellPosition(i) + corner);
            EXPECT_GT(at.x, 0.0f) << i;
            EXPECT_LT(at.x, static_cast<float>(kWindow.x)) << i;
            EXPECT_GT(at.y, top) << i;
            EXPECT_LT(at.y, bottom) << i;
        }
    }
    // The bin, one row beyond the board, with a unit standing on it.
    const glm::vec2 bin = Screen({2.0f, 1.2f, 3.5f});
    EXPECT_GT(bin.y, top);
    EXPECT_LT(bin.x, static_cast<float>(kWindow.x));
    EXPECT_NE(world->Find("WasteBasket"), nullptr);
    EXPECT_NE(world->Find("RewardedBox"), nullptr);
}

TEST_F(BoardLook, ATwoRowBoardAtStageLevelFive) {
    Open(5, "0,2,-1,5,8,-2,11,-3,-3,14,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3");
    Shot("merge_2_rows.png");
    EXPECT_NE(world->Find("RewardedBox"), nullptr);
    // No sell bin below stage level 8.
    HoldDrag(0, 7);
    EXPECT_EQ(world->Find("WasteBasket"), nullptr);
}

}  // namespace
}  // namespace app::testing
#endif
