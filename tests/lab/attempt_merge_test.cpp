/*
 * Tests merging several files of attempt rows into one stream that hands over one player's rows at
 * a time, players rising. The helpers write small files into a temporary folder, run the merge and
 * collect what each visit received. The merge depends on each file having its players in rising
 * order, so the tests also cover input that breaks this, players shared between files, and damaged
 * rows with and without forgiveness.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "lab/attempt_merge.h"
#include "lab/attempt_table.h"
#include "tests/app/game_process.h"

namespace lab {
namespace {

using app::testing::TempDir;

// A file of attempt rows: (player, play seconds) each, in the order given.
std::filesystem::path Rows(const TempDir& dir, const std::string& name,
                           const std::vector<std::pair<int, double>>& rows, const std::string& after = "") {
    const auto file = dir.Path() / name;
    std::ofstream out(file);
    out << AttemptHeader() << '\n';
    for (const auto& [player, seconds] : rows) {
        out << AttemptLine({.player = player, .policy = "greedy", .result = "won", .playSeconds = seconds}) << '\n';
    }
    // Added as it stands, without a line break, so a test can end the file in the middle of a row.
    // The stream closes on return, before the merge reads the file.
    out << after;
    return file;
}

struct Merged {
    MergeResult result;
    std::vector<std::pair<int, double>> rows;
    std::vector<std::size_t> blocks;  // rows a visit was handed
    std::vector<std::string> policies;
};

Merged Merge(const std::vector<AttemptSource>& sources, bool forgiveDamage = false) {
    Merged merged;
    merged.result = MergeByPlayer(sources, forgiveDamage, [&](std::span<const AttemptRow> rows) {
        merged.blocks.push_back(rows.size());
        for (const AttemptRow& row : rows) {
            // A visit must never mix players, whichever files the rows came from.
            EXPECT_EQ(row.player, rows.front().player);
            merged.rows.emplace_back(row.player, row.playSeconds);
            merged.policies.push_back(row.policy);
        }
    });
    return merged;
}

TEST(AttemptMerge, SourcesInPlayerOrderComeOutOnePlayerAtATimeInPlayerOrder) {
    TempDir dir;
    // Two workers' files: each player's rows together, players rising.
    const auto a = Rows(dir, "a.csv", {{0, 5}, {0, 9}, {3, 1}, {7, 4}});
    const auto b = Rows(dir, "b.csv", {{1, 2}, {2, 8}, {2, 3}, {9, 1}});
    const Merged merged = Merge({{.file = a}, {.file = b}});
    ASSERT_TRUE(merged.result.error.empty()) << merged.result.error;
    // Player 2's rows stand in the file as 8, 3 and come out as 3, 8: rows of one player are put
    // in order too.
    EXPECT_EQ(merged.rows, (std::vector<std::pair<int, double>>{
                               {0, 5}, {0, 9}, {1, 2}, {2, 3}, {2, 8}, {3, 1}, {7, 4}, {9, 1}}));
    EXPECT_EQ(merged.blocks, (std::vector<std::size_t>{2, 1, 2, 1, 1, 1}));
}

TEST(AttemptMerge, RunsOfTwoBalancesKeepTheirPlayersApartByTheirPrefix) {
    TempDir dir;
    const auto base = Rows(dir, "base.csv", {{0, 1}, {1, 1}});
    const auto cheaper = Rows(dir, "cheaper.csv", {{0, 2}, {1, 2}});
    const Merged merged = Merge({{.file = base, .policyPrefix = "base/"}, {.file = cheaper, .policyPrefix = "cheaper/"}});
    ASSERT_TRUE(merged.result.error.empty()) << merged.result.error;
    // Players 0 and 1 are in both files, and their differing prefixes make that four blocks
    // instead of an error.
    EXPECT_EQ(merged.blocks.size(), 4u);
    EXPECT_EQ(merged.policies,
              (std::vector<std::string>{"base/greedy", "cheaper/greedy", "base/greedy", "cheaper/greedy"}));
}

TEST(AttemptMerge, InputThatWouldMergeWronglyStopsWithTheReason) {
    TempDir dir;
    struct Case {
        std::string name;
        std::vector<AttemptSource> sources;
        std::string says;
    };
    // Neither source in the cases below has a prefix, so player 2 in this file and in again.csv
    // counts as the same player of the same balance.
    const auto sorted = Rows(dir, "sorted.csv", {{0, 1}, {2, 1}});
    const std::vector<Case> cases{
        {"a player's rows split", {{.file = Rows(dir, "split.csv", {{1, 1}, {4, 1}, {1, 2}})}},
         "split.csv line 4: player 1 comes after player 4"},
        {"one player in two runs of one balance", {{.file = sorted}, {.file = Rows(dir, "again.csv", {{2, 5}})}},
         "player 2 is in both"},
        {"a damaged row", {{.file = Rows(dir, "damaged.csv", {{0, 1}}, "0,greedy,not a row\n")}},
         "damaged.csv line 3 is not an attempt row"},
        {"not an attempts file", {{.file = sorted}, {.file = dir.Path() / "missing.csv"}}, "cannot read"},
    };
    for (const Case& c : cases) {
        // Damage is not forgiven here, so a bad row is an error and not a warning.
        const Merged merged = Merge(c.sources);
        EXPECT_NE(merged.result.error.find(c.says), std::string::npos) << c.name << ": " << merged.result.error;
    }
}

TEST(AttemptMerge, AWorkersFileCutShortByACrashKeepsTheRowsBeforeTheCut) {
    TempDir dir;
    const auto cut = Rows(dir, "attempts-0.csv", {{0, 1}, {0, 2}}, "1,greedy,4,0,1,lo");
    const auto whole = Rows(dir, "attempts-1.csv", {{1, 1}});
    const Merged merged = Merge({{.file = cut}, {.file = whole}}, true);
    EXPECT_TRUE(merged.result.error.empty()) << merged.result.error;
    ASSERT_EQ(merged.result.warnings.size(), 1u);
    EXPECT_NE(merged.result.warnings[0].find("attempts-0.csv line 4"), std::string::npos) << merged.result.warnings[0];
    EXPECT_EQ(merged.rows, (std::vector<std::pair<int, double>>{{0, 1}, {0, 2}, {1, 1}}));
}

}  // namespace
}  // namespace lab
