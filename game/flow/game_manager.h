#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include <glm/glm.hpp>

#include "engine/camera/virtual_camera.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "game/core/game_screen.h"

namespace game {

class BackgroundManager;
class GridZone;
class LockCameraZ;
class WindowUnit;

// Drives the game's loop: lobby, laying out a stage, the merge phase, the
// run, judging it, and the win with its ending or a retry of the same lane.
// Holds the stage level, the spawn level and purchase count, the goal
// counters, the run camera's follow point, the haptics and audio switches and
// the starter pack offer. One instance, on the hub's host.
class GameManager : public engine::Component {
public:
    // Once per game scene load, after the game screen exists.
    void Init();

    int Level = 0;
    int SpawnLevel = 0;
    int SpawnCount = 0;
    int rvItemCount = 0;
    bool IsOnHaptic = true;
    bool IsOnAudio = true;
    bool IsShowStarterPack = false;
    bool IsStarterPackTimeOut = false;

    bool IsPlaying() const { return _isPlaying; }
    bool IsLobby() const { return _isLobby; }
    bool IsStarterPackGranted() const { return _isGetStarterPack; }
    // Not granted, shown once, not timed out.
    bool StarterPackOfferRuns() const { return !_isGetStarterPack && IsShowStarterPack && !IsStarterPackTimeOut; }
    int FailCount() const { return _failCount; }
    int CurrentGoalCount() const { return _currentGoalCount; }
    // The goal panel's count, taken from the stage when its merge phase opens.
    int TargetGoalCount() const { return _targetGoalCount; }
    void SetTargetGoalCount(int count) { _targetGoalCount = count; }

    // Rows of the board at a stage level.
    static int GridSizeFor(int level);
    int GetGridSize() const { return GridSizeFor(Level); }
    // Coins of the ending screen at a stage level.
    static int StageCoinValueFor(int level);
    int GetStageCoinValue() const { return StageCoinValueFor(Level); }
    // Hit point bar colour for a share of hit points left (0 to 1): green
    // when full, through yellow-green and orange to red when empty.
    static glm::vec4 GetHPColor(float value);

    // Phase operations. Judging waits 0.3 s after the run's last unit left,
    // then wins the stage or, 0.6 s later, puts the lane back.
    void GoToLobby();
    void MergeCamTransition();
    void StartStageSetting();
    void StartGame();
    void ReStartStageSetting();
    void WinStage();
    void ClearStage();
    void NextStage();
    void ResetStage();
    void CheckStageClear();
    void ClearCheck();
    void SpawnUnitSetting();
    // The ads manager's after-interstitial event: closed, or failed to show.
    void OnInterstitialClosed();

    void AddSpawnCount();
    // A goal chest was opened.
    void AddGoalCount() { ++_currentGoalCount; }

    // Cameras. Each virtual camera registers itself when it is made.
    void SetLobbyCam(engine::VirtualCamera& camera) { _lobbyCam = &camera; }
    void SetMergeCam(engine::VirtualCamera& camera) { _mergeCam = &camera; }
    void SetRushCam(engine::VirtualCamera& camera);
    void SetBossCam(engine::VirtualCamera& camera) { _bossCam = &camera; }
    void SetBossTr(engine::Transform& node);
    void OffBossCam();
    void SetGridZone(GridZone* zone);
    GridZone* GetGridZone() const;
    void SetNewLevelSet(engine::Component& set) { _newLevelSet = &set; }
    engine::Component* NewLevelSet() const { return _newLevelSet.Get(); }
    void SetBackground(BackgroundManager& background);
    BackgroundManager* Background() const;
    // Re-chooses the unit the run camera follows.
    void SetFollowTarget();
    engine::Transform* FollowPoint() const { return _follow.Get(); }
    engine::Transform* FollowUnit() const { return _followUnit.Get(); }
    engine::VirtualCamera* LobbyCam() const { return _lobbyCam.Get(); }
    engine::VirtualCamera* MergeCam() const { return _mergeCam.Get(); }
    engine::VirtualCamera* RushCam() const { return _rushCam.Get(); }
    engine::VirtualCamera* BossCam() const { return _bossCam.Get(); }

    // The display-only unit beside the spawn button.
    WindowUnit* SpawnPreview() const;

    // Starter pack offer.
    void StartStarterPackTimer();
    void GetStarterPack();
    // The open popup hears of the grant through this (one at a time).
    void SetStarterPackGrantHandler(std::function<void()> handler) { _onStarterPackGranted = std::move(handler); }
    // Counts a lost stage and opens the offer on the third (from stage level 3 on).
    void CountStarterPackLoss();

    // The screen registers itself here when it is made.
    template <class Screen>
        requires std::is_base_of_v<engine::Component, Screen> &&
                 std::is_base_of_v<GameScreen, Screen>
    void SetGameScene(Screen& screen) {
        _screenObject = &screen;
    }
    // The registered screen, or nothing before it registers or once it is gone.
    GameScreen* GameScene() const { return dynamic_cast<GameScreen*>(_screenObject.Get()); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend struct GameManagerProbe;  // tests put the game into a phase directly

    engine::Routine JudgeRun();
    engine::Routine RetryStage();
    engine::Routine StarterPackCountdown(std::chrono::system_clock::time_point end);
    void ShowSpawnPreview(bool shown);
    void SetCameraActive(const engine::Ref<engine::VirtualCamera>& camera, bool active);
    void RewardedCellRule();

    bool _isPlaying = false;
    bool _isLobby = true;
    bool _isGetStarterPack = false;
    // Judging waits for an interstitial it showed; no other close moves the game.
    bool _awaitingInterstitial = false;
    int _currentGoalCount = 0;
    int _targetGoalCount = 0;
    int _failCount = 0;
    float _maxPosZ = 0.0f;
    engine::Ref<engine::Component> _screenObject;
    engine::Ref<engine::Component> _background;
    engine::Ref<engine::VirtualCamera> _mergeCam;
    engine::Ref<engine::VirtualCamera> _rushCam;
    engine::Ref<engine::VirtualCamera> _lobbyCam;
    engine::Ref<engine::VirtualCamera> _bossCam;
    engine::Ref<LockCameraZ> _rushCamLock;
    engine::Ref<engine::Component> _newLevelSet;
    engine::Ref<GridZone> _gridZone;
    engine::Ref<WindowUnit> _spawnUnit;
    // The unfinished tutorial of the merge phase on screen, if any.
    engine::Ref<engine::GameObject> _tutorial;
    engine::Ref<engine::Transform> _follow;
    engine::Ref<engine::Transform> _followUnit;
    std::function<void()> _onStarterPackGranted;
    engine::RoutineHandle _countdown;
    std::uint64_t _interstitialSubscription = 0;
};

}  // namespace game
