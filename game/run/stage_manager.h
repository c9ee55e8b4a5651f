#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "game/run/stage_generator.h"

namespace game {

// A designed stage: its description and the chests it takes to win it.
struct StageData {
    std::string EnemyLevels;
    int GoalBoxCount = 1;
};

// Makes Resources::Load<StageData>("Stage 0") read stages/Stage 0.json:
// {"EnemyLevels": "...", "GoalBoxCount": 1}. A missing or malformed asset
// logs why and loads as nothing.
void RegisterStageDataLoader();

// Builds the lane of the current stage from its description and owns every
// lane object under one root; puts the lane back after a failed run and
// removes it after a won one. One instance, on the hub's host object.
class StageManager : public engine::Component {
public:
    void SpawnStage();
    void ResetStage();
    void ClearStage();

    int GetGoalBoxCount() const { return _goalBoxCount; }
    bool IsBossStage() const { return _isBossStage; }
    // z of lane row 0 at the current stage level.
    int GetSpawnPosZValue() const;
    static int SpawnPosZFor(int level);
    std::string GetNewStage() const;

    // The army on the board, as the generator and a new boss read it.
    static ArmyStrength CurrentArmy();

    engine::Transform* StageRoot() const { return _stageRoot.Get(); }
    engine::Transform* GoalLine() const { return _goalLineTr.Get(); }
    // Tokens of the description built last.
    int TokenCount() const { return _tokenCount; }

private:
    std::string ChooseDescription(int level);
    engine::GameObject* Place(const std::string& path);
    void SpawnItem(int spawnIndex);
    void SpawnEnemy(std::uint64_t hp);
    void SpawnCage(int level);
    void SpawnBoss();

    engine::Ref<engine::Transform> _stageRoot;
    int _spawnPosX = -2;
    int _spawnPosZ = 2;
    glm::vec3 _spawnPos{0.0f};
    int _goalBoxCount = 1;
    int _stageLength = 0;
    bool _isBossStage = false;
    engine::Ref<engine::Transform> _goalLineTr;
    int _tokenCount = 0;
};

}  // namespace game
