#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board_fixture.h"
#include "game/board/merge_grid.h"
#include "game/board/open_item.h"
#include "game/board/rewarded_item.h"
#include "game/data/temp_item_manager.h"

namespace game {
namespace {

using testing_support::BoardTest;
using testing_support::GameTest;

// Every level a box gives over many draws.
std::set<int> Draws(Define::ItemType type, int highLevel, int spawnLevel) {
    std::set<int> levels;
    for (int i = 0; i < 400; ++i) levels.insert(OpenItem::DrawLevel(type, highLevel, spawnLevel));
    return levels;
}

TEST(BoxDraw, BoxesDrawFromTheEnginesRangeWithItsUpperBoundLeftOut) {
    const struct {
        Define::ItemType type;
        int highLevel;
        int spawnLevel;
        std::set<int> levels;
    } cases[] = {
        // Purple: h - 2 alone, as the range's top is left out; negative is 0.
        {Define::ItemType::Purple, 1, 0, {0}},
        {Define::ItemType::Purple, 2, 0, {0}},
        {Define::ItemType::Purple, 10, 0, {8}},
        // Normal: from the spawn level to half the highest level.
        {Define::ItemType::Normal, 10, 2, {2, 3, 4, 5}},
        {Define::ItemType::Normal, 1, 0, {0}},
        // Nothing in range: the spawn level.
        {Define::ItemType::Normal, 4, 5, {5}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Draws(c.type, c.highLevel, c.spawnLevel), c.levels)
            << static_cast<int>(c.type) << " h=" << c.highLevel << " s=" << c.spawnLevel;
    }
}

class RewardedCellTest : public BoardTest {
protected:
    // Stage level 4, the board laid out once; the rewarded cell placed by hand.
    RewardedItem* Place(const std::string& board, int highLevel = 1) {
        Save(board, 4);
        Load();
        Data().SetHighLevel(highLevel);
        Grid().SpawnRVItem();
        for (int i = 0; i < Grid().CellCount(); ++i) {
            if (RewardedItem* item = Grid().Cell(i)->GetRVItem()) {
                cell = i;
                return item;
            }
        }
        return nullptr;
    }
    int cell = -1;
};

TEST_F(RewardedCellTest, ItCountsDownFromFiveEachForASecondAndVanishesASecondAfterZero) {
    RewardedItem* item = Place(Cells({0, 1, 2, 3, 4, 5, 6, 7, 8}));  // one free cell: 9
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(cell, 9);
    EXPECT_FALSE(Grid().IsEmptyGrid(9));
    EXPECT_EQ(Stored(9), DataManager::kEmpty);
    const engine::Ref<RewardedItem> ref(item);
    std::string shown;
    for (int second = 0; second < 6; ++second) {
        Step();
        shown += ref->LevelText()->text;
        StepSeconds(1.0f);
    }
    EXPECT_EQ(shown, "543210");
    Step(3);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Grid().IsEmptyGrid(9));
    EXPECT_EQ(Grid().Cell(9)->GetRVItem(), nullptr);
}

TEST_F(RewardedCellTest, AVideoThatPaysOutTurnsItIntoAUnitOfTheHighestLevels) {
    RewardedItem* item = Place(Cells({0}), 6);
    ASSERT_NE(item, nullptr);
    const engine::Ref<RewardedItem> ref(item);
    item->OnReward();
    EXPECT_EQ(LevelAt(cell), 4);
    EXPECT_EQ(Stored(cell), 4);
    Step();
    EXPECT_FALSE(ref);
    // Its countdown is gone with it: the unit stays.
    StepSeconds(7.0f);
    EXPECT_EQ(LevelAt(cell), 4);
}

TEST_F(RewardedCellTest, APayoutAfterTheCountdownNeverTakesACellThatHasOtherContent) {
    RewardedItem* item = Place(Cells({0, 1, 2, 3, 4, 5, 6, 7, 8}), 4);
    ASSERT_NE(item, nullptr);
    const engine::Ref<RewardedItem> ref(item);
    StepSeconds(6.5f);
    ASSERT_FALSE(ref);
    // The cell is taken again before the late payout arrives.
    Roster().SpawnUnit(9, 0, false);
    RewardedItem::RewardLater(ref, 9);
    EXPECT_EQ(LevelAt(9), 0);
    EXPECT_EQ(Stored(9), 0);
    // The board is full: the unit waits in the reserve.
    EXPECT_EQ(Managers::TempItem()->Tokens(), std::vector<std::string>{"2"});

    // With a free cell, it lands there.
    Roster().SellUnit(Grid().GetUnit(0));
    RewardedItem::RewardLater(ref, 9);
    EXPECT_EQ(LevelAt(0), 2);
}

TEST_F(RewardedCellTest, ATapAsksForAVideoAndTheCountdownGoesOn) {
    RewardedItem* item = Place(Cells({}));
    ASSERT_NE(item, nullptr);
    const engine::Ref<RewardedItem> ref(item);
    Tap(CellPoint(cell));
    EXPECT_TRUE(ref);
    EXPECT_TRUE(ref->IsCounting());
    // No ad service runs here: no video shows, which is a video that pays nothing.
    EXPECT_EQ(CountLog("ShowRewarded is called but rewarded ad is not created"), 1);
    StepSeconds(6.5f);
    EXPECT_FALSE(ref);
}

TEST_F(BoardTest, FromStageLevelFourEveryThirdSetUpOffersARewardedCell) {
    Save(Cells({0}), 4);
    Load();  // the first set-up
    auto rewarded = [] {
        int count = 0;
        for (int i = 0; i < Grid().CellCount(); ++i) count += Grid().Cell(i)->GetRVItem() != nullptr;
        return count;
    };
    EXPECT_EQ(Flow().rvItemCount, 1);
    EXPECT_EQ(rewarded(), 0);
    Flow().StartStageSetting();
    EXPECT_EQ(rewarded(), 0);
    Flow().StartStageSetting();
    EXPECT_EQ(Flow().rvItemCount, 3);
    EXPECT_EQ(rewarded(), 1);
    StepSeconds(6.5f);
    // Below stage level 4 the count still runs, but nothing is offered.
    Flow().Level = 3;
    for (int i = 0; i < 3; ++i) Flow().StartStageSetting();
    EXPECT_EQ(Flow().rvItemCount, 6);
    EXPECT_EQ(rewarded(), 0);
}

TEST_F(BoardTest, AFullBoardStillCountsTheSetUpButOffersNothing) {
    Save(Cells({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), 4);
    Load();
    Flow().StartStageSetting();
    Flow().StartStageSetting();
    EXPECT_EQ(Flow().rvItemCount, 3);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Grid().Cell(i)->GetRVItem(), nullptr);
}

}  // namespace
}  // namespace game
