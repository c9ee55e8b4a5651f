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
    EXPECT_EQ(greedy["starter_shown"], (nlohmann::json{{"2", 200}}));
    // Coins over time: every bin's median is one the players held.
    for (const auto& bin : greedy["purse"]) EXPECT_LE(bin[1].get<double>(), 400 * 1.03);
}

TEST(ReportData, TheStageReachedOverTimeIsOfEveryPlayerThoseWhoStoppedAtTheirLast) {
    // Fast players win a stage an hour up to stage 10 and stop there; slow
    // ones win one every four hours and stop at stage 3, after 12 hours.
    ReportData data;
    for (int player = 0; player < 40; ++player) {
        const bool fast = player % 4 != 0;  // three in four
        std::vector<AttemptRow> rows;
        for (int stage = 0; stage < (fast ? 10 : 3); ++stage) {
            rows.push_back({.player = player, .policy = "greedy", .stage = stage, .attempt = 1, .result = "won",
                            .playSeconds = 3600.0 * (stage + 1) * (fast ? 1 : 4)});
        }
        data.AddPlayer(rows);
    }
    const auto progress = data.Json()["policies"]["greedy"]["progress"];
    ASSERT_GE(progress.size(), 12u);
    ASSERT_LE(progress.size(), ReportData::kTimeBins);
    const auto at = [&](double hours) {
        for (const auto& bin : progress) {
            if (bin[0].get<double>() >= hours * 3600) return bin;
        }
        return progress.back();
    };
    // [end of bin, quartile, median, three quarters, still playing]
    EXPECT_EQ(at(5)[2], 5);       // the median player is a fast one...
    EXPECT_EQ(at(5)[1], 1);       // ...the slowest quarter has won one stage
    EXPECT_EQ(at(5)[4], 40);      // and everyone plays on
    EXPECT_EQ(at(11)[2], 10);     // the fast have stopped at their last stage
    EXPECT_EQ(at(11)[4], 10);     // and only the slow still play
    EXPECT_EQ(progress.back()[1], 3);
    EXPECT_EQ(progress.back()[4], 0);
}

}  // namespace
}  // namespace lab
