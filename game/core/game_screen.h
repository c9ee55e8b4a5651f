#pragma once

#include <string>

namespace game {

// What the rest of the game tells its one screen. The screen registers
// itself with the game manager when it is made; until then these calls have
// no one to go to and are skipped.
class GameScreen {
public:
    // Player data and the reserve list.
    virtual void RefreshCoinText(int coin) = 0;
    virtual void CheckEnoughCoin() = 0;
    virtual void TempItemSetting() = 0;
    virtual void ShowNewLevelPopup(int newLevel) = 0;
    // True when no widget of the screen lies under the pointer, so that the
    // board is touched only where the screen shows nothing.
    virtual bool IsUITouch() const = 0;

    // The game flow's phases.
    virtual void ShowLobbyUI() = 0;
    virtual void CloseLobbyUI() = 0;
    virtual void ShowMergeUI() = 0;
    virtual void CloseMergeUI() = 0;
    // The start button was pressed with no unit on the board: the run does not
    // start, and the player is told why (open a box first when there is one).
    virtual void ShowStartRefused(bool boxOnBoard) = 0;
    virtual void SetNormalStageGoal() = 0;
    virtual void SetGoalText(int count) = 0;
    virtual void ShowBossStageUI() = 0;
    virtual void ShowEndingUI() = 0;
    virtual void CloseEndingUI() = 0;

    // Purchases and the spawn level.
    virtual void RefreshSpawnBtnPriceText() = 0;
    virtual void RefreshSpawnCount() = 0;
    virtual void ShowSpawnLevelUp() = 0;

    // The starter pack offer.
    virtual void SetTimerText(const std::string& time) = 0;
    virtual void OFFStarterPackBtn() = 0;
    virtual void OpenStarterPack() = 0;

protected:
    ~GameScreen() = default;
};

}  // namespace game
