// The sandbox's test ad as a player sees it: a rewarded video asked for from
// a rewarded cell of the real game scene in a window, its screenshot in
// screenshots/ under the build tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "app/service_session.h"
#include "engine/camera/camera.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/resource/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/graphic.h"
#include "game/board/grid_manager.h"
#include "game/board/merge_grid.h"
#include "game/core/managers.h"
#include "game/data/pref_keys.h"
#include "game/flow/game_manager.h"
#include "game/game.h"
#include "game_process.h"
#include "sandbox/sandbox_services.h"
#include "services/ads/ads_manager.h"

#ifdef MERGELANE_HAS_SDL
#include "scene_window.h"

namespace app::testing {
namespace {

class AdLook : public SceneWindowTest {
protected:
    void SetUp() override {
        SceneWindowTest::SetUp();
        engine::Random::Seed(5);
    }

    void TearDown() override {
        _services.End();
        SceneWindowTest::TearDown();
    }

    // Stage level 4 on the merge board, the services started after the
    // scene as the app starts them, and every ad format made and loaded.
    void Open() {
        LoadSave({.level = 4,
                  .highLevel = 7,
                  .coin = 320,
                  .board = "0,2,-1,3,-3,5,-3,1,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3"});
        _services.Start(*world, _data.Path(), /*headless=*/true);
        Run(2);
        game::Managers::Game()->GameScene()->CloseLobbyUI();
        Run(60);
        const auto ready = [] { return Ostrevan::AdsManager::GetRewarded() != nullptr && Ostrevan::AdsManager::IsRewardedReady(); };
        for (int frame = 0; frame < 60 * 10 && !ready(); ++frame) Run(1);
        ASSERT_TRUE(Ostrevan::AdsManager::IsRewardedReady());
    }

    void Tap(glm::vec2 at) {
        auto& input = world->System<engine::Input>();
        input.Enqueue({.action = engine::PointerEvent::Action::Down, .position = at});
        Run(1);
        input.Enqueue({.action = engine::PointerEvent::Action::Up, .position = at});
        Run(1);
    }

    static glm::vec2 CellPoint(int index) {
        const glm::vec3 at = engine::Camera::Main()->WorldToScreenPoint(game::GridManager::CellPosition(index));
        return {at.x, at.y};
    }

    engine::GameObject* Find(const std::string& name) const { return world->Find(name); }
    // The on-screen rectangle of a widget of the test ad, or nothing.
    engine::ScreenRect Bounds(const std::string& name) const {
        engine::GameObject* object = Find(name);
        auto* rect = object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
        return rect != nullptr ? rect->ScreenBounds() : engine::ScreenRect{};
    }

    // The cameras that draw over the widgets and are on.
    int CamerasOverWidgets() const {
        int count = 0;
        for (const engine::Camera* camera : world->FindObjectsOfType<engine::Camera>()) {
            count += camera->overUi && camera->IsActiveAndEnabled();
        }
        return count;
    }

    TempDir _data;
    ServiceSession _services;
};

TEST_F(AdLook, ARewardedVideoFromTheBoardCoversTheGameWithItsCountdownAndCloseButton) {
    Open();
    sandbox::SandboxAdNetwork& ads = _services.Sandbox()->Ads();
    // Two more set-ups, as two lost runs bring: the third offers a rewarded cell.
    game::Managers::Game()->StartStageSetting();
    game::Managers::Game()->StartStageSetting();
    Run(20);
    int cell = -1;
    for (int i = 0; i < game::Managers::Grid()->CellCount(); ++i) {
        if (game::Managers::Grid()->Cell(i)->GetRVItem() != nullptr) cell = i;
    }
    ASSERT_GE(cell, 0);
    Tap(CellPoint(cell));
    ASSERT_EQ(ads.Showing(), Ostrevan::AdFormat::Rewarded);
    Run(75);
    Shot("test_ad_rewarded.png");

    // The card fills the window, the close button sits inside it, top right,
    // and the countdown has moved on.
    const engine::ScreenRect card = Bounds("TestAdBackground");
    EXPECT_LE(card.x, 0.0f);
    EXPECT_LE(card.y, 0.0f);
    EXPECT_GE(card.x + card.w, static_cast<float>(kWindow.x));
    EXPECT_GE(card.y + card.h, static_cast<float>(kWindow.y));
    const engine::ScreenRect close = Bounds("TestAdCloseButton");
    EXPECT_GT(close.x, kWindow.x / 2.0f);
    EXPECT_LT(close.x + close.w, static_cast<float>(kWindow.x));
    EXPECT_GT(close.y, 0.0f);
    EXPECT_LT(close.y, kWindow.y / 4.0f);
    const auto* countdown = Find("TestAdCountdown")->GetComponent<engine::Text>();
    EXPECT_EQ(countdown->text, "Reward in 4 s");
    // Nothing of the game is drawn over it, not even the units that the
    // window camera draws over the game's own widgets.
    EXPECT_EQ(CamerasOverWidgets(), 0);

    // Closed by its button before the countdown ends: no reward, and the
    // rewarded cell counts on.
    const int rewards = ads.Counters().rewards;
    Tap({close.x + close.w / 2.0f, close.y + close.h / 2.0f});
    Run(2);
    EXPECT_FALSE(ads.Showing());
    EXPECT_EQ(Find("SandboxTestAd"), nullptr);
    EXPECT_EQ(ads.Counters().rewards, rewards);
    EXPECT_NE(game::Managers::Grid()->Cell(cell)->GetRVItem(), nullptr);
    EXPECT_EQ(CamerasOverWidgets(), 1);
}

}  // namespace
}  // namespace app::testing
#endif
