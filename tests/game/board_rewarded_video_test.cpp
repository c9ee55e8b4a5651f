#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_ads_fixture.h"

namespace game {
namespace {

using testing_support::BoardAdsTest;

constexpr sandbox::AdNetworkConfig kHealthy{.fill = true, .loadSeconds = 0.0};

class RewardedVideoTest : public BoardAdsTest {
protected:
    // The board with a box in cell 0 and a level-0 unit in cell 1; the
    // rewarded cell placed once its video is ready; its index.
    int OpenWithReadyVideo() {
        Open(Cells({-1, 0}), kHealthy);
        if (!Ostrevan::AdsManager::IsRewardedReady()) Step();
        EXPECT_TRUE(Ostrevan::AdsManager::IsRewardedReady());
        return PlaceRewarded();
    }
};

TEST_F(RewardedVideoTest, AVideoThatPaysOutTurnsTheCellIntoAUnitOnce) {
    const int cell = OpenWithReadyVideo();
    ASSERT_GE(cell, 0);
    const engine::Ref<RewardedItem> item(Grid().Cell(cell)->GetRVItem());
    Tap(CellPoint(cell));
    ASSERT_EQ(sandbox->Ads().Showing(), Ostrevan::AdFormat::Rewarded);
    // The ad covers the game: a tap on the box underneath does not open it.
    Tap(CellPoint(0));
    EXPECT_NE(Grid().Cell(0)->GetItem(), nullptr);

    ASSERT_TRUE(sandbox->Ads().Finish(true));
    Step();
    EXPECT_EQ(LevelAt(cell), 4);  // from a highest level of 6
    EXPECT_EQ(Stored(cell), 4);
    EXPECT_EQ(RewardBoxViews(), 1);
    Step();
    EXPECT_FALSE(item);
    // Its countdown went with it: the unit stays.
    StepSeconds(7.0f);
    EXPECT_EQ(LevelAt(cell), 4);
    EXPECT_EQ(RewardBoxViews(), 1);
}

TEST_F(RewardedVideoTest, AVideoClosedEarlyPaysNothingAndTheCellCountsOn) {
    const int cell = OpenWithReadyVideo();
    ASSERT_GE(cell, 0);
    const engine::Ref<RewardedItem> item(Grid().Cell(cell)->GetRVItem());
    Tap(CellPoint(cell));
    ASSERT_TRUE(sandbox->Ads().Finish(false));
    Step();
    EXPECT_TRUE(item);
    EXPECT_TRUE(item->IsCounting());
    EXPECT_EQ(LevelAt(cell), -1);
    EXPECT_EQ(RewardBoxViews(), 0);
    StepSeconds(6.5f);
    EXPECT_FALSE(item);
    EXPECT_TRUE(Grid().IsEmptyGrid(cell));
}

TEST_F(RewardedVideoTest, AVideoThatPaysAfterTheCountdownStillGivesTheUnitOnce) {
    Open(Cells({0, 1, 2, 3, 4, 5, 6, 7, 8}), kHealthy);  // one free cell: 9
    Step();
    const int cell = PlaceRewarded();
    ASSERT_EQ(cell, 9);
    const engine::Ref<RewardedItem> item(Grid().Cell(cell)->GetRVItem());
    Tap(CellPoint(cell));
    ASSERT_TRUE(sandbox->Ads().Showing());
    // The countdown is not paused by the video.
    StepSeconds(7.0f);
    EXPECT_FALSE(item);
    ASSERT_TRUE(sandbox->Ads().Finish(true));
    Step();
    EXPECT_EQ(LevelAt(9), 4);
    EXPECT_EQ(Stored(9), 4);
    EXPECT_EQ(RewardBoxViews(), 1);
}

// One way the network can misbehave, and how long the player watches.
struct FaultCase {
    std::string name;
    sandbox::AdNetworkConfig config;
    float watchSeconds;
};

std::vector<FaultCase> FaultCases() {
    std::vector<FaultCase> cases;
    // Every combination of load failure, display failure, no fill and slow
    // loads; slow ones are ready only after a few taps.
    for (int bits = 0; bits < 16; ++bits) {
        const bool loadFail = bits & 1, displayFail = bits & 2, noFill = bits & 4, slow = bits & 8;
        std::string name = std::string(loadFail ? "LoadFail" : "") + (displayFail ? "DisplayFail" : "") +
                           (noFill ? "NoFill" : "") + (slow ? "Slow" : "");
        cases.push_back({name.empty() ? "Healthy" : name,
                         {.fill = !noFill, .loadFail = loadFail, .displayFail = displayFail,
                          .loadSeconds = slow ? 3.0 : 0.5},
                         1.0f});
    }
    // Watched past the countdown.
    cases.push_back({"HealthyWatchedLong", {.fill = true, .loadSeconds = 0.5}, 7.0f});
    cases.push_back({"SlowWatchedLong", {.fill = true, .loadSeconds = 3.0}, 4.0f});
    return cases;
}

class RewardedFaultTest : public RewardedVideoTest, public ::testing::WithParamInterface<FaultCase> {};

// Whatever the network does, the game goes on: the cell ends, no ad stays on
// screen, the board takes taps again, and a unit is given exactly when the
// video paid out.
TEST_P(RewardedFaultTest, TheGameGoesOnAndPaysExactlyWhatTheVideoPaid) {
    const FaultCase& c = GetParam();
    Open(Cells({-1, 0}), c.config);
    const int before = UnitCount();
    const int paidBefore = sandbox->Ads().Counters().rewards;
    const int cell = PlaceRewarded();
    ASSERT_GE(cell, 0);
    const engine::Ref<RewardedItem> item(Grid().Cell(cell)->GetRVItem());

    // A player who taps the cell every second until a video shows, and then
    // watches it for `watchSeconds` to the end.
    int watched = 0;
    for (int frame = 0; frame < 12 * 60; ++frame) {
        if (sandbox->Ads().Showing()) {
            if (++watched >= static_cast<int>(c.watchSeconds * 60)) sandbox->Ads().Finish(true);
        } else if (item && frame % 60 == 30) {
            Tap(CellPoint(cell));
            continue;
        }
        Step();
    }

    EXPECT_FALSE(sandbox->Ads().Showing());
    EXPECT_FALSE(item);
    const int paid = sandbox->Ads().Counters().rewards - paidBefore;
    const bool works = c.config.fill && !c.config.loadFail && !c.config.displayFail;
    EXPECT_EQ(paid, works ? 1 : 0);
    EXPECT_EQ(UnitCount(), before + paid);
    EXPECT_EQ(RewardBoxViews(), paid);
    int stored = 0;
    for (int i = 0; i < Grid().CellCount(); ++i) stored += Stored(i) >= 0;
    EXPECT_EQ(stored + static_cast<int>(Managers::TempItem()->Tokens().size()), before + paid);

    // The board is still the player's.
    Tap(CellPoint(0));
    EXPECT_EQ(Grid().Cell(0)->GetItem(), nullptr);
    EXPECT_GE(LevelAt(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, RewardedFaultTest, ::testing::ValuesIn(FaultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

}  // namespace
}  // namespace game
