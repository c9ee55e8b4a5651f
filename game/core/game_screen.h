#pragma once

namespace game {

// What the game's subsystems ask of the one game screen. The screen
// registers itself with the game manager when it is made; until then these
// calls have no one to go to and are skipped.
class GameScreen {
public:
    virtual void RefreshCoinText(int coin) = 0;
    virtual void CheckEnoughCoin() = 0;
    virtual void TempItemSetting() = 0;
    virtual void ShowNewLevelPopup(int newLevel) = 0;
    // True when no widget of the screen lies under the pointer, so that the
    // board is touched only where the screen shows nothing.
    virtual bool IsUITouch() const = 0;
    // Leaves the lobby for the merge view of the current stage.
    virtual void CloseLobbyUI() = 0;
    // The merge phase's buttons and counters.
    virtual void ShowMergeUI() = 0;

protected:
    ~GameScreen() = default;
};

}  // namespace game
