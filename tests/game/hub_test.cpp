/*
 * Checks the hub behind the Managers accessors: when it comes into being, in what order its
 * components are added and how long it lives. The first accessor read builds one host object in
 * the world; a scene load leaves it in place, and the end of its world removes it. A template that
 * reports from inside the build shows which managers can be reached halfway through. The last test
 * follows the flow, board and army views, which can still be called after their managers are gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/resource/resources.h"
#include "game/board/grid_manager.h"
#include "game/board/input_manager.h"
#include "game/board/unit_manager.h"
#include "game/units/window_unit.h"
#include "game/core/army.h"
#include "game/core/game_flow.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/core/sound.h"
#include "game/data/board_access.h"
#include "game/data/data_manager.h"
#include "game/data/temp_item_manager.h"
#include "game/flow/game_manager.h"
#include "game/run/camp_manager.h"
#include "game/units/particle_manager.h"
#include "game/run/stage_manager.h"
#include "game/units/unit_controller.h"
#include "game/run/wood_manager.h"
#include "game_fixture.h"

namespace game {
namespace {

using testing_support::GameTest;

TEST_F(GameTest, FirstReadMakesOneHubWithEngineSettingsAndManagersInOrder) {
    // Has to come before the first accessor, because the read of Data on the next line is what
    // builds the hub.
    EXPECT_FALSE(Managers::Exists());
    Managers::Data();
    const engine::TimeState& time = world.Time();
    EXPECT_EQ(time.targetFrameRate, 60);
    EXPECT_EQ(time.vSyncCount, 0);
    EXPECT_FALSE(time.multiTouchEnabled);

    engine::GameObject* host = world.Find("@Managers");
    ASSERT_NE(host, nullptr);
    std::vector<std::string> kinds;
    // Compares dynamic types, so a missing, extra or swapped component fails. The order matters:
    // managers late in the list are still null while an earlier one is being created, as the
    // reserve test below shows.
    for (const auto& component : host->Components()) kinds.push_back(typeid(*component).name());
    const std::vector<std::string> expected = {
        typeid(engine::Transform).name(), typeid(Managers).name(),
        typeid(GameManager).name(),       typeid(UnitManager).name(),
        typeid(UnitController).name(),    typeid(EnemyController).name(),
        typeid(InputManager).name(),      typeid(GridManager).name(),
        typeid(ParticleManager).name(),   typeid(StageManager).name(),
        typeid(TempItemManager).name(),   typeid(WoodManager).name(),
        typeid(CampManager).name(),
    };
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(Managers::Game(), host->GetComponent<GameManager>());
    EXPECT_EQ(Managers::Camp(), host->GetComponent<CampManager>());
    EXPECT_NE(Managers::EnemyCon(), nullptr);

    // Later reads make nothing new.
    Managers::Pool();
    Managers::Grid();
    int hosts = 0;
    world.ForEachObject([&](engine::GameObject& o) { hosts += o.Name() == "@Managers"; }, true);
    EXPECT_EQ(hosts, 1);
}

TEST_F(GameTest, HubAndItsManagersOutliveASceneLoad) {
    GameManager* flow = Managers::Game();
    DataManager* data = &Managers::Data();
    world.CreateObject("SceneThing");
    world.LoadScene("Game");
    Step();
    EXPECT_EQ(world.Find("SceneThing"), nullptr);
    EXPECT_NE(world.Find("@Managers"), nullptr);
    EXPECT_NE(world.Find("@Pool_Root"), nullptr);
    // Equal addresses mean that the same objects survived. A hub rebuilt after the load would pass
    // the name checks above as well.
    EXPECT_EQ(Managers::Game(), flow);
    EXPECT_EQ(&Managers::Data(), data);
}

// What the reserve manager's creation step sees, recorded by the template it
// makes there.
struct CreationStepView {
    // The defaults differ from the values the test expects, so a field that the template did not
    // write shows up as a failure.
    static inline bool ran = false;
    static inline bool hasWood = true;
    static inline bool hasCamp = true;
    static inline bool hasOwn = true;
    static inline bool hasGrid = false;
    static inline int coin = 0;
    static inline std::string poolRoot;
    static inline bool hasSoundChannels = false;
};

TEST_F(GameTest, ReserveCreationStepSeesOnlyWhatWasMadeBeforeIt) {
    // Stored before the hub exists, so the template can see 321 only if the data manager has
    // loaded the store by then.
    engine::Prefs::SetInt("Coin", 321);
    engine::Prefs::Save();
    // Has to be registered before Init, which instantiates this template while it creates the
    // reserve manager. The build function has no way to return a result to the test, so it writes
    // to static fields.
    engine::Resources::RegisterTemplate({.name = "TempItemUnit", .poolable = false,
                                         .build = [](engine::GameObject& root) {
                                             root.AddComponent<WindowUnit>();
                                             CreationStepView::ran = true;
                                             CreationStepView::hasWood = Managers::Wood() != nullptr;
                                             CreationStepView::hasCamp = Managers::Camp() != nullptr;
                                             CreationStepView::hasOwn = Managers::TempItem() != nullptr;
                                             CreationStepView::hasGrid = Managers::Grid() != nullptr;
                                             CreationStepView::coin = Managers::Data().GetCoin();
                                             Managers::Resource();
                                             // This root hides the parameter of the same name. It
                                             // belongs to the pool and is checked for null, as the
                                             // pool might have none at this point.
                                             if (auto* root = Managers::Pool().Root()) {
                                                 CreationStepView::poolRoot = root->GetGameObject().Name();
                                             }
                                             CreationStepView::hasSoundChannels =
                                                 engine::World::Current().Find("@Sound") != nullptr &&
                                                 Managers::Sound().Source(Define::Sound::Effect0) != nullptr;
                                         }});
    Managers::Init();

    EXPECT_TRUE(CreationStepView::ran);
    EXPECT_FALSE(CreationStepView::hasWood);
    EXPECT_FALSE(CreationStepView::hasCamp);
    EXPECT_FALSE(CreationStepView::hasOwn);
    EXPECT_TRUE(CreationStepView::hasGrid);
    EXPECT_EQ(CreationStepView::coin, 321);
    EXPECT_EQ(CreationStepView::poolRoot, "@Pool_Root");
    EXPECT_TRUE(CreationStepView::hasSoundChannels);
    EXPECT_NE(Managers::TempItem()->PreviewUnit(), nullptr);
}

TEST_F(GameTest, DestroyingTheWorldTakesTheHubWithIt) {
    {
        // The hub is built in this inner world, not in the fixture's, so Exists turns false at the
        // closing brace although the fixture's world lives on.
        engine::World other("Other");
        Managers::Data();
        EXPECT_TRUE(Managers::Exists());
    }
    EXPECT_FALSE(Managers::Exists());
}

TEST_F(GameTest, TheFlowBoardAndArmyViewsAnswerForTheirManagersAndNothingAfterThem) {
    GameFlow* flow = nullptr;
    BoardSpace* board = nullptr;
    Roster* army = nullptr;
    {
        // A world of its own, so that the hub goes with it below.
        engine::World other("Other");
        flow = Managers::Flow();
        board = Managers::Board();
        ASSERT_NE(flow, nullptr);
        ASSERT_NE(board, nullptr);
        EXPECT_TRUE(flow->IsLobby());
        EXPECT_FALSE(flow->IsPlaying());
        Managers::Game()->IsOnAudio = false;
        EXPECT_FALSE(flow->IsAudioOn());
        EXPECT_TRUE(flow->IsHapticOn());
        GameManager& game = *Managers::Game();
        // Set after the view was taken. The 12 and 3 read back through it show that it asks the
        // manager and does not hold on to earlier values.
        game.Level = 12;
        game.SpawnLevel = 3;
        EXPECT_EQ(flow->StageLevel(), 12);
        EXPECT_EQ(flow->SpawnUnitLevel(), 3);
        EXPECT_EQ(flow->GetGridSize(), GameManager::GridSizeFor(12));
        flow->AddGoalCount();
        EXPECT_EQ(game.CurrentGoalCount(), 1);

        army = Managers::Army();
        ASSERT_NE(army, nullptr);
        UnitManager& units = *Managers::UnitMan();
        EXPECT_EQ(army->GetUnitTotalDamage(), units.GetUnitTotalDamage());
        EXPECT_EQ(army->GetOneKillCut(), units.GetOneKillCut());

        EXPECT_EQ(board->TakeFreeCell(), -1);  // not laid out yet
        GridManager& grid = *Managers::Grid();
        GridManagerProbe::LayOut(grid, 10);
        // Which of the ten cells comes back is left open; only 0 to 9 is required. Taking a cell
        // also marks it as no longer empty, which the last check reads from the grid itself.
        const int cell = board->TakeFreeCell();
        ASSERT_GE(cell, 0);
        ASSERT_LT(cell, 10);
        EXPECT_FALSE(grid.IsEmptyGrid(cell));
    }
    // Kept past their managers, they answer as though nothing were there.
    EXPECT_FALSE(flow->IsLobby());
    EXPECT_FALSE(flow->IsHapticOn());
    EXPECT_EQ(flow->Screen(), nullptr);
    EXPECT_EQ(flow->StageLevel(), 0);
    // There is no result to compare here: this call and SetFollowTarget pass by returning.
    flow->AddGoalCount();
    flow->SetFollowTarget();
    EXPECT_EQ(board->TakeFreeCell(), -1);
    EXPECT_EQ(army->SpawnCageUnit(glm::vec3(0.0f), 2), nullptr);
    army->ReturnUnit(nullptr);
    EXPECT_EQ(army->GetUnitBestDamage(), 0u);
}

}  // namespace
}  // namespace game
