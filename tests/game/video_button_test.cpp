/*
 * Checks how buttons that offer a video look and behave as videos come and go, using a sandboxed
 * ad service whose supply each test sets. The tests open a board with that supply, show the
 * starter pack or place a rewarded cell, and compare drawn colours, load counts and icons.
 */
#include <gtest/gtest.h>

#include <string>

#include "board_ads_fixture.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "game/core/ui.h"
#include "game/ui/ui_starter_pack.h"
#include "game/ui/video_button_look.h"

namespace game {
namespace {

using testing_support::BoardAdsTest;

class VideoButtonTest : public BoardAdsTest {
protected:
    engine::Button& OpenStarterPack() {
        UI_StarterPack* popup = Managers::UI().ShowPopupUI<UI_StarterPack>();
        StepSeconds(0.5f);
        return *Util::FindChild<engine::Button>(&popup->GetGameObject(), "RVBtn", true);
    }
};

TEST_F(VideoButtonTest, AVideoButtonIsDimmedWhileNoVideoIsReadyAndAPressStillAsksForOne) {
    // Without fill no request brings a video, so the button is checked in its waiting state.
    Open(Cells({0}), {.fill = false, .loadSeconds = 0.0});
    ASSERT_FALSE(Ostrevan::AdsManager::IsRewardedReady());
    engine::Button& button = OpenStarterPack();
    const auto* look = button.GetGameObject().GetComponent<VideoButtonLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->Dimmed());
    // Dimming is only a look: the button has to stay pressable, because the press is what asks for
    // a video.
    EXPECT_TRUE(button.Interactable());
    const glm::vec4 dimmed = button.targetGraphic->DrawnColor();
    EXPECT_LT(dimmed.g, button.targetGraphic->color.g);

    // Loads may have been tried already, so only the increase after the press counts.
    const int loads = sandbox->Ads().Counters().loads;
    button.onClick.Invoke();
    StepSeconds(0.5f);
    EXPECT_GT(sandbox->Ads().Counters().loads, loads) << "the press did not ask for a video";

    // A video comes in: the button shows in its own colours again.
    sandbox->Ads().Configure({.fill = true, .loadSeconds = 0.0});
    // Waits in steps of one second for up to 120 seconds, and the assertion below fails if none
    // came.
    for (int second = 0; second < 120 && !Ostrevan::AdsManager::IsRewardedReady(); ++second) StepSeconds(1.0f);
    ASSERT_TRUE(Ostrevan::AdsManager::IsRewardedReady());
    // The look is renewed at intervals, so the wait is slightly longer than one of them.
    StepSeconds(VideoButtonLook::kCheckSeconds + 0.1f);
    EXPECT_FALSE(look->Dimmed());
    EXPECT_EQ(button.targetGraphic->DrawnColor(), button.targetGraphic->color);
}

TEST_F(VideoButtonTest, AGrantedPackLeavesItsVideoButtonNonInteractableWhileNoVideoIsReady) {
    Open(Cells({0}), {.fill = false, .loadSeconds = 0.0});
    engine::Button& button = OpenStarterPack();
    Managers::Game()->GetStarterPack();
    StepSeconds(0.5f);
    EXPECT_FALSE(button.Interactable());
    // Exactly the disabled tint, with no video dimming multiplied on top of it.
    EXPECT_EQ(button.targetGraphic->DrawnColor(), button.targetGraphic->color * button.disabledColor);
}

TEST_F(VideoButtonTest, TheRewardedCellCarriesTheVideoButtonsIcon) {
    Open(Cells({0}), {.fill = true, .loadSeconds = 0.0});
    const int cell = PlaceRewarded();
    // A negative result means no cell was placed, and it must not be used as an index.
    ASSERT_GE(cell, 0);
    const auto icons = Grid().Cell(cell)->GetRVItem()->GetGameObject().GetComponentsInChildren<engine::SpriteRenderer>();
    bool marked = false;
    for (const engine::SpriteRenderer* icon : icons) {
        marked = marked || (icon->GetSprite() != nullptr && icon->GetSprite()->Name() == "IconVideo");
    }
    EXPECT_TRUE(marked);
}

}  // namespace
}  // namespace game
