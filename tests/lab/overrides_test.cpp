/*
 * Checks balance overrides at three levels: ApplyOverrides on a Balance in memory, a lab run with
 * --overrides together with its replay, and a join of two runs that differ in balance. The first
 * level covers which values are taken and how bad ones are refused. The others go through
 * RunMergelane and read the effect from attempts.csv, summary.json and the replay header. The
 * replay part builds on the lab run before it, since it edits the replay that run kept.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lab/overrides.h"
#include "tests/app/game_process.h"

namespace lab {
namespace {

using app::testing::Exit;
using app::testing::RunMergelane;
using app::testing::TempDir;
using Json = nlohmann::json;

TEST(Overrides, ChangeOnlyTheValuesGivenAndRefuseWhatIsNotABalance) {
    game::Balance balance = game::Balance::Defaults();
    // An empty string means success; otherwise the returned text says what was wrong.
    ASSERT_EQ(ApplyOverrides(Json::parse(R"({"spawn_price":[5,6],"wood_pickup":[1,2],"stage_coins_base":0})"),
                             balance),
              "");
    EXPECT_EQ(balance.spawnPrice, (std::vector<int>{5, 6}));
    // One pair in the JSON fills two fields, the low end first.
    EXPECT_EQ(balance.woodPickupLow, 1);
    EXPECT_EQ(balance.woodPickupHigh, 2);
    // Zero is a valid amount of coins here, while a spawn price of 0 is refused below.
    EXPECT_EQ(balance.stageCoinsBase, 0);
    EXPECT_EQ(balance.targetSpawnCount, game::Balance::Defaults().targetSpawnCount);
    EXPECT_EQ(balance.starterPackCoins, 1500);

    struct Case {
        const char* json;
        const char* says;
    };
    for (const Case& c : {Case{R"([1,2])", "one JSON object"}, Case{R"({"prices":[1]})", "unknown balance value \"prices\""},
                          Case{R"({"spawn_price":[]})", "list of 1 to 10000"},
                          Case{R"({"spawn_price":[10,0]})", "holds 0"},
                          Case{R"({"camp_wood":[1.5]})", "whole number"},
                          Case{R"({"wood_pickup":[9,3]})", "low <= high"},
                          Case{R"({"starter_pack_coins":-1})", "from 0"},
                          Case{R"({"stage_coins_step":"10"})", "whole number"}}) {
        // A fresh balance for each case, so that nothing an earlier one may have set carries over.
        game::Balance probe = game::Balance::Defaults();
        const std::string error = ApplyOverrides(Json::parse(c.json), probe);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.json << ": " << error;
    }
}

// Returns one column, counted from 0, without the header. A line with too few fields gives its
// last field instead.
std::vector<std::string> Column(const std::filesystem::path& csv, int column) {
    std::vector<std::string> values;
    std::ifstream in(csv);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string field;
        // Each read overwrites the one before, so column 7 takes eight reads and keeps the eighth.
        for (int i = 0; i <= column; ++i) std::getline(fields, field, ',');
        values.push_back(field);
    }
    return values;
}

TEST(Overrides, ReachTheLabsGamesAndTheirReplays) {
    TempDir dir;
    const auto file = dir.Path() / "rich.json";
    std::ofstream(file) << R"({"stage_coins_base": 5000})";
    // Plays one player through one stage and returns its coins after each attempt. --keep-replays
    // leaves the replay in place although nothing is flagged, and the second half of the test
    // needs it.
    const auto run = [&](const std::string& name, std::vector<std::string> extra) {
        std::vector<std::string> args{"lab", "--players", "1", "--stages", "1", "--no-report", "--keep-replays",
                                      "--out", (dir.Path() / name).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const Exit exit = RunMergelane(args, {}, std::chrono::seconds(120));
        EXPECT_EQ(exit.status, 0) << exit.err;
        return Column(dir.Path() / name / "attempts.csv", 7);  // coins_after
    };
    const auto plain = run("plain", {});
    const auto rich = run("rich", {"--overrides", file.string()});
    // A single row means the stage was won at the first try, so the two amounts compare one win
    // with one win.
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(rich.size(), 1u);
    // The first stage won pays the base (its roulette is passed by): 100 as the game has it, 5000 here.
    EXPECT_LT(std::stoi(plain[0]), 1000);
    // At least, not exactly, 5000: the player may hold other coins besides the stage's pay.
    EXPECT_GE(std::stoi(rich[0]), 5000);
    std::ifstream summaryFile(dir.Path() / "rich" / "summary.json");
    const Json summary = Json::parse(summaryFile);
    // Both the output directory and the overrides file are called "rich", so this does not tell
    // which of them the label comes from.
    EXPECT_EQ(summary["label"], "rich");
    EXPECT_EQ(summary["overrides"]["stage_coins_base"], 5000);

    // The replay keeps the balance it was played with, and plays back only with it.
    const auto replay = dir.Path() / "rich" / "players" / "0.replay";
    // Status 0 means the recorded game played through without diverging.
    Exit played = RunMergelane({"--replay", replay.string(), "--headless"});
    EXPECT_EQ(played.status, 0) << played.err;
    std::vector<std::string> lines;
    {
        std::ifstream in(replay);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    Json header = Json::parse(lines[0]);
    EXPECT_EQ(header["balance"]["stage_coins_base"], 5000);
    // Takes out the 5000 but keeps the recorded play, so the game no longer earns what it earned
    // when recorded and must diverge.
    header["balance"] = Json::object();
    lines[0] = header.dump();
    const auto plainBalance = dir.Path() / "plain-balance.replay";
    {
        // The inner block closes the file, so the whole replay is written before the game opens
        // it.
        std::ofstream out(plainBalance);
        for (const std::string& line : lines) out << line << '\n';
    }
    played = RunMergelane({"--replay", plainBalance.string(), "--headless"});
    EXPECT_EQ(played.status, 1) << played.err;
    EXPECT_NE(played.err.find("diverges at frame"), std::string::npos) << played.err;

    // The header line alone would parse as JSON. It is the lines after it that keep the file from
    // being one JSON document.
    const Exit refused = RunMergelane({"lab", "--players", "1", "--out", (dir.Path() / "x").string(), "--overrides",
                                       (dir.Path() / "plain-balance.replay").string()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("are not JSON"), std::string::npos) << refused.err;
}

TEST(Overrides, ARunOfEachBalanceJoinsIntoOneComparison) {
    TempDir dir;
    const auto file = dir.Path() / "cheap.json";
    std::ofstream(file) << R"({"spawn_price": [10]})";
    // Two runs with the same players and stages, in which only the spawn price differs.
    for (const auto& [name, extra] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"base", {}}, {"cheap", {"--overrides", file.string()}}}) {
        std::vector<std::string> args{"lab", "--players", "2", "--stages", "2", "--no-report", "--out",
                                      (dir.Path() / name).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const Exit exit = RunMergelane(args, {}, std::chrono::seconds(120));
        ASSERT_EQ(exit.status, 0) << exit.err;
    }
    // Both runs hold players 0 and 1, yet the join takes them: runs of different balances are set
    // side by side, not treated as parts of one.
    const Exit joined = RunMergelane({"lab", "join", (dir.Path() / "base").string(), (dir.Path() / "cheap").string(),
                                      "--out", (dir.Path() / "both").string(), "--no-report"});
    ASSERT_EQ(joined.status, 0) << joined.err;
    std::ifstream summaryFile(dir.Path() / "both" / "summary.json");
    const Json summary = Json::parse(summaryFile);
    std::vector<std::string> policies;
    // The JSON library iterates over an object in key order, so the expected names are sorted. The
    // part before the slash matches the run's directory.
    for (const auto& [policy, figures] : summary["policies"].items()) policies.push_back(policy);
    EXPECT_EQ(policies, (std::vector<std::string>{"base/greedy", "base/watcher", "cheap/greedy", "cheap/watcher"}));
}

}  // namespace
}  // namespace lab
