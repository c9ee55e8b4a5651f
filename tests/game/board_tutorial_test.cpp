/*
 * Plays the two-step tutorial through real taps and drags and checks the hints, the start button
 * and the stored progress. Progress lives in the preferences: 0 before the first purchase, 1 once
 * the spawn button has been used, 2 after a unit is dropped on another cell. Each test saves a
 * board with a chosen progress value and loads it, which stands in for a restart at that point.
 * The controller exists only while the tutorial is unfinished and the merge phase is on, so tests
 * look it up after loading.
 */
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/board/tutorial_controller.h"
#include "game/core/define.h"
#include "game/core/ui.h"

namespace game {
namespace {

using testing_support::BoardTest;
using Action = engine::PointerEvent::Action;

class TutorialTest : public BoardTest {
protected:
    // A first start: stored 0, 50 coins, the one unit in cell 2.
    void Start(int stored, int coin = 50) {
        Save(Cells({-3, -3, 0}), 0, coin, stored);
        Load();
    }
    // Finds hidden widgets too, which the checks on an inactive StartBtn depend on.
    static engine::GameObject* Widget(const char* name) {
        return Util::FindChild(&Managers::UI().SceneUI()->GetGameObject(), name, true);
    }
    static TutorialController* Controller() { return Managers::Game()->GetWorld().FindObjectOfType<TutorialController>(); }
    // Reads the preference and not the controller, so it still works once the controller is gone.
    static int Stage() { return engine::Prefs::GetInt(PrefKeys::TutorialDone); }
    // Taps the button's centre on screen instead of calling its handler, so the press takes the
    // same path as a player's.
    void PressSpawn() {
        const glm::vec2 at = Widget("SpawnBtn")->GetComponent<engine::RectTransform>()->ScreenBounds().Center();
        Tap(at);
    }
    static int Units() { return static_cast<int>(Managers::UnitCon()->Units().size()); }
};

TEST_F(TutorialTest, AFirstStartTeachesTheSpawnButtonThenTheDragThenShowsTheStartButton) {
    Start(0);
    TutorialController* tutorial = Controller();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(Widget("StartBtn")->ActiveSelf());
    EXPECT_FALSE(tutorial->IsDragHint());
    ASSERT_NE(tutorial->Hand(), nullptr);

    PressSpawn();
    EXPECT_EQ(Stage(), 1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Units(), 2);
    EXPECT_TRUE(tutorial->IsDragHint());
    // The hand slides from one unit towards the other.
    const glm::vec2 before = tutorial->Hand()->AnchoredPosition();
    StepSeconds(0.4f);
    EXPECT_NE(tutorial->Hand()->AnchoredPosition(), before);
    EXPECT_FALSE(Widget("StartBtn")->ActiveSelf());

    int other = -1;
    // The bought unit lands in a random free cell, so it is searched for: a level-0 unit anywhere
    // but in cell 2.
    for (int i = 0; i < 10; ++i) {
        if (i != 2 && LevelAt(i) == 0) other = i;
    }
    ASSERT_GE(other, 0);
    // The controller disappears during the steps below. The reference can be tested after that,
    // while the raw pointer could not.
    const engine::Ref<TutorialController> ref(tutorial);
    DragCell(other, 2);
    // The step is stored at the drop, before the merge has finished; the controller and the hidden
    // start button follow after the wait.
    EXPECT_EQ(Stage(), 2);
    StepSeconds(0.6f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(LevelAt(2), 1);
    EXPECT_TRUE(Widget("StartBtn")->ActiveSelf());
    StepSeconds(1.0f);
    EXPECT_EQ(Widget("StartBtn")->GetTransform().LocalScale(), glm::vec3(1.0f));
    // The merge reached a new highest level: its popup covers the board until closed.
    Tap(Widget("NewLevelNormalGetBtn")->GetComponent<engine::RectTransform>()->ScreenBounds().Center());
    StepSeconds(0.4f);
    EXPECT_FALSE(Widget("NewLevelPopup")->ActiveSelf());
    // The spawn button buys as always.
    Data().AddCoin(50);
    PressSpawn();
    // The merge left one unit, so this purchase makes two again.
    EXPECT_EQ(Units(), 2);
    EXPECT_EQ(Coins(), 0);
}

TEST_F(TutorialTest, AfterARestartBetweenTheStepsTheDragHintShowsAtOnceAndTheButtonBuys) {
    Save(Cells({-3, -3, 0, 0}), 0, 100, 1);
    Load();
    TutorialController* tutorial = Controller();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_TRUE(tutorial->IsDragHint());
    EXPECT_FALSE(Widget("StartBtn")->ActiveSelf());
    PressSpawn();
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(Units(), 3);
    // A purchase during the drag step costs the usual 50 but does not advance the progress.
    EXPECT_EQ(Stage(), 1);
}

TEST_F(TutorialTest, WithOneUnitTheHintPointsAtTheSpawnButtonUntilASecondComes) {
    Save(Cells({-3, -3, 0}), 0, 50, 1);
    Load();
    TutorialController* tutorial = Controller();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(tutorial->IsDragHint());
    PressSpawn();
    Step();
    EXPECT_TRUE(tutorial->IsDragHint());
}

// Starts at the drag step with a level-0 unit in cell 2 and a level-1 unit in cell 4, and tries
// three drops in turn.
TEST_F(TutorialTest, OnlyADropOnAnotherCellFinishesIt) {
    Save(Cells({-3, -3, 0, -3, 1}), 0, 50, 1);
    Load();
    ASSERT_NE(Controller(), nullptr);
    DragCell(2, 2);  // its own cell
    EXPECT_EQ(Stage(), 1);
    Drag(CellPoint(0), CellPoint(2));  // nothing picked: an empty cell
    EXPECT_EQ(Stage(), 1);
    DragCell(2, 4);  // refused by the board (another level), still a drop elsewhere
    EXPECT_EQ(Stage(), 2);
    // The unit is back in its cell, although the refused drop has completed the tutorial.
    EXPECT_EQ(LevelAt(2), 0);
}

TEST_F(TutorialTest, ADropOnAnEmptyCellFinishesIt) {
    Save(Cells({-3, -3, 0}), 0, 50, 1);
    Load();
    DragCell(2, 7);
    EXPECT_EQ(Stage(), 2);
    EXPECT_EQ(LevelAt(7), 0);
}

// From stage level 3 the lobby button leaves an unfinished tutorial, at
// either step.
class TutorialLeftTest : public TutorialTest, public ::testing::WithParamInterface<int> {};

TEST_P(TutorialLeftTest, LobbyAndPlayAgainKeepOneTutorialAndItsHandOnlyInTheMergePhase) {
    Save(Cells({-3, -3, 0}), 3, 50, GetParam());
    Load();
    // Counts by name instead of finding the first match, so a leftover duplicate would show up as
    // 2.
    auto count = [this](std::string_view name) {
        int found = 0;
        world.ForEachObject([&](engine::GameObject& go) { found += go.Name() == name; }, false);
        return found;
    };
    // Repeated visits would reveal a controller or hand that piles up with each return from the
    // lobby.
    for (int visit = 0; visit < 3; ++visit) {
        EXPECT_EQ(count("TutorialController"), 1) << visit;
        EXPECT_EQ(count("SpawnTutoHand"), 1) << visit;
        Flow().NextStage();
        Step();
        EXPECT_EQ(count("TutorialController"), 0) << visit;
        EXPECT_EQ(count("SpawnTutoHand"), 0) << visit;
        Flow().GameScene()->CloseLobbyUI();
        StepSeconds(1.0f);
    }
    // The one left buys one unit for one press, whichever step it is on.
    PressSpawn();
    EXPECT_EQ(Units(), 2);
    EXPECT_EQ(Coins(), 0);
    // Both parameters end at 1: from 0 the purchase advances the step, from 1 it leaves it alone.
    EXPECT_EQ(Stage(), 1);
}

INSTANTIATE_TEST_SUITE_P(EitherStep, TutorialLeftTest, ::testing::Values(0, 1));

TEST_F(TutorialTest, AFinishedTutorialIsNotMade) {
    Start(2);
    EXPECT_EQ(Controller(), nullptr);
    // With no tutorial to wait for, the start button is there right after loading.
    EXPECT_TRUE(Widget("StartBtn")->ActiveSelf());
}

}  // namespace
}  // namespace game
