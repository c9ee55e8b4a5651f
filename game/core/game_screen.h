#pragma once

namespace game {

// What the player data and the reserve list tell the game's one screen. The
// screen registers itself with the game manager when it is made; until then
// these calls have no one to go to and are skipped.
class GameScreen {
public:
    virtual void RefreshCoinText(int coin) = 0;
    virtual void CheckEnoughCoin() = 0;
    virtual void TempItemSetting() = 0;
    virtual void ShowNewLevelPopup(int newLevel) = 0;

protected:
    ~GameScreen() = default;
};

}  // namespace game
