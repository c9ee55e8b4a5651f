// The run as a player sees it: the real game scene in a 540 x 960 window on
// SDL's offscreen driver, the lane at the start, mid-fight and at the chests,
// and the lobby's camp, with the screenshots written under the build tree
// (screenshots/) to be looked at.
#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>

#include "engine/camera/camera.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/rect_transform.h"
#include "game/core/managers.h"
#include "game/core/ui.h"
#include "game/data/pref_keys.h"
#include "game/flow/game_manager.h"
#include "game/game.h"
#include "game/run/camp_manager.h"
#include "game/units/unit_controller.h"
#include "game/run/wood_manager.h"

#ifdef MERGELANE_HAS_SDL
#include "scene_window.h"

namespace app::testing {
namespace {

// Ten units of levels 0 to 4 against every kind of lane object.
constexpr const char* kLane =
    "3 3 R 3 3\n6 W 6 T 6\n12 12 A3 12 12\n20 20 20 W 20\n40 40 40 40 40\n60 R 60 60 60";

class RunLook : public SceneWindowTest {
protected:
    // Seeds a save whose stored lane belongs to the stage being opened, then runs 40 frames so
    // that the lobby is up before a test looks at it. The ten units fill cells 0 to 9.
    void Open(int level) {
        LoadSave({.level = level,
                  .highLevel = 5,
                  .coin = 230,
                  .board = "2,3,4,3,1,1,2,3,2,0,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3"},
                 [level] {
                     engine::Prefs::SetInt(game::PrefKeys::WoodCount, 45);
                     engine::Prefs::SetInt(game::PrefKeys::CampLevel, 4);
                     engine::Prefs::SetInt(game::PrefKeys::WoodFillCount, 480);
                     engine::Prefs::SetInt(game::PrefKeys::StageLevel, level);
                     engine::Prefs::SetString(game::PrefKeys::StageData, kLane);
                 });
        Run(40);
    }

    static glm::vec2 Screen(const glm::vec3& at) {
        const glm::vec3 point = engine::Camera::Main()->WorldToScreenPoint(at);
        return {point.x, point.y};
    }
    // The bounds are strict: a point exactly on the window's edge counts as outside.
    static bool InWindow(const glm::vec2& at) {
        return at.x > 0 && at.x < static_cast<float>(kWindow.x) && at.y > 0 && at.y < static_cast<float>(kWindow.y);
    }
    // A missing widget gives 0. The callers expect points with a positive y to lie above it, so
    // their comparison then fails instead of passing by accident.
    static float WidgetTop(const char* name) {
        auto* rect = game::Util::FindChild<engine::RectTransform>(
            &game::Managers::UI().SceneUI()->GetGameObject(), name, true);
        return rect != nullptr ? rect->ScreenBounds().y : 0.0f;
    }
};

TEST_F(RunLook, TheLobbyShowsTheCampAndItsWoodButtonAbovePlay) {
    Open(6);
    Shot("lobby_camp.png");
    const float play = WidgetTop("PlayBtn");
    const glm::vec2 camp = Screen({0.0f, 1.0f, game::CampManager::kCampZ});
    EXPECT_TRUE(InWindow(camp));
    // Screen y grows downwards, so the smaller value is the higher place.
    EXPECT_LT(camp.y, play);
    const engine::Transform& button = game::Managers::Wood()->Button()->GetTransform();
    const glm::vec2 at = Screen(button.Position());
    EXPECT_TRUE(InWindow(at));
    EXPECT_LT(at.y, play);
}

TEST_F(RunLook, TheCameraKeepsTheLeadUnitInViewFromTheStartToTheChests) {
    Open(6);
    game::Managers::Game()->GameScene()->CloseLobbyUI();
    // Gives the view 60 frames to leave the lobby before the run starts.
    Run(60);
    game::GameManager& flow = *game::Managers::Game();
    flow.StartGame();
    Run(20);
    Shot("run_start.png");
    const game::UnitController& run = *game::Managers::UnitCon();
    // Ends when a unit reaches the chests, when no unit is left, or after 600 frames. In the last
    // two cases the goal count is still 0 and the assertion after the loop fails.
    for (int frame = 0; frame < 600 && run.Count() > 0; ++frame) {
        Run(1);
        if (frame == 80) Shot("run_fight.png");
        // Samples every tenth frame, and only while there is a lead unit to project.
        if (frame % 10 == 0 && run.GetLeadUnit() != nullptr) {
            EXPECT_TRUE(InWindow(Screen(run.GetLeadUnit()->Position()))) << frame;
        }
        if (flow.CurrentGoalCount() > 0) break;
    }
    ASSERT_GT(flow.CurrentGoalCount(), 0);
    // A dozen more frames let the chests react before the picture is taken.
    Run(12);
    Shot("run_chests.png");
}

}  // namespace
}  // namespace app::testing
#endif
