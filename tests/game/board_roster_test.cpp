#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "board_fixture.h"
#include "engine/prefs/prefs.h"
#include "game/board/open_item.h"
#include "game/board/merge_grid.h"
#include "game/units/unit_controller.h"

namespace game {
namespace {

using testing_support::BoardTest;

TEST_F(BoardTest, APurchaseWithExactlyThePriceLeavesNoCoinsAndOneShortDoesNothing) {
    Save(Cells({-3, -3, 0}), 0, 50);
    Load();
    // An argument of -1 is a purchase, which costs coins and raises SpawnCount.
    Roster().RandomSpawnUnit(-1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Flow().SpawnCount, 1);
    int units = 0;
    for (int i = 0; i < 10; ++i) units += Stored(i) == 0;
    // The unit from the save and the bought one, both level 0. The bought one's cell is random, so
    // the whole two-row board is counted.
    EXPECT_EQ(units, 2);
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::UnitData), DataManager::FormatUnitData(Data().UnitData));

    Data().AddCoin(49);
    Roster().RandomSpawnUnit(-1);
    EXPECT_EQ(Coins(), 49);
    EXPECT_EQ(Flow().SpawnCount, 1);
}

TEST_F(BoardTest, AFullBoardTakesNoPurchaseGiftOrBox) {
    // With 500 coins the price cannot be the reason for a refusal; only the lack of a free cell
    // can.
    Save(Cells({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), 0, 500);
    Load();
    ASSERT_TRUE(Grid().IsFull());
    Roster().RandomSpawnUnit(-1);
    Roster().RandomSpawnUnit(3);
    Roster().RandomSpawnItem(Define::ItemType::Normal);
    EXPECT_EQ(Coins(), 500);
    // The store has 25 values but two rows use only the first ten. Index 10 is the first one past
    // the board, where a spawn that ignored the row count could land.
    EXPECT_EQ(Stored(10), DataManager::kEmpty);
}

TEST_F(BoardTest, TwoLevelZeroUnitsMergeIntoLevelOneInTheTargetCell) {
    Save(Cells({0, -3, 0}));
    Load();
    ASSERT_EQ(Data().GetHighLevel(), 1);
    DragCell(0, 2);
    EXPECT_TRUE(Roster().IsMerge());
    StepSeconds(0.5f);
    EXPECT_FALSE(Roster().IsMerge());
    EXPECT_EQ(LevelAt(2), 1);
    EXPECT_EQ(LevelAt(0), -1);
    EXPECT_TRUE(Grid().IsEmptyGrid(0));
    EXPECT_EQ(Stored(0), DataManager::kEmpty);
    EXPECT_EQ(Stored(2), 1);
    // The highest level counts one above the unit's own level: level-0 units go with 1, and the
    // merged level-1 unit raises it to 2.
    EXPECT_EQ(Data().GetHighLevel(), 2);
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::UnitData), DataManager::FormatUnitData(Data().UnitData));
    EXPECT_EQ(Managers::UnitCon()->Units().size(), 1u);
}

TEST_F(BoardTest, OverlappingMergesKeepIsMergeUntilTheLastCompletes) {
    Save(Cells({0, 0, -3, 1, 1}));
    Load();
    DragCell(0, 1);
    StepSeconds(0.2f);
    DragCell(3, 4);
    // The second drag itself takes eight frames, about 0.13 s at 60 a second, so the first merge
    // has run for some 0.33 s here. After the next 0.15 s it is done, while the second is not. The
    // steps are tuned to the length of a merge and must change with it.
    ASSERT_EQ(Roster().MergeCount(), 2);
    // The first completes while the second still runs.
    StepSeconds(0.15f);
    EXPECT_EQ(Roster().MergeCount(), 1);
    EXPECT_TRUE(Roster().IsMerge());
    StepSeconds(0.4f);
    EXPECT_FALSE(Roster().IsMerge());
    EXPECT_EQ(LevelAt(1), 1);
    EXPECT_EQ(LevelAt(4), 2);
    EXPECT_EQ(Data().GetHighLevel(), 3);
}

