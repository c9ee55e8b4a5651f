// The boss intro, the reserve panel, the camera fade and the spawn-level banner.
#include <string>

#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/core/define.h"
#include "game/core/managers.h"
#include "game/core/sound.h"
#include "game/data/temp_item_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/lifecycle_hooks.h"
#include "game/ui/ui_game_scene.h"

namespace game {

// Opens the boss popup, lets the icon fly from it to the place of the goal image, and then brings
// up the merge UI. The goal count stays hidden, as a boss stage shows the boss icon there instead.
void UI_GameScene::ShowBossStageUI() {
    SetActive(Images::GoalBG, true);
    SetActive(Images::GoalImage, false);
    SetActive(Texts::GoalCountText, false);
    engine::Image* popup = GetImage(Images::BossPopup);
    engine::Image* iconBG = GetImage(Images::BossIconBG);
    engine::Image* icon = GetImage(Images::BossIcon);
    engine::Image* title = GetImage(Images::BossTitle);
    engine::Image* goal = GetImage(Images::GoalImage);
    // Without one of these images the intro is skipped, but the merge UI must still come up, since
    // the end of the intro is what normally shows it.
    if (popup == nullptr || iconBG == nullptr || icon == nullptr || title == nullptr || goal == nullptr) {
        ShowMergeUI();
        return;
    }
    icon->GetTransform().SetLocalScale(glm::vec3(0.0f));
    // An earlier intro leaves the icon at the goal's size and place, so both are taken from its
    // background again before it grows.
    icon->Rect().sizeDelta = iconBG->Rect().sizeDelta;
    icon->Rect().SetAnchoredPosition(iconBG->Rect().AnchoredPosition());
    popup->GetGameObject().SetActive(true);

    // Position and size of the goal image are the targets of the flight and are fixed when the
    // tweens are built, so the layout is brought up to date before they are read.
    goal->Rect().ForceUpdate();
    const glm::vec3 goalAt = goal->GetTransform().Position();
    const glm::vec2 goalSize = goal->Rect().Size();
    using engine::Ease;
    engine::Sequence intro = engine::Tweens::NewSequence();
    intro.Insert(0.0f, engine::UiTweens::Fade(*popup, 220.0f / 255.0f, 0.3f));
    intro.Insert(0.0f, engine::Tweens::ScaleX(title->GetTransform(), 1.0f, 0.3f).SetEase(Ease::OutBack));
    intro.Insert(0.3f, engine::Tweens::Scale(iconBG->GetTransform(), 1.0f, 0.3f).SetEase(Ease::OutBack));
    intro.Insert(0.3f, engine::Tweens::Scale(icon->GetTransform(), 1.0f, 0.3f).SetEase(Ease::OutBack));
    // The entrance is over at 0.6 on the sequence's timeline and the picture stands still until
    // 1.6, where everything below begins.
    intro.Insert(1.6f, engine::Tweens::Scale(iconBG->GetTransform(), 0.0f, 0.5f).SetEase(Ease::InBack));
    intro.Insert(1.6f, engine::Tweens::ScaleX(title->GetTransform(), 0.0f, 0.5f).SetEase(Ease::InBack));
    // The icon has its final size at 2.2 but travels on until 2.8, as the moves below take 1.2.
    intro.Insert(1.6f, engine::UiTweens::SizeDelta(icon->Rect(), goalSize, 0.6f));
    // The boss camera goes off when the popup has faded, while the icon is still on its way.
    intro.Insert(1.6f, engine::UiTweens::Fade(*popup, 0.0f, 0.6f).OnComplete([] {
        if (GameManager* flow = Managers::Game()) flow->OffBossCam();
    }));
    // The goal panel is off the middle: the icon flies across to it as well as up.
    intro.Insert(1.6f, engine::Tweens::MoveX(icon->GetTransform(), goalAt.x, 1.2f));
    intro.Insert(1.6f, engine::Tweens::MoveY(icon->GetTransform(), goalAt.y, 1.2f));
    intro.SetEase(Ease::InSine);
    intro.OnComplete([this] {
        // The goal image takes over where the flying icon has just arrived, at the same size, so
        // the change from one to the other hardly shows.
        if (engine::Image* goalImage = GetImage(Images::GoalImage)) {
            goalImage->sprite = "BOSS_ICON_BIG";
            goalImage->GetGameObject().SetActive(true);
        }
        ShowMergeUI();
        SetActive(Images::BossPopup, false);
    });
}

// Sets the reserve button up for the token that is next in line. PlaceReserveItem calls it again
// after using one, so the button moves on through the reserve and disappears when it is empty.
void UI_GameScene::TempItemSetting() {
    TempItemManager* reserve = Managers::TempItem();
    engine::Button* button = GetButton(Buttons::TempItemBtn);
    if (reserve == nullptr || button == nullptr) return;
    if (reserve->IsEmptyTempItem()) {
        button->GetGameObject().SetActive(false);
        return;
    }
    if (engine::Text* count = GetText(Texts::TempItemCountText)) count->text = reserve->GetTempItemCount();
    button->GetGameObject().SetActive(true);
    const std::string token = reserve->GetTempItemInfo();
    if (token.empty()) return;
    if (token == "NBox" || token == "PBox") {
        reserve->OffUnit();
        SetActive(Images::TempItemImage, true);
        SetActive(Images::TempUnitShadow, false);
        if (engine::Image* image = GetImage(Images::TempItemImage)) image->sprite = token;
    } else {
        // A token that isn't a box has to be a number, as std::stoi throws on other text. Levels
        // count from 0 here and from 1 on screen: "4" reads "Lv5".
        const int level = std::stoi(token);
        SetActive(Images::TempItemImage, false);
        SetActive(Images::TempUnitShadow, true);
        if (engine::Text* text = GetText(Texts::TempItemLevelText)) text->text = "Lv" + std::to_string(level + 1);
        reserve->SetTempItemUnit(level);
    }
    // The token is captured by value, because the click comes after this local string is gone.
    Extension::AddButtonEvent(*button, [this, token] { PlaceReserveItem(token); });
}

void UI_GameScene::PlaceReserveItem(const std::string& token) {
    Managers::Sound().Play("NewLevelPopup", 1.0f);
    // On a full board the token stays in the reserve for a later try.
    if (lifecycle::IsBoardFull()) return;
    if (token == "NBox" || token == "PBox") {
        lifecycle::PlaceBox(token == "PBox");
    } else {
        lifecycle::PlaceUnit(std::stoi(token));
    }
    // The token is used up after it has been placed, and the button is then set up for the next
    // one.
    if (TempItemManager* reserve = Managers::TempItem()) reserve->UseTempItem();
    TempItemSetting();
}

void UI_GameScene::CamTransitionUI(bool isGoToLobby) {
    engine::Image* fade = GetImage(Images::Transition);
    if (fade == nullptr) return;
    fade->GetGameObject().SetActive(true);
    // On the way to the lobby the screen is black from the start, so the first fade changes
    // nothing visible. Otherwise it darkens over 0.3 seconds; after that it holds for 0.2 and
    // clears in 0.3, which makes 0.8 in all.
    if (isGoToLobby) fade->color = {0.0f, 0.0f, 0.0f, 1.0f};
    engine::Ref<engine::Image> fadeRef(fade);
    engine::Tweens::NewSequence()
        .Append(engine::UiTweens::Fade(*fade, 1.0f, 0.3f).SetEase(engine::Ease::InSine))
        .AppendInterval(0.2f)
        .Append(engine::UiTweens::Fade(*fade, 0.0f, 0.3f).SetEase(engine::Ease::OutSine))
        .AppendCallback([fadeRef] {
            if (engine::Image* image = fadeRef.Get()) image->GetGameObject().SetActive(false);
        });
}

void UI_GameScene::ShowSpawnLevelUp() {
    const GameManager* flow = Managers::Game();
    if (engine::Text* text = GetText(Texts::SpawnLevelUpText); text != nullptr && flow != nullptr) {
        text->text = "SPAWN UNIT LEVEL " + std::to_string(flow->SpawnLevel + 1);
    }
    engine::Image* banner = GetImage(Images::SpawnLevelUp);
    if (banner == nullptr) return;
    engine::Transform& tr = banner->GetTransform();
    tr.SetLocalScale(glm::vec3(0.0f));
    banner->GetGameObject().SetActive(true);
    engine::Tweens::Scale(tr, 1.0f, 0.5f).SetEase(engine::Ease::OutBack);
    engine::Ref<engine::Image> bannerRef(banner);
    // Both scale tweens are created now, and the delay keeps them apart: the banner is open at 0.5
    // seconds, starts to close at 2.0 and is hidden at 2.5.
    engine::Tweens::Scale(tr, 0.0f, 0.5f).SetEase(engine::Ease::InBack).SetDelay(2.0f).OnComplete([bannerRef] {
        if (engine::Image* image = bannerRef.Get()) image->GetGameObject().SetActive(false);
    });
}

}  // namespace game
