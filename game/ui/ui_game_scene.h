#pragma once

#include <string_view>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/ui/pointer_events.h"
#include "game/core/game_screen.h"
#include "game/core/ui.h"

namespace game {

// The one screen of the game scene. This build carries what the board needs
// of it: the coin counter, the lobby's play button, the spawn button with its
// price and the start button of the merge phase.
class UI_GameScene : public UI_Scene, public GameScreen {
public:
    static constexpr std::string_view TemplateName = "UI_GameScene";

    UI_ENUM(Images, MainCoinIcon)
    UI_ENUM(Buttons, StartBtn, SpawnBtn, PlayBtn)
    UI_ENUM(Texts, CoinText, SpawnPriceText)

    void Init() override;

    void RefreshCoinText(int coin) override;
    void RefreshSpawnBtnPriceText();
    void CheckEnoughCoin() override;
    // The reserve panel and the new-level popup are not on this screen yet.
    void TempItemSetting() override {}
    void ShowNewLevelPopup(int /*newLevel*/) override {}
    bool IsUITouch() const override;
    void CloseLobbyUI() override;
    void ShowMergeUI() override;

protected:
    void Start() override;

private:
    engine::Routine StartStageLater();

    mutable std::vector<engine::RaycastResult> _results;
};

// The screen's template: its widgets laid out for the 1080 x 1920 reference.
void RegisterGameSceneTemplate();

}  // namespace game