TEST_F(BoardTest, AUnitBoughtIntoTheDraggedUnitsOldCellDuringAMergeKeepsItsValue) {
    // Cells 0 and 2 merge; every other cell of the two rows is taken, so the
    // purchase can only land in cell 0, freed by the merge.
    Save(Cells({0, 5, 0, 5, 6, 7, 8, 9, 10, 11}), 0, 50);
    Load();
    DragCell(0, 2);
    ASSERT_TRUE(Roster().IsMerge());
    Roster().RandomSpawnUnit(-1);
    EXPECT_EQ(LevelAt(0), 0);
    StepSeconds(0.5f);
    EXPECT_EQ(LevelAt(2), 1);
    // When the merge completes it must not clear the dragged unit's old cell again, since that
    // cell now belongs to the bought unit.
    EXPECT_EQ(Stored(0), 0);
    EXPECT_EQ(Stored(2), 1);
}

TEST_F(BoardTest, AVideoCellInTheDraggedUnitsOldCellDuringAMergeLeavesNoUnitInTheSave) {
    // As above, with a video cell (never saved) in place of the purchase:
    // the dragged unit must not stay in the save to come back at the next launch.
    Save(Cells({0, 5, 0, 5, 6, 7, 8, 9, 10, 11}), 0, 50);
    Load();
    DragCell(0, 2);
    ASSERT_TRUE(Roster().IsMerge());
    Grid().SpawnRVItem();
    ASSERT_NE(Grid().Cell(0)->GetRVItem(), nullptr);
    StepSeconds(0.5f);
    EXPECT_EQ(LevelAt(2), 1);
    EXPECT_EQ(Stored(0), DataManager::kEmpty);
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::UnitData), DataManager::FormatUnitData(Data().UnitData));
}

// Two level-2 units merge into level 3: a new highest level when the stored
// one is 3, not when it is already 5.
class MergeLeftTest : public BoardTest, public ::testing::WithParamInterface<int> {};

TEST_P(MergeLeftTest, LeavingTheMergePhaseDuringTheBumpCancelsTheMerge) {
    const int highLevel = GetParam();
    const std::string board = Cells({0, -3, -3, 2, 2});
    Save(board, 3);
    engine::Prefs::SetInt(PrefKeys::HighLevel, highLevel);
    engine::Prefs::Save();
    Load();
    DragCell(4, 3);
    ASSERT_TRUE(Roster().IsMerge());
    StepSeconds(0.1f);
    Flow().NextStage();  // the lobby button, within the bump
    EXPECT_FALSE(Roster().IsMerge());
    StepSeconds(1.0f);
    EXPECT_TRUE(world.FindObjectsOfType<Unit>(false).empty());
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::UnitData), board);
    EXPECT_EQ(Data().GetHighLevel(), highLevel);

    // The next merge phase has the three stored units, each in its cell.
    Flow().GameScene()->CloseLobbyUI();
    StepSeconds(1.0f);
    EXPECT_EQ(world.FindObjectsOfType<Unit>(false).size(), 3u);
    EXPECT_EQ(Managers::UnitCon()->Units().size(), 3u);
    for (const int cell : {0, 3, 4}) {
        const Unit* unit = Grid().GetUnit(cell);
        ASSERT_NE(unit, nullptr) << cell;
        EXPECT_EQ(unit->GetTransform().Position(), GridManager::CellPosition(cell)) << cell;
    }
    // And merges as any board does.
    DragCell(4, 3);
    StepSeconds(0.5f);
    EXPECT_EQ(LevelAt(3), 3);
    EXPECT_EQ(world.FindObjectsOfType<Unit>(false).size(), 2u);
    EXPECT_EQ(Data().GetHighLevel(), std::max(highLevel, 4));
}

INSTANTIATE_TEST_SUITE_P(NewAndOldHighestLevel, MergeLeftTest, ::testing::Values(3, 5));

TEST_F(BoardTest, SellingPaysThePopUpsShareOfThePrice) {
    // Sold by hand here; the bin's own path is in the input tests. Level 20
    // is past the price table and sells as its last entry.
    Save(Cells({0, 2, 14, 20}), 0, 0);
    Load();
    const struct {
        int cell;
        int paid;
    } cases[] = {{0, 16}, {1, 28}, {2, 103}, {3, 103}};
    for (const auto& c : cases) {
        const int before = Coins();
        Roster().SellUnit(Grid().GetUnit(c.cell));
        EXPECT_EQ(Coins() - before, c.paid) << c.cell;
        EXPECT_EQ(Stored(c.cell), DataManager::kEmpty) << c.cell;
        EXPECT_TRUE(Grid().IsEmptyGrid(c.cell)) << c.cell;
        EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::Coin), Coins()) << c.cell;
    }
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::UnitData), DataManager::FormatUnitData(Data().UnitData));
    EXPECT_TRUE(Managers::UnitCon()->Units().empty());
}

