/*
 * Drives the game through lobby, merge phase, run and judging, and keeps stage level and spawn
 * progress in the preference store. GoToLobby shows the lobby, MergeCamTransition and
 * StartStageSetting open the merge phase, StartGame begins the run and CheckStageClear has it
 * judged. A lost run returns to merging through ResetStage; a won one raises the level in
 * WinStage, and NextStage leads back to the lobby. Board, lane and army work goes through the
 * lifecycle hooks. Init must run before Start, which uses the levels it loads.
 */
#include "game/flow/game_manager.h"

#include "game/core/balance.h"

#include <algorithm>
#include <array>

#include "engine/prefs/prefs.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "game/board/grid_zone.h"
#include "game/units/window_unit.h"
#include "game/core/define.h"
#include "game/core/hp_color.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/core/sound.h"
#include "game/data/data_manager.h"
#include "game/data/pref_keys.h"
#include "game/data/stored_value.h"
#include "game/flow/background_manager.h"
#include "game/flow/cameras.h"
#include "game/flow/lifecycle_hooks.h"

namespace game {
namespace {

constexpr float kJudgeDelay = 0.3f;
constexpr float kRetryDelay = 0.6f;
// From this stage level on a run may be followed by an interstitial, and a
// rewarded cell is offered at every third set-up.
constexpr int kFirstAdLevel = 4;
constexpr int kReviewLevel = 4;

}  // namespace

void GameManager::Init() {
    Level = ReadStoredInt(PrefKeys::Level, 0);
    // Read before the count, whose upper bound is taken from this level.
    SpawnLevel = ReadStoredInt(PrefKeys::SpawnLevel, 0);
    // Below the spawn level's target: a count past it would never meet it.
    SpawnCount = ReadStoredInt(PrefKeys::SpawnCount, 0, 0,
                               Define::GetTargetSpawnCount(SpawnLevel) - 1);

    // The stored 1 limits the report for level 0 to one per save, although Init runs at each scene
    // load.
    if (ReadStoredInt(PrefKeys::ClearZero, 0) == 0) {
        engine::Prefs::SetInt(PrefKeys::ClearZero, 1);
        lifecycle::ReportStageCleared(0);
    }
    // Init runs at every game scene load, on a manager that outlives scenes.
    lifecycle::StopHearingInterstitials(_interstitialSubscription);
    _interstitialSubscription = lifecycle::OnInterstitialClosed([this] { OnInterstitialClosed(); });

    // The stored flags mean "off", so an absent key, read as 0, leaves haptics and sound on.
    IsOnHaptic = ReadStoredInt(PrefKeys::IsHaptic, 0) == 0;
    IsOnAudio = ReadStoredInt(PrefKeys::IsAudio, 0) == 0;

    _isGetStarterPack = ReadStoredInt(PrefKeys::StarterPack, 0) == 1;
    IsShowStarterPack = ReadStoredInt(PrefKeys::ShowStarterPack, 0) == 1;
    IsStarterPackTimeOut = ReadStoredInt(PrefKeys::StarterPackTimeOut, 0) == 1;
}

void GameManager::Start() {
    SpawnUnitSetting();
    if (auto* rush = _rushCam.Get()) _rushCamLock = rush->GetComponent<LockCameraZ>();
    // Level stays 0 until the first win, so a new player starts with the lobby panels closed.
    if (Level <= 0) {
        if (GameScreen* screen = GameScene()) screen->CloseLobbyUI();
    }
    if (StarterPackOfferRuns()) StartStarterPackTimer();
}

// The subscribed callback holds a plain pointer to this manager and must not outlive it.
void GameManager::OnDestroy() {
    lifecycle::StopHearingInterstitials(_interstitialSubscription);
    _interstitialSubscription = 0;
}

int GameManager::StageCoinValueFor(int level) {
    const Balance& balance = Balance::Current();
    // The integer division comes first, so the value rises once every five levels: levels 0 to 4
    // give the base, 5 to 9 one step more, and level 12 the base plus two steps.
    return level / 5 * balance.stageCoinsStep + balance.stageCoinsBase;
}

int GameManager::GridSizeFor(int level) {
    if (level <= 7) return 2;
    if (level <= 20) return 3;
    if (level <= 35) return 4;
    return 5;
}

glm::vec4 GameManager::GetHPColor(float value) { return HpColor(value); }

void GameManager::SpawnUnitSetting() {
    engine::GameObject* unit = Managers::Resource().Instantiate("WindowUnit", &GetTransform());
    if (unit == nullptr) return;
    _spawnUnit = unit->GetComponentInChildren<WindowUnit>(true);
    if (WindowUnit* preview = _spawnUnit.Get()) {
        preview->Setting(SpawnLevel);
        // Facing the player; the screen puts it beside the spawn button.
        preview->GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
        // Shown with the merge phase.
        preview->GetGameObject().SetActive(false);
    }
}

void GameManager::SetGridZone(GridZone* zone) { _gridZone = zone; }

GridZone* GameManager::GetGridZone() const { return _gridZone.Get(); }

WindowUnit* GameManager::SpawnPreview() const { return _spawnUnit.Get(); }

void GameManager::ShowSpawnPreview(bool shown) {
    if (WindowUnit* preview = _spawnUnit.Get()) preview->GetGameObject().SetActive(shown);
}

void GameManager::AddSpawnCount() {
    ++SpawnCount;
    // Equality is enough because Init loads a count below the target and a level-up restarts it at
    // 0. With a target of 5, say, a count of 4 becomes 5, the level rises and 0 is stored. Neither
    // value is flushed here.
    if (SpawnCount == Define::GetTargetSpawnCount(SpawnLevel)) {
        // Purchases go on at the highest unit level a save holds.
        SpawnLevel = std::min(SpawnLevel, Define::MaxUnitLevel - 1) + 1;
        SpawnCount = 0;
        if (GameScreen* screen = GameScene()) {
            screen->RefreshSpawnBtnPriceText();
            screen->ShowSpawnLevelUp();
        }
        engine::Prefs::SetInt(PrefKeys::SpawnLevel, SpawnLevel);
        if (WindowUnit* preview = _spawnUnit.Get()) {
            preview->Setting(SpawnLevel);
            engine::Tweens::Scale(preview->GetTransform(), 0.9f, 0.3f)
                .SetEase(engine::Ease::InSine)
                .SetLoops(2, engine::LoopType::Yoyo);
        }
    }
    engine::Prefs::SetInt(PrefKeys::SpawnCount, SpawnCount);
    if (GameScreen* screen = GameScene()) screen->RefreshSpawnCount();
}

void GameManager::SetCameraActive(const engine::Ref<engine::VirtualCamera>& camera, bool active) {
    if (engine::VirtualCamera* vcam = camera.Get()) vcam->GetGameObject().SetActive(active);
}

// NextStage comes here with Level already raised, so the background is picked for the stage ahead,
// not the one just won.
void GameManager::GoToLobby() {
    _isLobby = true;
    if (BackgroundManager* background = Background()) background->BGSetting(Level);
    SetCameraActive(_lobbyCam, true);
    SetCameraActive(_rushCam, false);
    if (GameScreen* screen = GameScene()) screen->ShowLobbyUI();
    lifecycle::EnterLobby();
}

void GameManager::MergeCamTransition() {
    _isLobby = false;
    SetCameraActive(_lobbyCam, false);
    SetCameraActive(_mergeCam, true);
    lifecycle::LayOutStage(*this, GetGridSize());
}

void GameManager::StartStageSetting() {
    // Stored values 0 and 1 still call for the tutorial, 2 does not. The test of _tutorial
    // prevents a second controller while one exists.
    if (ReadStoredInt(PrefKeys::TutorialDone, 0) <= 1 && !_tutorial) {
        _tutorial = Managers::Resource().Instantiate("TutorialController", &GetTransform());
    }
    lifecycle::SaveCamp();
    ShowSpawnPreview(true);
    _targetGoalCount = lifecycle::StageGoalCount();
    GameScreen* screen = GameScene();
    if (lifecycle::IsBossStage()) {
        SetCameraActive(_bossCam, true);
        if (screen != nullptr) screen->ShowBossStageUI();
    } else if (screen != nullptr) {
        screen->SetNormalStageGoal();
        screen->ShowMergeUI();
        screen->SetGoalText(_targetGoalCount);
    }
    RewardedCellRule();
}

void GameManager::RewardedCellRule() {
    // Retries count as set-ups too, and so do those below kFirstAdLevel: if level 4 opens with the
    // sixth set-up, it gets a cell at once.
    ++rvItemCount;
    if (Level >= kFirstAdLevel && rvItemCount % 3 == 0) lifecycle::SpawnRewardedCell();
}

void GameManager::StartGame() {
    if (lifecycle::IsMerging()) return;
    Managers::Sound().Play("Click", 1.0f);
    // A run with no one to run would have nothing to end it.
    if (!lifecycle::HasArmy()) {
        if (GameScreen* screen = GameScene()) screen->ShowStartRefused(lifecycle::BoardHasBox());
        return;
    }
    _isPlaying = true;
    SetCameraActive(_rushCam, true);
    ShowSpawnPreview(false);
    if (GameScreen* screen = GameScene()) screen->CloseMergeUI();
    SetFollowTarget();
    lifecycle::StartRun();
    // Level counts the stages won, so the first run, at level 0, is reported as stage 1. WinStage
    // reports the same number when that stage is cleared.
    lifecycle::ReportStageTried(Level + 1);
}

void GameManager::CheckStageClear() { StartRoutine(JudgeRun()); }

engine::Routine GameManager::JudgeRun() {
    co_await Util::WaitGet(kJudgeDelay);
    // The ads manager raises its after-interstitial event once the ad is
    // closed or fails to show, so judging always goes on from there.
    if (Level >= kFirstAdLevel && lifecycle::ShowInterstitialIfDue()) {
        _awaitingInterstitial = true;
        co_return;
    }
    ClearCheck();
}

void GameManager::ClearCheck() {
    // Reaching the goal exactly is a win: 5 of 5 wins, 4 of 5 retries. This has to be decided
    // before ClearStage, which sets the count back to 0.
    if (_currentGoalCount < _targetGoalCount) {
        StartRoutine(RetryStage());
    } else {
        WinStage();
    }
}

void GameManager::OnInterstitialClosed() {
    // Only the interstitial judging showed moves the game on: a close of any
    // other (or a second one) would win the stage twice.
    if (!_awaitingInterstitial) return;
    _awaitingInterstitial = false;
    if (_currentGoalCount < _targetGoalCount) {
        ResetStage();
    } else {
        WinStage();
    }
}

engine::Routine GameManager::RetryStage() {
    co_await Util::WaitGet(kRetryDelay);
    CountStarterPackLoss();
    ResetStage();
}

// Prepares another try at the same stage: Level and _targetGoalCount stay as they are, and only
// the progress of the run is cleared. The wood is saved before the board and run are cleared.
void GameManager::ResetStage() {
    _isPlaying = false;
    lifecycle::SaveWood();
    ClearStage();
    lifecycle::ResetLane();
    ReStartStageSetting();
}

void GameManager::ReStartStageSetting() {
    // StartGame leaves the merge camera on, so switching the rush camera off is enough to give up
    // its view.
    SetCameraActive(_rushCam, false);
    ShowSpawnPreview(true);
    if (GameScreen* screen = GameScene()) screen->ShowMergeUI();
    lifecycle::RefillBoard();
    RewardedCellRule();
}

void GameManager::WinStage() {
    ++Level;
    // Tested after the increment, so the win at level 3 asks. Level only rises, so later wins do
    // not ask again.
    if (Level == kReviewLevel) lifecycle::AskForReview();
    Managers::Sound().Play("Win", 1.0f);
    Managers::Data().ClearStageData();
    lifecycle::SaveWood();
    engine::Prefs::SetInt(PrefKeys::Level, Level);
    // The flush follows the pickup reset, the wood and the new level, so the win is stored before
    // the ending panel appears.
    engine::Prefs::Save();
    lifecycle::ReportStageCleared(Level);
    if (GameScreen* screen = GameScene()) screen->ShowEndingUI();
}

void GameManager::ClearStage() {
    _currentGoalCount = 0;
    _isPlaying = false;
    lifecycle::ClearBoardAndRun();
    if (GameScreen* screen = GameScene()) screen->CloseEndingUI();
    // The follow point, its unit and _maxPosZ are reset together, so the next run does not carry
    // on from where this one ended.
    if (engine::Transform* follow = _follow.Get()) follow->SetPosition(glm::vec3(0.0f));
    _followUnit.Reset();
    _maxPosZ = 0.0f;
}

void GameManager::NextStage() {
    _isPlaying = false;
    // An unfinished tutorial belongs to the merge phase being left; the next
    // one makes it again, at the step the store holds.
    if (engine::GameObject* tutorial = _tutorial.Get()) Managers::Resource().Destroy(tutorial);
    _tutorial.Reset();
    ClearStage();
    // A retry resets the lane, but here it is cleared, as MergeCamTransition lays out the next
    // stage. The lobby comes last, once nothing of the old stage is left to clear.
    lifecycle::ClearLane();
    GoToLobby();
}

}  // namespace game
