/*
 * Lays out the lane for the current level, and later resets or clears it. SpawnStage picks a
 * description (a designed file below level 5, a generated and stored text from 5 on), reads it
 * into tokens and fills slots five to a row, then sets the goal line and chests beyond them. Lane
 * objects hang from _stageRoot, whose children ResetStage restores for a retry and ClearStage
 * removes. The spawn helpers depend on _spawnPos and _stageLength, which SpawnStage updates for
 * each token.
 */
#include "game/run/stage_manager.h"

#include <fstream>
#include <sstream>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/resource/resources.h"
#include "game/core/army.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/data/data_manager.h"
#include "game/data/pref_keys.h"
#include "game/data/stored_value.h"
#include "game/core/game_flow.h"
#include "game/run/enemy.h"
#include "game/run/hazards.h"
#include "game/run/pickups.h"
#include "game/run/stage_description.h"
#include "game/run/wood_manager.h"

namespace game {
namespace {

// Returns null, with a log line, when the file is absent, malformed or has a GoalBoxCount outside
// 1 to 5. ChooseDescription answers null with an empty description and a count of 1.
std::shared_ptr<StageData> LoadStageData(const std::string& path) {
    const auto file = engine::Resources::FindFile("stages/" + path, {".json"});
    if (!file) {
        engine::Log::Error(fmt::format("Stage \"{}\" is missing", path));
        return nullptr;
    }
    std::ifstream in(*file);
    std::stringstream text;
    text << in.rdbuf();
    try {
        const nlohmann::json data = nlohmann::json::parse(text.str());
        auto stage = std::make_shared<StageData>();
        // A missing EnemyLevels throws, while a missing GoalBoxCount becomes 1. A value of the
        // wrong type throws for either key, and the catch below turns it into null.
        stage->EnemyLevels = data.at("EnemyLevels").get<std::string>();
        stage->GoalBoxCount = data.value("GoalBoxCount", 1);
        if (stage->GoalBoxCount < 1 || stage->GoalBoxCount > 5) {
            engine::Log::Error(fmt::format("Stage \"{}\": GoalBoxCount {} is not 1 to 5", path,
                                           stage->GoalBoxCount));
            return nullptr;
        }
        return stage;
    } catch (const nlohmann::json::exception& error) {
        engine::Log::Error(fmt::format("Stage \"{}\" is malformed: {}", path, error.what()));
        return nullptr;
    }
}

int CurrentLevel() {
    const GameFlow* flow = Managers::Flow();
    return flow != nullptr ? flow->StageLevel() : 0;
}

}  // namespace

void RegisterStageDataLoader() {
    engine::Resources::RegisterLoader<StageData>(&LoadStageData);
}

// Level 7 gives 3, levels 8 to 20 give 4, and level 21 gives 5.
int StageManager::SpawnPosZFor(int level) {
    if (level < 8) return 3;
    if (level <= 20) return 4;
    return 5;
}

int StageManager::GetSpawnPosZValue() const { return SpawnPosZFor(CurrentLevel()); }

ArmyStrength StageManager::CurrentArmy() {
    const Roster* roster = Managers::Army();
    if (roster == nullptr) return {};
    return {roster->GetUnitBestDamage(), roster->GetUnitTotalDamage(), roster->GetOneKillCut()};
}

std::string StageManager::GetNewStage() const {
    EngineDraws draws;
    return GenerateStage(CurrentLevel(), CurrentArmy(), Managers::Data().GetHighLevel(), draws);
}

std::string StageManager::ChooseDescription(int level) {
    if (level < 5) {
        const auto stage =
            Managers::Resource().Load<StageData>("Stage " + std::to_string(std::max(level, 0)));
        _goalBoxCount = stage ? stage->GoalBoxCount : 1;
        return stage ? stage->EnemyLevels : std::string();
    }
    _goalBoxCount = 1;
    // The stored text is reused for the same level, so a token index recorded as taken still names
    // the same pickup.
    if (ReadStoredInt(PrefKeys::StageLevel, 0) == level) {
        return ReadStoredString(PrefKeys::StageData, "");
    }
    engine::Prefs::SetInt(PrefKeys::StageLevel, level);
    std::string description = GetNewStage();
    engine::Prefs::SetString(PrefKeys::StageData, description);
    // Saved once both keys are set, because a level stored without its new text would make a later
    // call return the text of another stage.
    engine::Prefs::Save();
    return description;
}

// Callers must set _spawnPos first. The result is null when no object could be made.
engine::GameObject* StageManager::Place(const std::string& path) {
    engine::GameObject* object = Managers::Resource().Instantiate(path, _stageRoot.Get());
    if (object != nullptr) object->GetTransform().SetPosition(_spawnPos);
    return object;
}

void StageManager::SpawnItem(int spawnIndex) {
    if (engine::GameObject* object = Place("Item")) {
        if (Item* item = object->GetComponent<Item>()) item->SpawnIndex = spawnIndex;
    }
}

void StageManager::SpawnEnemy(std::uint64_t hp) {
    engine::GameObject* object = Place("Enemy");
    Enemy* enemy = object != nullptr ? object->GetComponent<Enemy>() : nullptr;
    if (enemy == nullptr) return;
    // Hit points go in before CalcLevel and EnemyInit, and the object is activated last, once it
    // is set up.
    enemy->SetHP(hp);
    enemy->CalcLevel();
    enemy->EnemyInit();
    object->SetActive(true);
}

void StageManager::SpawnCage(int level) {
    engine::GameObject* object = Place("Agent");
    Agent* agent = object != nullptr ? object->GetComponent<Agent>() : nullptr;
    if (agent == nullptr) return;
    agent->SetLevel(level);
    agent->EnemyInit();
    object->SetActive(true);
}

void StageManager::SpawnBoss() {
    _isBossStage = true;
    // Centred, one row past the full rows so far: with _spawnPosZ 4 and _stageLength 50, z is 4 +
    // 10 + 1 = 15. SpawnStage recomputes _spawnPos for the next token.
    _spawnPos = {0.0f, 0.0f, static_cast<float>(_spawnPosZ + _stageLength / 5 + 1)};
    engine::GameObject* object = Place("Boss_" + std::to_string(Managers::Data().BossLevel));
    Boss* boss = object != nullptr ? object->GetComponent<Boss>() : nullptr;
    if (boss == nullptr) return;
    boss->SetHP(10);
    boss->CalcLevel();
    if (Boss::IsDownAt(CurrentLevel())) {
        boss->PlaceDefeated();
    } else {
        boss->EnemyInit();
    }
}

void StageManager::SpawnStage() {
    const int level = CurrentLevel();
    _spawnPosZ = GetSpawnPosZValue();
    _isBossStage = false;
    // Made only when there is none; ResetStage and ClearStage reach lane objects through this
    // root.
    if (!_stageRoot) _stageRoot = &engine::GameObject::Create("StageRoot").GetTransform();

    const std::vector<StageToken> tokens = ReadStageDescription(ChooseDescription(level));
    const DataManager& data = Managers::Data();
    for (const StageToken& token : tokens) {
        const int k = _stageLength;
        // Slot 13 is column 3 of row 2: x is _spawnPosX + 3 and z is _spawnPosZ + 2.
        _spawnPos = {static_cast<float>(_spawnPosX + k % 5), 0.0f,
                     static_cast<float>(_spawnPosZ + k / 5)};
        switch (token.kind) {
            case StageToken::Kind::Item:
                if (!data.IsGetItem(token.index)) SpawnItem(token.index);
                break;
            case StageToken::Kind::Tnt: Place("TNT"); break;
            case StageToken::Kind::Wood:
                if (!data.IsGetWood(token.index)) {
                    if (WoodManager* bank = Managers::Wood()) {
                        bank->SpawnWood(_spawnPos, token.index, _stageRoot.Get());
                    }
                }
                break;
            case StageToken::Kind::Boss: SpawnBoss(); break;
            case StageToken::Kind::Enemy: SpawnEnemy(token.value); break;
            case StageToken::Kind::Cage: SpawnCage(static_cast<int>(token.value)); break;
            case StageToken::Kind::Invalid: break;
        }
        // Counts pickups left out and invalid tokens too, so their slots stay empty and later
        // objects keep their places.
        _stageLength += 1;
    }

    const int n = static_cast<int>(tokens.size());
    _tokenCount = n;
    // The line is no child of _stageRoot, so ClearStage leaves it and later stages just move it.
    if (!_goalLineTr) {
        if (engine::GameObject* line = Managers::Resource().Instantiate("GoalLine")) {
            _goalLineTr = &line->GetTransform();
        }
    }
    if (engine::Transform* line = _goalLineTr.Get()) {
        // With 51 tokens and _spawnPosZ 4, the line is at z 16 and the chests at 17, both beyond a
        // boss at 15.
        line->SetPosition({0.0f, 0.02f, static_cast<float>(_spawnPosZ + n / 5 + 2)});
        line->GetGameObject().SetActive(!_isBossStage);
    }
    for (int x = -2; x <= 2; ++x) {
        _spawnPos = {static_cast<float>(x), 0.0f, static_cast<float>(_spawnPosZ + n / 5 + 3)};
        Place("RewardChest");
    }
    // Back to zero for the next SpawnStage, which counts on from the value it finds.
    _stageLength = 0;
}

// Restores the objects already standing instead of reading the description again. Items and wood
// match no branch, so a collected one isn't brought back and an untouched one stays where it is.
void StageManager::ResetStage() {
    engine::Transform* root = _stageRoot.Get();
    if (root == nullptr) return;
    const std::vector<engine::Transform*> children = root->Children();
    for (engine::Transform* child : children) {
        engine::GameObject& object = child->GetGameObject();
        if (Enemy* enemy = object.GetComponent<Enemy>()) {
            // A boss defeated in this lane stays down: its defeat was paid and
            // counted once, and the goal of the retry is the chests.
            if (dynamic_cast<Boss*>(enemy) != nullptr && enemy->GetHP() == 0) continue;
            object.SetActive(true);
            enemy->ResetEnemy();
        } else if (RewardChest* chest = object.GetComponent<RewardChest>()) {
            object.SetActive(true);
            chest->Clear();
        } else if (object.GetComponent<TNT>() != nullptr) {
            object.SetActive(true);
        }
    }
    // The wounds of the boss are progress: they must survive a restart.
    if (_isBossStage) engine::Prefs::Save();
}

void StageManager::ClearStage() {
    engine::Transform* root = _stageRoot.Get();
    if (root == nullptr) return;
    // Walks a copy, since destroying or returning an object may change the root's own list during
    // the loop.
    const std::vector<engine::Transform*> children = root->Children();
    ResourceManager& resources = Managers::Resource();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        engine::GameObject& object = (*it)->GetGameObject();
        if (Enemy* enemy = object.GetComponent<Enemy>()) {
            enemy->ResetEnemy();
            resources.Destroy(&object);
        } else if (Item* item = object.GetComponent<Item>()) {
            item->Clear();
            resources.Destroy(&object);
        } else if (RewardChest* chest = object.GetComponent<RewardChest>()) {
            chest->Clear();
            resources.Destroy(&object);
        } else if (object.GetComponent<TNT>() != nullptr) {
            resources.Destroy(&object);
        } else if (Wood* wood = object.GetComponent<Wood>()) {
            // Wood is pooled, so it goes back through the bank; without a bank it stays under the
            // root.
            if (WoodManager* bank = Managers::Wood()) bank->ReturnWood(*wood);
        }
    }
}

}  // namespace game