TEST_F(BoardTest, TotalDamageIsTheStrongestColumnNotTheBoard) {
    // Column 0: three level-1 units (10 each); column 4: one level-3 (40).
    Save(Cells({1, -3, -3, -3, 3, 1, -3, -3, -3, -3, 1}), 8);
    Load();
    // Column 0 adds up to 3 x 10 = 30 and column 4 to 40, so the answer is 40, where the whole
    // board would give 70. Level 8 is needed for the third row, which holds cell 10.
    EXPECT_EQ(Roster().GetUnitTotalDamage(), 40u);
    EXPECT_EQ(Roster().GetUnitBestDamage(), 40u);
    EXPECT_EQ(Roster().GetOneKillCut(), 8u);
    // A level-2 unit (20) added to column 0 makes it the strongest: 50.
    Roster().SpawnUnit(5, 2, true);
    Roster().SpawnUnit(10, 1, true);
    Roster().SpawnUnit(0, 2, true);
    // The spawns went into cells that were already taken, and only the new units count: cells 0, 5
    // and 10 give 20 + 20 + 10 = 50, now above the 40 of column 4.
    EXPECT_EQ(Roster().GetUnitTotalDamage(), 50u);
}

TEST_F(BoardTest, AColumnOfUnitsPastTheLastStatLevelHoldsAtTheTopInsteadOfWrapping) {
    // Four rows at stage level 21; column 0 holds four units of level 70.
    Save(Cells({70, -3, -3, -3, -3, 70, -3, -3, -3, -3, 70, -3, -3, -3, -3, 70}), 21);
    Load();
    EXPECT_EQ(Roster().GetUnitTotalDamage(), std::numeric_limits<std::uint64_t>::max());
}

TEST_F(BoardTest, BoxesComeBackFromTheSaveOfTheirKind) {
    Save(Cells({-2, -1}));
    Load();
    MergeGrid* purple = Grid().Cell(0);
    MergeGrid* normal = Grid().Cell(1);
    // IsEmpty is read before GetItem, which takes the box out. Each box is fetched once and the
    // pointer kept for the checks that follow.
    ASSERT_FALSE(purple->IsEmpty);
    OpenItem* purpleBox = purple->GetItem();
    OpenItem* normalBox = normal->GetItem();
    ASSERT_NE(purpleBox, nullptr);
    ASSERT_NE(normalBox, nullptr);
    EXPECT_EQ(purpleBox->Type(), Define::ItemType::Purple);
    EXPECT_EQ(normalBox->Type(), Define::ItemType::Normal);
}

TEST_F(BoardTest, AGivenPurpleBoxIsStoredAsPurple) {
    Save(Cells({0}));
    Load();
    Roster().RandomSpawnItem(Define::ItemType::Purple);
    int purple = -1;
    for (int i = 0; i < 10; ++i) {
        if (Stored(i) == DataManager::kPurpleBox) purple = i;
    }
    ASSERT_GE(purple, 0);
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::UnitData), DataManager::FormatUnitData(Data().UnitData));
    OpenItem* box = Grid().Cell(purple)->GetItem();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Type(), Define::ItemType::Purple);
}

TEST_F(BoardTest, AFreedAllyRunsWithTheArmyWithoutACellOrABoardValue) {
    Save(Cells({0}));
    Load();
    // A copy of the whole store, so that a change to any of its values by the ally would show up
    // below.
    const auto before = Data().UnitData;
    Unit* ally = Roster().SpawnCageUnit({1.0f, 0.0f, 12.0f}, 4);
    ASSERT_NE(ally, nullptr);
    EXPECT_TRUE(ally->IsMove());
    EXPECT_EQ(ally->GetDamage(), 16u);
    EXPECT_EQ(ally->GetTransform().Position(), glm::vec3(1.0f, 0.0f, 12.0f));
    // The army list holds the unit from the board and the ally, although the ally has no cell.
    EXPECT_EQ(Managers::UnitCon()->Units().size(), 2u);
    EXPECT_EQ(Data().UnitData, before);
    for (int i = 0; i < Grid().CellCount(); ++i) EXPECT_NE(Grid().GetUnit(i), ally) << i;
}

}  // namespace
}  // namespace game
