/*
 * Drives the full game scene through its phases: lobby, merge phase, run, judgement, and then a
 * retry or the ending. The tests store a level and a board, start the game, press buttons by name
 * and step time so that delayed changes can finish before anything is checked. State is read from
 * the managers, the visible UI and the flushed preferences, which have to agree. The store
 * outlives each world, so a second start within a test sees what the first one saved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "game/board/grid_manager.h"
#include "game/board/unit_manager.h"
#include "game/board/rewarded_item.h"
#include "game/core/define.h"
#include "game/core/managers.h"
#include "game/core/ui.h"
#include "game/data/data_manager.h"
#include "game/flow/background_manager.h"
#include "game/flow/game_manager.h"
#include "game/run/stage_manager.h"
#include "game/units/unit.h"
#include "game/units/unit_controller.h"
#include "flow_fixture.h"

namespace game {
namespace {

using testing_support::FlowTest;

class LifecycleTest : public FlowTest {
protected:
    // A stored game at stage level `level`, started and through its laying out.
    void StartAt(int level) {
        // Must be written before Start(), which flushes the store and loads the scene from it.
        engine::Prefs::SetInt("Level", level);
        engine::Prefs::SetInt("Tutorial_Done", 2);
        Start();
        // Level 0 skips the lobby, so PlayBtn is not shown there and Press would fail.
        if (level > 0) Press("PlayBtn");
        StepSeconds(1.0f);
    }
    // A run that opened no chest: judged, retried and set up again.
    void LoseRun() {
        // Judged straight from the merge phase with a goal count of zero, so no units have to
        // move.
        Flow().CheckStageClear();
        StepSeconds(1.0f);
    }
    int RewardedCells() { return static_cast<int>(World().FindObjectsOfType<RewardedItem>(false).size()); }
};

TEST_F(LifecycleTest, AFreshInstallSkipsTheLobbyIntoATwoRowMergePhase) {
    Start();
    EXPECT_FALSE(Flow().IsLobby());
    EXPECT_FALSE(Shown("PlayBtn"));
    // Two rows of five cells.
    EXPECT_EQ(Managers::Grid()->CellCount(), 10);
    EXPECT_EQ(engine::Prefs::GetInt("ClearZero"), 1);
    EXPECT_FALSE(Shown("StartBtn"));  // the merge phase opens 0.6 s later
    StepSeconds(0.7f);
    EXPECT_TRUE(Shown("SpawnBtn"));
    EXPECT_TRUE(Shown("GoalBG"));
    EXPECT_FALSE(Shown("LobbyBtn"));

    // A player who has won a stage starts in the lobby.
    engine::Prefs::SetInt("Level", 1);
    // Restart() drops unflushed values before it starts the game, so the level has to be saved
    // here or it would be lost.
    engine::Prefs::Save();
    Restart();
    EXPECT_TRUE(Flow().IsLobby());
    EXPECT_TRUE(Shown("PlayBtn"));
    EXPECT_TRUE(Shown("Stage"));
}

TEST_F(LifecycleTest, EveryThirdSetUpPlacesARewardedCellFromStageLevelFour) {
    for (int level : {3, 4}) {
        StartAt(level);
        // StartAt has already laid the board out once. With five retries that makes six set-ups,
        // and the third and the sixth are the ones that may place a cell.
        std::vector<int> cells{RewardedCells()};  // set-up 1
        for (int retry = 0; retry < 5; ++retry) {
            LoseRun();
            cells.push_back(RewardedCells());
        }
        // The cell is not stored: a retry lays the board out again without it.
        const std::vector<int> expected =
            level >= 4 ? std::vector<int>{0, 0, 1, 0, 0, 1} : std::vector<int>{0, 0, 0, 0, 0, 0};
        EXPECT_EQ(cells, expected) << level;
        // The counter also advances at level 3, where no cell is placed. It is 6 and not 12 for
        // the second level because a new start begins counting again.
        EXPECT_EQ(Flow().rvItemCount, 6) << level;
    }
}

TEST_F(LifecycleTest, ALostRunKeepsTheStageAndAWonOneRaisesItAndOpensTheEnding) {
    StartAt(5);
    ASSERT_TRUE(Shown("StartBtn"));
    LoseRun();
    EXPECT_EQ(Flow().Level, 5);
    EXPECT_FALSE(Flow().IsPlaying());
    EXPECT_TRUE(Shown("StartBtn"));
    EXPECT_FALSE(Shown("ClearPanel"));

    // Reaching the target count is what turns the same judgement into a win.
    for (int i = 0; i < Flow().TargetGoalCount(); ++i) Flow().AddGoalCount();
    Flow().CheckStageClear();
    StepSeconds(0.5f);
    EXPECT_EQ(Flow().Level, 6);
    EXPECT_EQ(StoredInt("Level"), 6);
    EXPECT_TRUE(Shown("ClearPanel"));
    // The reward is 100 coins plus 10 for every five stage levels, so 110 here.
    EXPECT_EQ(TextOf("EndingCoinText"), "x 110");

    StepSeconds(2.0f);
    Press("NextBtn");
    StepSeconds(1.0f);
    EXPECT_TRUE(Flow().IsLobby());
    EXPECT_FALSE(Flow().IsPlaying());
    EXPECT_FALSE(Shown("ClearPanel"));
    EXPECT_TRUE(Shown("PlayBtn"));
    // Stage numbers are shown one higher than the stored level, so level 6 appears as 7.
    EXPECT_EQ(TextOf("CenterStageText"), "7");
}

TEST_F(LifecycleTest, TheLobbyButtonShowsFromStageLevelThreeAndKeepsTheLevel) {
    // The game at level 3 is still running after the loop, and the rest of the test uses it.
    for (int level : {2, 3}) {
        StartAt(level);
        EXPECT_EQ(Shown("LobbyBtn"), level >= 3) << level;
    }
    // The default board already has a unit in cell 2; this adds a second, which is why two are
    // expected at the end.
    Managers::UnitMan()->RandomSpawnUnit(2);
    const auto board = Managers::Data().UnitData;
    Press("LobbyBtn");
    StepSeconds(1.0f);
    EXPECT_TRUE(Flow().IsLobby());
    EXPECT_EQ(Flow().Level, 3);
    EXPECT_FALSE(Shown("GoalBG"));
    EXPECT_FALSE(Shown("StartBtn"));

    // The board waits in the store and comes back as it was.
    Press("PlayBtn");
    StepSeconds(1.0f);
    EXPECT_EQ(Managers::Data().UnitData, board);
    EXPECT_EQ(World().FindObjectsOfType<Unit>(false).size(), 2u);
}

// A stored board of 25 cells: `first` and then empty cells.
std::string BoardOf(std::initializer_list<int> first) {
    std::array<int, DataManager::kCells> cells;
    cells.fill(DataManager::kEmpty);
    // `first` must not hold more than kCells numbers, because the copy has no limit of its own.
    std::copy(first.begin(), first.end(), cells.begin());
    return DataManager::FormatUnitData(cells);
}

TEST_F(LifecycleTest, StartWithNoUnitOnTheBoardIsRefusedWithAShakeAndAHint) {
    struct Case {
        std::string board;
        std::string_view hint;
    };
    // Boxes do not count as units. An empty board asks the player to buy, while a board with only
    // boxes asks them to open one.
    for (const Case& c : {Case{BoardOf({}), UI_GameScene::kBuyFirstHint},
                          Case{BoardOf({DataManager::kNormalBox, -3, DataManager::kPurpleBox}),
                               UI_GameScene::kOpenBoxFirstHint}}) {
        SCOPED_TRACE(c.board);
        engine::Prefs::SetString("UnitData", c.board);
        StartAt(3);
        // Looks the button up on each call, so it gives the position at that moment in the shake.
        auto startX = [] { return Find<engine::RectTransform>("StartBtn")->AnchoredPosition().x; };
        const float rest = startX();
        Press("StartBtn");
        EXPECT_FALSE(Flow().IsPlaying());
        EXPECT_TRUE(Shown("StartBtn"));
        EXPECT_TRUE(Shown("SpawnBtn"));
        EXPECT_TRUE(Shown("StartHint"));
        EXPECT_EQ(TextOf("StartHintText"), c.hint);
        Step(3);
        EXPECT_NE(startX(), rest);
        // A second press mid-shake starts again from rest, not from where it was.
        Press("StartBtn");
        StepSeconds(1.0f);
        EXPECT_FLOAT_EQ(startX(), rest);
        StepSeconds(1.5f);
        EXPECT_FALSE(Shown("StartHint"));

        // With a unit on the board the same button starts the run.
        Managers::UnitMan()->RandomSpawnUnit(0);
        Press("StartBtn");
        EXPECT_TRUE(Flow().IsPlaying());
    }
}

TEST_F(LifecycleTest, ARunWithNoUnitLeftAtItsStartIsJudgedAtOnce) {
    engine::Prefs::SetString("UnitData", BoardOf({}));
    StartAt(3);
    // The phase is forced because the start button refuses a board without units.
    GameManagerProbe::SetPhase(Flow(), false, true);
    // No unit can ever finish the run, so StartMove itself has to bring on the judgement. It
    // counts as a loss and the level stays at 3.
    Managers::UnitCon()->StartMove();
    StepSeconds(1.0f);
    EXPECT_FALSE(Flow().IsPlaying());
    EXPECT_TRUE(Shown("StartBtn"));
    EXPECT_EQ(Flow().Level, 3);
}

TEST_F(LifecycleTest, StageCoinValueAndBarColourAtTheirEdges) {
    struct Case {
        int level;
        int coins;
    };
    // The value grows by 10 at each multiple of five: 29 / 5 is 5, giving 150, and 30 / 5 is 6,
    // giving 160.
    for (const Case& c : std::vector<Case>{{0, 100}, {4, 100}, {5, 110}, {25, 150}, {29, 150}, {30, 160}}) {
        EXPECT_EQ(GameManager::StageCoinValueFor(c.level), c.coins) << c.level;
    }
    EXPECT_EQ(GameManager::GetHPColor(1.0f), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(GameManager::GetHPColor(0.5f), glm::vec4(1, 144.0f / 255.0f, 0, 1));
    EXPECT_EQ(GameManager::GetHPColor(0.0f), glm::vec4(1, 0, 0, 1));
    // Ratios outside 0 to 1 take the colour of the nearer end.
    EXPECT_EQ(GameManager::GetHPColor(-1.0f), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(GameManager::GetHPColor(2.0f), glm::vec4(0, 1, 0, 1));
}

TEST_F(LifecycleTest, The48thPurchaseRaisesTheSpawnLevelWithItsBanner) {
    StartAt(1);
    Managers::Data().AddCoin(1'000'000);
    // 48 - 2 = 46, so the first purchase makes 47 and changes nothing. The second reaches 48,
    // raises the level and sets the count back to 0.
    Flow().SpawnCount = Define::GetTargetSpawnCount(0) - 2;
    Flow().AddSpawnCount();
    EXPECT_EQ(Flow().SpawnLevel, 0);
    EXPECT_FALSE(Shown("SpawnLevelUp"));
    Flow().AddSpawnCount();
    EXPECT_EQ(Define::GetTargetSpawnCount(0), 48);
    EXPECT_EQ(Flow().SpawnLevel, 1);
    EXPECT_EQ(Flow().SpawnCount, 0);
    EXPECT_TRUE(Shown("SpawnLevelUp"));
    // Spawn levels are also shown one higher than stored: level 1 reads as 2 in the banner and as
    // "Lv2" on the button.
    EXPECT_EQ(TextOf("SpawnLevelUpText"), "SPAWN UNIT LEVEL 2");
    EXPECT_EQ(TextOf("SpawnLevelText"), "Lv2");
    EXPECT_EQ(TextOf("SpawnPriceText"), std::to_string(Define::GetSpawnPrice(1)));
    EXPECT_EQ(TextOf("SpawnCountText"), "0/" + std::to_string(Define::GetTargetSpawnCount(1)));
    StepSeconds(3.5f);
    EXPECT_FALSE(Shown("SpawnLevelUp"));
    EXPECT_EQ(engine::Prefs::GetInt("SpawnLevel"), 1);
}

TEST_F(LifecycleTest, TheStageStripAndTheSettingsSwitches) {
    struct Case {
        int level;
        std::vector<std::string> strip;
    };
    // The centre shows the level plus one, with its neighbours on either side. At level 0 no stage
    // comes before it, so the left text is blank.
    for (const Case& c : std::vector<Case>{{0, {"", "1", "2"}}, {9, {"9", "10", "11"}}}) {
        engine::Prefs::SetInt("Level", c.level);
        Start();
        EXPECT_EQ((std::vector<std::string>{TextOf("LeftStageText"), TextOf("CenterStageText"),
                                            TextOf("RightStageText")}),
                  c.strip)
            << c.level;
    }

    // Haptics stored off: the knob starts off; one press turns it on and stores it.
    engine::Prefs::SetInt("IsHaptic", 1);
    engine::Prefs::Save();
    Restart();
    auto knobX = [](std::string_view name) {
        return Find<engine::RectTransform>(name)->AnchoredPosition().x;
    };
    EXPECT_FALSE(Flow().IsOnHaptic);
    EXPECT_FLOAT_EQ(knobX("HapticButton"), UI_GameScene::kSwitchOffX);
    EXPECT_FLOAT_EQ(knobX("AudioButton"), UI_GameScene::kSwitchOnX);
    Press("SettingBtn");
    EXPECT_TRUE(Shown("SettingPopup"));
    Press("HapticButton");
    Press("AudioButton");
    EXPECT_TRUE(Flow().IsOnHaptic);
    EXPECT_FALSE(Flow().IsOnAudio);
    // Read from the flushed values, so a press has to save at once and not wait for a later flush.
    EXPECT_EQ(StoredInt("IsHaptic"), 0);
    EXPECT_EQ(StoredInt("IsAudio"), 1);
    EXPECT_FLOAT_EQ(knobX("HapticButton"), UI_GameScene::kSwitchOnX);
    EXPECT_FLOAT_EQ(knobX("AudioButton"), UI_GameScene::kSwitchOffX);
    Press("SettingExitBtn");
    EXPECT_FALSE(Shown("SettingPopup"));
}

std::string MaterialOfChild(BackgroundManager& background, std::size_t child) {
    const auto* renderer = background.GetTransform().GetChild(child)->GetGameObject().GetComponent<engine::MeshRenderer>();
    // A missing renderer or material gives an empty name, so the comparison fails with a message
    // instead of the test crashing.
    return renderer != nullptr && renderer->GetMaterial() != nullptr ? renderer->GetMaterial()->name : "";
}

TEST_F(LifecycleTest, TheBackgroundLookChangesFromStageLevelTwoOn) {
    StartAt(1);
    BackgroundManager* background = Flow().Background();
    ASSERT_NE(background, nullptr);
    // -1 means that no look has been set yet. At stage level 1 the first call picks look 0 and
    // further calls keep it.
    EXPECT_EQ(background->CurrentIndex(), -1);
    background->BGSetting(1);
    EXPECT_EQ(background->CurrentIndex(), 0);
    background->BGSetting(1);
    EXPECT_EQ(background->CurrentIndex(), 0);
    int previous = 0;
    // From level 2 on, each call must change the look. Twenty rounds compare every pick with the
    // one before it, starting from look 0.
    for (int i = 0; i < 20; ++i) {
        background->BGSetting(2);
        EXPECT_NE(background->CurrentIndex(), previous);
        previous = background->CurrentIndex();
        // Floor and trees must switch together, so both material names carry the same index.
        EXPECT_EQ(MaterialOfChild(*background, 1), "FloorMat " + std::to_string(previous));
        EXPECT_EQ(MaterialOfChild(*background, 2), "TreeMat " + std::to_string(previous));
    }
}

}  // namespace
}  // namespace game
