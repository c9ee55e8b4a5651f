/*
 * Checks what loading the game scene sets up: its event system, the current scene, the game flow
 * with its screen, and the fate of a pooled object when the scene is replaced. The fixture
 * registers the core templates first, but a test that wants a screen must register UI_GameScene
 * before LoadGameScene, because the load asks for it by name. The row table at the end is checked
 * without a world.
 */
#include <gtest/gtest.h>

#include "engine/resource/resources.h"
#include "game/core/managers.h"
#include "game/core/resources.h"
#include "game/core/scenes.h"
#include "game/core/ui.h"
#include "game/flow/game_manager.h"
#include "game/game.h"
#include "game_fixture.h"

namespace game {
namespace {

using testing_support::GameTest;
using testing_support::ScreenProbe;

int EventSystems(engine::World& world) {
    return static_cast<int>(world.FindObjectsOfType<EventSystemObject>(true).size());
}

class SceneTest : public GameTest {
protected:
    SceneTest() { RegisterCoreTemplates(); }
};

TEST_F(SceneTest, TheGameSceneGetsAnEventSystemFromItsTemplate) {
    LoadGameScene(world);
    ASSERT_EQ(EventSystems(world), 1);
    EXPECT_NE(world.Find("EventSystem"), nullptr);
    BaseScene* scene = Managers::Scene().CurrentScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->SceneType(), Define::Scene::Game);
    // No screen template is registered here, so the load logs one failure and still leaves a
    // current scene.
    EXPECT_EQ(CountLog("Failed to load prefab : UI_GameScene"), 1);
}

TEST_F(SceneTest, AnInactiveOrDisabledEventSystemIsWokenInsteadOfASecond) {
    // The first pass switches off the whole object, the second only its component; both must end
    // awake, with the count still 1.
    for (bool inactive : {true, false}) {
        engine::World scene("Game");
        engine::GameObject& holder = scene.CreateObject("EventSystem");
        auto& events = holder.AddComponent<EventSystemObject>();
        if (inactive) holder.SetActive(false);
        else events.SetEnabled(false);

        scene.CreateObject("GameScene").AddComponent<GameScene>();
        EXPECT_EQ(EventSystems(scene), 1) << inactive;
        EXPECT_TRUE(holder.ActiveSelf()) << inactive;
        EXPECT_TRUE(events.Enabled()) << inactive;
    }
}


TEST_F(SceneTest, TheGameFlowStartsOnceTheScreenExists) {
    engine::Prefs::SetInt("Level", 6);
    engine::Prefs::SetInt("IsAudio", 1);
    engine::Prefs::Save();
    engine::Resources::RegisterTemplate({
        .name = "UI_GameScene",
        .poolable = false,
        .build = [](engine::GameObject& root) {
            auto& screen = root.AddComponent<ScreenProbe>();
            Managers::Game()->SetGameScene(screen);
        },
    });
    LoadGameScene(world);

    GameManager& flow = *Managers::Game();
    EXPECT_NE(flow.GameScene(), nullptr);
    EXPECT_EQ(flow.Level, 6);
    // A stored IsAudio of 1 reads back as sound off, while haptics, for which the test stores
    // nothing, stay on.
    EXPECT_FALSE(flow.IsOnAudio);
    EXPECT_TRUE(flow.IsOnHaptic);
    EXPECT_EQ(flow.GetGridSize(), 2);
    EXPECT_NE(Managers::UI().SceneUI(), nullptr);
}

TEST_F(SceneTest, PooledObjectsHandedOutWithoutAParentJoinTheScene) {
    engine::Resources::RegisterTemplate({.name = "Coin", .poolable = true, .build = {}});
    LoadGameScene(world);
    engine::Ref<engine::GameObject> coin = Managers::Resource().Instantiate("Coin");
    world.LoadScene("Game");
    Step();
    // The coin belongs to the scene, so the load destroys it instead of returning it to the pool.
    EXPECT_FALSE(coin);
    EXPECT_EQ(Managers::Pool().Find("Coin")->IdleCount(), 4u);
}

TEST(GridSize, RowsByStageLevel) {
    struct Case {
        int level;
        int rows;
    };
    // The levels sit on both sides of each step: 7 gives 2 rows and 8 gives 3, 20 and 21 split 3
    // from 4, 35 and 36 split 4 from 5.
    for (const Case& c : {Case{0, 2}, Case{7, 2}, Case{8, 3}, Case{20, 3}, Case{21, 4}, Case{35, 4},
                          Case{36, 5}, Case{200, 5}}) {
        EXPECT_EQ(GameManager::GridSizeFor(c.level), c.rows) << c.level;
    }
}

}  // namespace
}  // namespace game
