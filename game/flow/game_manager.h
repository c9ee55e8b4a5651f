#pragma once

#include <type_traits>

#include <glm/vec4.hpp>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "game/core/game_screen.h"

namespace engine {
class VirtualCamera;
}

namespace game {

class GridZone;
class WindowUnit;

// Drives the game loop and holds the stage level, the spawn level and the
// player's haptics and audio switches. One instance, on the hub's host.
class GameManager : public engine::Component {
public:
    // Seconds from leaving the lobby to the merge phase's set-up.
    static constexpr float kStageSettingDelay = 0.6f;
    // From this stage level on, every third set-up offers a rewarded cell.
    static constexpr int kFirstRewardedLevel = 4;

    // Once per game scene load, after the game screen exists.
    void Init();

    int Level = 0;
    int SpawnLevel = 0;
    int SpawnCount = 0;
    bool IsOnHaptic = true;
    bool IsOnAudio = true;
    // Merge-phase set-ups in this run of the app; not stored.
    int rvItemCount = 0;

    bool IsPlaying() const { return _isPlaying; }
    bool IsLobby() const { return _isLobby; }

    // The run: starts the army, judges the run 0.3 s after its last unit
    // left, then wins the stage or, 0.6 s later, puts the lane back.
    void StartGame();
    void CheckStageClear();
    void ClearCheck();
    void WinStage();
    void ResetStage();
    void ClearStage();
    // A reward chest was opened.
    void AddGoalCount() { ++_currentGoalCount; }
    int CurrentGoalCount() const { return _currentGoalCount; }
    int TargetGoalCount() const { return _targetGoalCount; }
    void SetTargetGoalCount(int count) { _targetGoalCount = count; }

    // Hit-point bar colour: green when full, through yellow-green and orange
    // to red when empty.
    static glm::vec4 GetHPColor(float value);

    // Rows of the board at a stage level.
    static int GridSizeFor(int level);
    int GetGridSize() const { return GridSizeFor(Level); }

    // The merge camera on, and the board laid out and filled from the save.
    void MergeCamTransition();
    // Opens the merge phase: the tutorial while unfinished, the merge HUD,
    // and now and then a rewarded cell.
    void StartStageSetting();
    // Counts a purchase; enough at one spawn level raise it.
    void AddSpawnCount();

    // Scene objects register themselves here when they are made.
    void SetGridZone(GridZone* zone);
    void SetMergeCam(engine::VirtualCamera* camera);
    GridZone* GetGridZone() const;
    WindowUnit* SpawnPreview() const;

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
    // The first frame: the spawn preview, and a player who has not won a
    // stage yet goes straight to the merge view.
    void Start() override;

private:
    friend struct GameManagerProbe;  // tests put the game into a phase directly

    void SpawnUnitSetting();
    // Every set-up of a merge phase (new stage or retry) counts.
    void CountStageSetUp();

    engine::Routine ClearDelay();
    engine::Routine RetryDelay();

    int _currentGoalCount = 0;
    int _targetGoalCount = 0;
    bool _isPlaying = false;
    bool _isLobby = true;
    engine::Ref<engine::Component> _screenObject;
    engine::Ref<engine::VirtualCamera> _mergeCam;
    engine::Ref<GridZone> _gridZone;
    engine::Ref<WindowUnit> _spawnUnit;
};

}  // namespace game
