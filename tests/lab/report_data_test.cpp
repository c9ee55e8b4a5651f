#include <gtest/gtest.h>

#include <vector>

#include "lab/report_data.h"

namespace lab {
namespace {

TEST(LogHistogram, TheMedianIsWithinABinOfTheTrueOne) {
    struct Case {
        std::vector<double> values;
        double median;
    };
    const std::vector<Case> cases{
        {{}, 0.0},
        {{0, 0, 5}, 0.0},
        {{3, 1, 2}, 2.0},
        {{1, 10, 100, 1000}, 10.0},
        {{0.5, 7200, 7300, 7400, 9e6}, 7300.0},
    };
    for (const Case& c : cases) {
        LogHistogram h;
        for (double v : c.values) h.Add(v);
        EXPECT_EQ(h.Count(), c.values.size());
        EXPECT_NEAR(h.Median(), c.median, c.median * 0.025) << c.values.size() << " values";
    }
}

TEST(ReportData, ItsSizeDependsOnThePoliciesAndStagesNotOnThePlayers) {
    ReportData data;
    // Players who each play longer than the last, the last for 1,000 game
    // hours: bins of play time widen to keep their number bounded.
    for (int player = 0; player < 200; ++player) {
        std::vector<AttemptRow> rows;
        for (int stage = 0; stage < 5; ++stage) {
            rows.push_back({.player = player, .policy = "greedy", .stage = stage, .attempt = 1, .result = "won",
                            .coinsAfter = 100 * stage, .armyStrength = 10, .enemyStrength = 5,
                            .playSeconds = 18000.0 * player * (stage + 1), .starterShown = stage >= 2});
        }
        data.AddPlayer(rows);
    }
    const auto json = data.Json();
    const auto& greedy = json["policies"]["greedy"];
    EXPECT_LE(greedy["purse"].size(), ReportData::kTimeBins);
    EXPECT_GE(greedy["purse"].size(), ReportData::kTimeBins / 4);
    EXPECT_EQ(greedy["sampled_players"].size(), ReportData::kSampledPlayers);
    EXPECT_EQ(greedy["strength"].size(), 1000u);  // fewer than the sample holds: all of them
    EXPECT_EQ(greedy["reach_seconds_median"].size(), 5u);
    EXPECT_EQ(greedy["starter_shown"], (nlohmann::json{{"2", 200}}));
    // Stage 3 is reached when stage 2 is won: at 3 x 18,000 s x the player,
    // whose median is player 99 or 100.
    EXPECT_NEAR(greedy["reach_seconds_median"]["3"].get<double>(), 54000.0 * 99.5, 54000.0 * 99.5 * 0.03);
    // Coins over time: every bin's median is one the players held.
    for (const auto& bin : greedy["purse"]) EXPECT_LE(bin[1].get<double>(), 400 * 1.03);
}

}  // namespace
}  // namespace lab
