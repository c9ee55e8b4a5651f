#pragma once

namespace engine {
class Transform;
}

namespace game {

class GameScreen;
class GridZone;

// What the folders below the game flow ask of it: the phase of the stage,
// the player's switches, the levels and counters of the stage, the screen
// that registered itself and the run camera's follow point. The hub answers
// for the game manager (Managers::Flow); before that is attached there is no
// one to ask and callers skip the question.
class GameFlow {
public:
    virtual bool IsPlaying() const = 0;
    virtual bool IsLobby() const = 0;
    virtual bool IsAudioOn() const = 0;
    virtual bool IsHapticOn() const = 0;
    // The registered game screen, or nothing.
    virtual GameScreen* Screen() const = 0;

    // The stage level, and the level a bought unit has.
    virtual int StageLevel() const = 0;
    virtual int SpawnUnitLevel() const = 0;
    // Rows of the board at the stage level.
    virtual int GetGridSize() const = 0;
    // A unit was bought.
    virtual void AddSpawnCount() = 0;
    // A goal chest was opened.
    virtual void AddGoalCount() = 0;

    // Registrations of what the board and the lane make.
    virtual void SetGridZone(GridZone* zone) = 0;
    virtual void SetBossTr(engine::Transform& node) = 0;
    // The run's lead unit changed: the camera takes the new one.
    virtual void SetFollowTarget() = 0;
    // A unit left the run; the last one gone has it judged.
    virtual void CheckStageClear() = 0;

protected:
    ~GameFlow() = default;
};

}  // namespace game
