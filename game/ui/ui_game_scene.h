#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/routine/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/pointer_events.h"
#include "game/core/game_screen.h"
#include "game/core/ui.h"

namespace game {

class WindowUnit;

// The one screen of the game scene: the lobby and merge HUD, the goal panel,
// the ending with its roulette, the new-level popup, the boss intro, the
// reserve panel, the camera fade and the spawn-level banner. The game flow
// decides when panels open; this screen shows, hides and fills widgets and
// forwards button presses.
class UI_GameScene final : public UI_Scene, public GameScreen {
public:
    static constexpr std::string_view TemplateName = "UI_GameScene";

    UI_ENUM(Images, ClearPanel, GoalBG, Stage, MainCoinIcon, GoalImage, SpawnFillGauge, BossPopup,
            BossIconBG, BossIcon, BossTitle, NewLevelPopup, HighLight, NewLevelRewardBG, RVBar, RVArrow,
            RouletteHighLight, SettingPopup, TempItemImage, Transition, TempUnitShadow, SpawnLevelUp, StartHint)
    UI_ENUM(Buttons, StartBtn, SpawnBtn, NextBtn, NewLevelNTBtn, NewLevelRVBtn, NewLevelNormalGetBtn,
            RouletteRVBtn, SettingBtn, SettingExitBtn, HapticButton, AudioButton, TempItemBtn, PlayBtn,
            StarterPackBtn, LobbyBtn)
    UI_ENUM(Texts, CoinText, GoalCountText, SpawnPriceText, SpawnCountText, SpawnLevelText, LeftStageText,
            CenterStageText, RightStageText, RVCoinText, NewLevelText, Unit1LevelText, Unit2LevelText,
            EndingCoinText, TempItemCountText, TimeText, TempItemLevelText, SpawnLevelUpText, StartHintText)

    // Anchored x of a settings switch's knob.
    static constexpr float kSwitchOnX = 71.0f;
    static constexpr float kSwitchOffX = -71.0f;

    void Init() override;

    // Game screen and lobby HUD.
    bool IsUITouch() const override;
    void RefreshCoinText(int coin) override;
    void RefreshSpawnBtnPriceText() override;
    void CheckEnoughCoin() override;
    void ShowLobbyUI() override;
    void CloseLobbyUI() override;
    // The cross-promotion button belongs to the lobby.
    void SetCrossPromotionShown(bool shown);
    void ShowMergeUI() override;
    void CloseMergeUI() override;
    // Shakes the start button and shows, above the board, what to do first.
    void ShowStartRefused(bool boxOnBoard) override;
    static constexpr std::string_view kBuyFirstHint = "BUY A SOLDIER FIRST!";
    static constexpr std::string_view kOpenBoxFirstHint = "TAP A BOX TO OPEN IT!";
    void CloseInGameUI();
    void RefreshSpawnCount() override;
    void SetGoalText(int count) override;
    void SetNormalStageGoal() override;
    void SetStageText();
    void ShowSettingPopup();
    void CloseSettingPopup();
    void OnOffHaptic(bool isOn);
    void OnOffAudio(bool isOn);
    void SetTimerText(const std::string& time) override;
    void OFFStarterPackBtn() override;
    void OpenStarterPack() override;

    // Ending, roulette and new-level popup.
    void ShowEndingUI() override;
    void CloseEndingUI() override;
    void StartRouletteTween();
    void ChangeRouletteInfo(int value);
    void StopRoulette();
    void GetRouletteRV();
    void GetCoinEffect(int count);
    void ShowNewLevelPopup(int newLevel) override;
    void CloseNewLevelPopup();
    void GetNewLevelRV();
    // The screen's own popups that are open now (settings, boss intro,
    // new level, ending), in drawing order; they sit below UI_Popups.
    std::vector<std::string> OpenPanels() const;
    // The close of the topmost open panel that has one and shows it: the
    // settings' exit, the new-level popup's no-thanks once it appears.
    engine::Button* BackButton() const override;
    // The multiplier of the roulette field at an arrow's anchored x.
    static int RouletteFieldAt(float arrowX, float leftPivot, float rightPivot);
    int RouletteValue() const { return _rouletteValue; }

    // Boss intro, reserve panel, camera fade, spawn-level banner.
    void ShowBossStageUI() override;
    void TempItemSetting() override;
    void CamTransitionUI(bool isGoToLobby);
    void ShowSpawnLevelUp() override;

protected:
    void Start() override;

private:
    void WireButtons();
    // Keeps a display-only unit at a widget's spot while nothing covers the screen.
    void AttachSpot(engine::Component* unit, std::string_view spotName);
    bool IsCovered() const;
    bool StarterPackOfferRuns() const;
    void SetActive(Images image, bool active);
    void SetActive(Buttons button, bool active);
    void SetActive(Texts text, bool active);

    engine::Routine RouletteTracking();
    engine::Routine CoinFlight(int count, glm::vec3 target);
    engine::Routine NewLevelOpening(int newLevel);
    void PlaceReserveItem(const std::string& token);

    mutable std::vector<engine::RaycastResult> _results;
    engine::Ref<engine::GraphicRaycaster> _gr;
    std::string _boxGoalSprite;
    engine::Tween _highLightTw;
    engine::Tween _startShakeTw;
    engine::Tween _startHintTw;
    float _startBtnRestX = 0.0f;
    engine::RoutineHandle _newLevelDelayCo;
    engine::RoutineHandle _rouletteCo;
    engine::Sequence _rouletteSeq;
    glm::vec3 _arrowStartPos{1.0f, 1.0f, 1.0f};
    float _rouletteLeftPivot = 0.0f;
    float _rouletteRightPivot = 0.0f;
    int _rouletteValue = 0;
};

// Registers "UI_GameScene", "UI_StarterPack" and "CoinEffect".
void RegisterScreenTemplates();

}  // namespace game
