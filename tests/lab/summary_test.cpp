#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "lab/summary.h"

namespace lab {
namespace {

// `tries` attempts of one player at one stage, the last one won when `won`.
void Tries(std::vector<AttemptRow>& rows, const std::string& policy, int player, int stage, int tries, bool won) {
    for (int i = 1; i <= tries; ++i) {
        rows.push_back({.player = player, .policy = policy, .stage = stage, .attempt = i,
                        .result = won && i == tries ? "won" : "lost"});
    }
}

TEST(LabSummary, StallsAreStagesWhereAPolicyNeedsMoreThanTheBoundAndWallsWhereNoPolicyWinsWithinIt) {
    std::vector<AttemptRow> rows;
    Tries(rows, "greedy", 0, 1, 1, true);
    Tries(rows, "greedy", 0, 2, 6, true);    // a stall for greedy...
    Tries(rows, "watcher", 1, 1, 1, true);
    Tries(rows, "watcher", 1, 2, 2, true);   // ...which the watcher gets past: no wall
    Tries(rows, "greedy", 0, 3, 9, false);   // nobody wins it in time: a wall
    Tries(rows, "watcher", 1, 3, 7, true);
    Tries(rows, "greedy", 2, 4, 5, false);   // at the bound, unwon: neither

    // Folded a player at a time, as the lab streams its rows.
    AttemptSummary summary(5);
    for (int player = 0; player <= 2; ++player) {
        std::vector<AttemptRow> own;
        std::copy_if(rows.begin(), rows.end(), std::back_inserter(own),
                     [&](const AttemptRow& r) { return r.player == player; });
        summary.AddPlayer(own);
    }
    const std::vector<Stall> stalls = summary.Stalls();
    ASSERT_EQ(stalls.size(), 3u);
    EXPECT_EQ(stalls[0].policy, "greedy");
    EXPECT_EQ(stalls[0].stage, 2);
    EXPECT_EQ(stalls[0].worst, 6);
    EXPECT_EQ(stalls[0].unwon, 0);
    EXPECT_EQ(stalls[1].stage, 3);
    EXPECT_EQ(stalls[1].unwon, 1);
    EXPECT_EQ(stalls[2].policy, "watcher");
    EXPECT_EQ(stalls[2].stage, 3);

    const std::vector<Finding> walls = summary.Walls();
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0].kind, "wall");
    EXPECT_EQ(walls[0].stage, 3);
    EXPECT_NE(walls[0].detail.find("most made: 9"), std::string::npos) << walls[0].detail;

    const auto json = summary.Json({{.player = 0, .policy = "greedy", .outcome = {.stageReached = 3}},
                                    {.player = 1, .policy = "watcher", .outcome = {.stageReached = 4}}},
                                   {});
    EXPECT_EQ(json["attempts"], rows.size());
    EXPECT_EQ(json["stalls"].size(), 3u);
    EXPECT_EQ(json["findings"].size(), 1u);
    EXPECT_EQ(json["policies"]["greedy"]["stages"]["2"]["attempts"], 6);
    EXPECT_EQ(json["policies"]["greedy"]["stages"]["3"]["players"], 1);
    EXPECT_DOUBLE_EQ(json["policies"]["greedy"]["stages"]["2"]["win_rate"].get<double>(), 1.0 / 6);
}

}  // namespace
}  // namespace lab
