#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game_fixture.h"
#include "engine/prefs/prefs.h"
#include "engine/resource/resources.h"
#include "engine/scene/world.h"
#include "game/board/board_templates.h"
#include "game/board/grid_manager.h"
#include "game/board/unit_manager.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/core/sound.h"
#include "game/data/data_manager.h"
#include "game/flow/game_manager.h"
#include "game/run/enemy.h"
#include "game/run/run_templates.h"
#include "game/units/unit.h"
#include "game/run/stage_manager.h"
#include "game/units/unit_controller.h"
#include "game/units/unit_templates.h"

namespace game::testing_support {

// A world with the run's templates and assets, an empty store and an empty
// log per test. Restart() plays a kill and a new start: only what was
// flushed survives into a fresh world and hub; Quit() plays a normal exit,
// whose last flush takes what the world wrote as it ended.
class RunTest : public GameTestBase {
protected:
    RunTest() {
        engine::Resources::SetRoot(MERGELANE_ASSET_DIR);
        RegisterSoundLoader();
        RegisterUnitTemplates();
        RegisterBoardTemplates();
        RegisterRunTemplates();
        _world = std::make_unique<engine::World>("Game");
    }

    engine::World& World() { return *_world; }
    engine::World& SteppedWorld() override { return *_world; }

    void Restart() {
        _world.reset();
        DropUnflushedPrefs();
        engine::Prefs::Save();
        _world = std::make_unique<engine::World>("Game");
    }

    void Quit() {
        _world.reset();
        engine::Prefs::Save();
        _world = std::make_unique<engine::World>("Game");
    }

    static GameManager& Flow() { return *Managers::Game(); }
    static StageManager& Stage() { return *Managers::Stage(); }

    // A unit of `level` that joins the run where it stands, as a freed ally does.
    static Unit* Runner(int level, const glm::vec3& position) {
        return Managers::UnitMan()->SpawnCageUnit(position, level);
    }

    // The board of the current stage level, filled from the stored board.
    static void LayOutBoard() {
        Flow().ClearStage();
        Managers::Grid()->Clear();
        Managers::Grid()->StartStage(Flow().GetGridSize());
        Managers::UnitMan()->SpawnUnitandItems();
    }

    // Builds the lane of `level` from `description`, stored as its generated one.
    static void BuildStage(int level, const std::string& description) {
        engine::Prefs::SetInt("StageLevel", level);
        engine::Prefs::SetString("StageData", description);
        Flow().Level = level;
        Stage().SpawnStage();
        Flow().SetTargetGoalCount(Stage().GetGoalBoxCount());
    }

    // Lane objects whose name is `name`, in lane order.
    static std::vector<engine::GameObject*> LaneObjects(const std::string& name) {
        std::vector<engine::GameObject*> found;
        if (engine::Transform* root = Stage().StageRoot()) {
            for (engine::Transform* child : root->Children()) {
                if (child->GetGameObject().Name() == name) found.push_back(&child->GetGameObject());
            }
        }
        return found;
    }

    template <class T>
    static T* Make(const std::string& path, const glm::vec3& position) {
        engine::GameObject* object = Managers::Resource().Instantiate(path, Stage().StageRoot());
        if (object == nullptr) return nullptr;
        object->GetTransform().SetPosition(position);
        return object->GetComponent<T>();
    }

    static Enemy* MakeEnemy(std::uint64_t hp, const glm::vec3& position) {
        Enemy* enemy = Make<Enemy>("Enemy", position);
        enemy->SetHP(hp);
        enemy->CalcLevel();
        enemy->EnemyInit();
        return enemy;
    }

    static bool StoredHas(const std::string& key) { return engine::Prefs::Stored().count(key) > 0; }
    static std::string StoredString(const std::string& key) {
        return std::get<std::string>(engine::Prefs::Stored().at(key));
    }
    static int StoredInt(const std::string& key) { return std::get<int>(engine::Prefs::Stored().at(key)); }

private:
    std::unique_ptr<engine::World> _world;
};

}  // namespace game::testing_support
