/*
 * Runs the lab command line end to end through RunMergelane and judges it by exit status, error
 * text and the files it leaves behind. Lab() builds the call, while Read() and Csv() load
 * attempts.csv and its companions back for comparison. The tests work in temporary directories and
 * mostly pass --no-report, so only the report test depends on plotting tools. One test also looks
 * through /proc for a live worker and kills it, which ties the code to Linux. Where a run fails on
 * purpose, the output directory is checked as well as the message.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "tests/app/game_process.h"

namespace lab {
namespace {

using app::testing::Exit;
using app::testing::RunMergelane;
using app::testing::TempDir;
using Json = nlohmann::json;

// A file that does not exist or cannot be opened reads as an empty string, not as an error. The
// crash test relies on this when it polls for a file the run has not written yet.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits at every comma and knows no quoting. Row 0 is the header, a missing file gives no rows,
// and a line ending in a comma comes out one field short, since "a,b," yields only "a" and "b".
std::vector<std::vector<std::string>> Csv(const std::filesystem::path& file) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(Read(file));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');) fields.push_back(cell);
        rows.push_back(fields);
    }
    return rows;
}

// Takes the arguments by value, so putting "lab" in front changes a copy and the caller's list can
// be used again.
Exit Lab(std::vector<std::string> args) {
    args.insert(args.begin(), "lab");
    return RunMergelane(args, {}, std::chrono::seconds(120));
}

TEST(LabCommand, ATinyRunWritesARowPerStageAttemptAndASummaryOfThem) {
    TempDir dir;
    const auto out = dir.Path() / "run";
    const Exit exit = Lab({"--players", "3", "--stages", "3", "--policies", "greedy,watcher", "--jobs", "2",
                           "--out", out.string(), "--no-report"});
    ASSERT_EQ(exit.status, 0) << exit.err;

    const auto rows = Csv(out / "attempts.csv");
    // More than one row means at least one attempt below the header.
    ASSERT_GT(rows.size(), 1u);
    const std::vector<std::string> columns{
        "player",  "policy",         "seed", "stage",   "attempt",      "result",     "coins_before",
        "coins_after", "wood_before", "wood_after", "army", "army_strength", "enemies", "enemy_strength",
        "boss",    "seconds",        "play_seconds", "videos", "interstitials", "starter_shown", "starter_claimed"};
    // The order matters as well as the names: code below picks fields by index, 0 for the player,
    // 1 for the policy and 5 for the result.
    EXPECT_EQ(rows[0], columns);
    std::map<std::string, std::string> policyOf;
    std::map<std::string, int> wins;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // Stops the test on a short row before the fixed indexes below read past its end.
        ASSERT_EQ(rows[i].size(), columns.size()) << i;
        policyOf[rows[i][0]] = rows[i][1];
        if (rows[i][5] == "won") ++wins[rows[i][0]];
    }
    // Players shared among the policies in turn, each through its stages.
    EXPECT_EQ(policyOf, (std::map<std::string, std::string>{{"0", "greedy"}, {"1", "watcher"}, {"2", "greedy"}}));
    // A lost stage is tried again, so a player may have more than three rows, but it wins each of
    // its three stages once.
    EXPECT_EQ(wins, (std::map<std::string, int>{{"0", 3}, {"1", 3}, {"2", 3}}));

    const Json summary = Json::parse(Read(out / "summary.json"));
    EXPECT_EQ(summary["players"], 3);
    // The header row is not an attempt, hence one less than the rows read.
    EXPECT_EQ(summary["attempts"], rows.size() - 1);
    EXPECT_EQ(summary["policies"]["greedy"]["players"], 2);
    // Only player 1 is a watcher, so the median is simply how far that player got: all three
    // stages.
    EXPECT_EQ(summary["policies"]["watcher"]["stage_reached_median"], 3);
    // Stages are keyed by their number as text, from "0". Players 0 and 2 are the greedy ones and
    // each won it once, which makes 2.
    EXPECT_EQ(summary["policies"]["greedy"]["stages"]["0"]["wins"], 2);
    EXPECT_TRUE(summary["findings"].empty()) << summary["findings"].dump();
    EXPECT_GT(summary["attempts_per_core_second"].get<double>(), 0);
    // Nothing is left of the players' games but what was flagged.
    EXPECT_FALSE(std::filesystem::exists(out / "players" / "0"));
}

TEST(LabCommand, ShardsJoinedGiveTheWholeRun) {
    TempDir dir;
    const std::vector<std::string> common{"--players", "5", "--stages", "3", "--jobs", "2", "--no-report"};
    // Adds the shard, if one is given, to the same common arguments, so the runs differ in nothing
    // but their range of players and their directory.
    auto run = [&](const std::string& name, std::vector<std::string> extra) {
        std::vector<std::string> args = common;
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), {"--out", (dir.Path() / name).string()});
        const Exit exit = Lab(args);
        EXPECT_EQ(exit.status, 0) << exit.err;
    };
    run("whole", {});
    run("one", {"--shard", "1/2"});
    run("two", {"--shard", "2/2"});
    const auto first = Csv(dir.Path() / "one" / "attempts.csv");
    const auto second = Csv(dir.Path() / "two" / "attempts.csv");
    // Each shard is complete on its own, with players of its range only.
    std::set<std::string> inFirst, inSecond;
    // Starts at 1 so that the header's "player" does not count as a player.
    for (std::size_t i = 1; i < first.size(); ++i) inFirst.insert(first[i][0]);
    for (std::size_t i = 1; i < second.size(); ++i) inSecond.insert(second[i][0]);
    // Five players do not halve evenly: the first shard takes 0 and 1, the second 2 to 4. Players
    // keep their numbers from the whole run, so the joined rows can match it.
    EXPECT_EQ(inFirst, (std::set<std::string>{"0", "1"}));
    EXPECT_EQ(inSecond, (std::set<std::string>{"2", "3", "4"}));

    const Exit joined = Lab({"join", (dir.Path() / "one").string(), (dir.Path() / "two").string(), "--out",
                             (dir.Path() / "joined").string(), "--no-report"});
    ASSERT_EQ(joined.status, 0) << joined.err;
    // Compared as text, so the order of the rows and every field must agree, however the players
    // were spread over shards and jobs.
    EXPECT_EQ(Read(dir.Path() / "joined" / "attempts.csv"), Read(dir.Path() / "whole" / "attempts.csv"));
    const Json whole = Json::parse(Read(dir.Path() / "whole" / "summary.json"));
    const Json together = Json::parse(Read(dir.Path() / "joined" / "summary.json"));
    // The summaries are not compared whole, because they also hold figures such as
    // attempts_per_core_second that depend on the machine.
    EXPECT_EQ(together["policies"], whole["policies"]);
    EXPECT_EQ(together["players"], 5);
    EXPECT_EQ(Read(dir.Path() / "joined" / "report_data.json"), Read(dir.Path() / "whole" / "report_data.json"));

    // A join that cannot be made says why and leaves what it would have
    // replaced as it was.
    const Exit intoAShard = Lab({"join", (dir.Path() / "one").string(), (dir.Path() / "two").string(), "--out",
                                 (dir.Path() / "one").string(), "--no-report"});
    EXPECT_EQ(intoAShard.status, 2);
    EXPECT_NE(intoAShard.err.find("is one of the runs joined"), std::string::npos) << intoAShard.err;
    // `first` was read before this join was tried, so it serves as the copy to compare with.
    EXPECT_EQ(Csv(dir.Path() / "one" / "attempts.csv"), first);
    // The row has 3 fields where 21 are due. The temporary stream closes at the end of the
    // statement, so the row is on disk before the join reads it.
    std::ofstream(dir.Path() / "two" / "attempts.csv", std::ios::app) << "4,greedy,damaged\n";
    const Exit damaged = Lab({"join", (dir.Path() / "one").string(), (dir.Path() / "two").string(), "--out",
                              (dir.Path() / "joined").string(), "--no-report"});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find(fmt::format("line {} is not an attempt row", second.size() + 1)), std::string::npos)
        << damaged.err;
    // The directory still holds the good join made earlier, which the failed one must not have
    // touched.
    EXPECT_EQ(Read(dir.Path() / "joined" / "attempts.csv"), Read(dir.Path() / "whole" / "attempts.csv"));
}

TEST(LabCommand, PlayersWhoseGameCannotStartFailTheRun) {
    TempDir dir;
    const auto out = dir.Path() / "run";
    const auto assets = dir.Path() / "no-assets";
    // The directory exists but is empty, so it is the missing contents that get reported, not a
    // wrong path.
    std::filesystem::create_directories(assets);
    // Found missing before any player starts...
    const Exit noAssets = Lab({"--players", "2", "--stages", "1", "--assets", assets.string(), "--out", out.string()});
    // Status 2 is for a request refused before play begins. Players that fail once the run is
    // under way give status 1, as below.
    EXPECT_EQ(noAssets.status, 2);
    EXPECT_NE(noAssets.err.find("no assets found"), std::string::npos) << noAssets.err;
    EXPECT_FALSE(std::filesystem::exists(out));
    // ...or as each player's game sets up.
    const auto store = dir.Path() / "damaged.json";
    // Cut off after the key, so it does not parse as JSON. Both players start from this store,
    // which is why 2 of 2 fail.
    std::ofstream(store) << "{\"Coin\": ";
    const Exit badStore = Lab({"--players", "2", "--stages", "1", "--start-store", store.string(), "--no-report",
                               "--out", out.string()});
    EXPECT_EQ(badStore.status, 1);
    EXPECT_NE(badStore.err.find("2 of 2 players could not play (player 0: error:"), std::string::npos) << badStore.err;
    // A player that could not play keeps its directory, unlike one that finishes with nothing
    // flagged.
    EXPECT_TRUE(std::filesystem::exists(out / "players" / "0"));
}

TEST(LabCommand, ABadCommandLineIsRefusedWithAClearLine) {
    TempDir dir;
    const std::string out = (dir.Path() / "run").string();
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Each text is a fragment looked for in the error output. The shard "3/2" asks for the third
    // of two, and the last case is a join that names no runs.
    const std::vector<Case> cases{
        {{"--out", out, "--policies", "greedy,lazy"}, "unknown policy 'lazy'"},
        {{"--out", out, "--shard", "3/2"}, "K/N"},
        {{"--out", out, "--players", "0"}, "--players"},
        {{"--players", "2"}, "--out"},
        {{"--out", out, "--start-store", (dir.Path() / "none.json").string()}, "none.json"},
        {{"join", "--out", out}, "dirs"},
    };
    for (const Case& c : cases) {
        const Exit exit = Lab(c.args);
        EXPECT_NE(exit.status, 0) << c.says;
        EXPECT_NE(exit.err.find(c.says), std::string::npos) << exit.err;
    }
    // Checked once after the loop: had one of the refused commands made the directory, it would
    // still be there.
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(LabCommand, TheReportIsOnePageOfPlotsOrTheWayToMakeIt) {
    TempDir dir;
    const auto out = dir.Path() / "run";
    const Exit exit = Lab({"--players", "2", "--stages", "2", "--out", out.string()});
    ASSERT_EQ(exit.status, 0) << exit.err;
    // Without the plotting library the run still succeeds and tells how to make the page later, so
    // the test accepts either outcome and checks the one it got.
    if (exit.err.find("no report made") != std::string::npos) {
        EXPECT_NE(exit.err.find("python3-matplotlib"), std::string::npos) << exit.err;
        EXPECT_NE(exit.err.find("lab_report.py"), std::string::npos) << exit.err;
        EXPECT_FALSE(std::filesystem::exists(out / "report.html"));
        return;
    }
    const std::string page = Read(out / "report.html");
    EXPECT_NE(page.find("<svg"), std::string::npos);
    EXPECT_NE(page.find("Win rate"), std::string::npos);
    EXPECT_NE(page.find("Stalls"), std::string::npos);
    // Self-contained: nothing fetched from elsewhere.
    EXPECT_EQ(page.find("src=\"http"), std::string::npos);
    EXPECT_EQ(page.find("<script"), std::string::npos);
}

// The pid of the worker process of the lab run writing into `out`, once one runs.
std::optional<pid_t> WorkerOf(const std::filesystem::path& out) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Processes are the entries of /proc whose names are all digits; the others are skipped.
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string cmdline = Read(entry.path() / "cmdline");
        // The kernel separates the arguments with NUL bytes; spaces turn them into one ordinary
        // line to search.
        std::replace(cmdline.begin(), cmdline.end(), '\0', ' ');
        // Both parts are needed. The lab process itself also has the output path on its command
        // line, and workers of another run would have "--worker".
        if (cmdline.find("--worker") != std::string::npos && cmdline.find(out.string()) != std::string::npos) {
            return static_cast<pid_t>(std::stoi(name));
        }
    }
    // Also the result when the worker ends during the scan, as its command line then reads as
    // empty. The caller simply tries again.
    return std::nullopt;
}

TEST(LabCommand, AWorkerThatDiesIsACrashFindingWithItsReplayAndTheRunGoesOn) {
    TempDir dir;
    const auto out = dir.Path() / "run";
    Exit exit;
    // Lab() returns only when the run is over, so it needs a thread of its own while this one
    // looks for the worker. `exit` is written there and may be read only after the join.
    std::thread lab([&] {
        exit = Lab({"--players", "3", "--stages", "8", "--jobs", "1", "--no-report", "--out", out.string()});
    });
    // Once player 0 has played an attempt, its game dies as a crashing one would.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool killed = false;
    while (!killed && std::chrono::steady_clock::now() < deadline) {
        // Two rows are the header and one finished attempt. Until the file appears there are none,
        // and the loop keeps polling.
        const auto rows = Csv(out / "parts" / "attempts-0.csv");
        if (rows.size() >= 2) {
            // kill() fails if the worker has gone in the meantime. `killed` then stays false and
            // the next round looks for another.
            if (const auto worker = WorkerOf(out)) killed = ::kill(*worker, SIGKILL) == 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Has to come before the first ASSERT: leaving the test with the thread still joinable would
    // terminate the whole test program.
    lab.join();
    ASSERT_TRUE(killed);
    ASSERT_EQ(exit.status, 0) << exit.err;
    EXPECT_NE(exit.err.find("finding: crash"), std::string::npos) << exit.err;

    // Player 0 as a rule; a later one on a machine so slow that player 0
    // ended before the kill.
    const auto findings = Read(out / "findings.jsonl");
    // The file holds one JSON object a line; only the first is parsed.
    const Json crash = Json::parse(findings.substr(0, findings.find('\n')));
    EXPECT_EQ(crash["kind"], "crash");
    const int crashed = crash["player"].get<int>();
    // SIGKILL is signal 9.
    EXPECT_NE(crash["detail"].get<std::string>().find("signal 9"), std::string::npos) << crash.dump();
    EXPECT_TRUE(std::filesystem::is_regular_file(crash["replay"].get<std::string>())) << crash.dump();
    EXPECT_TRUE(std::filesystem::is_directory(out / "players" / std::to_string(crashed)));
    // The others were played to the end, and the rows before the crash kept.
    const Json summary = Json::parse(Read(out / "summary.json"));
    // The crashed player is not counted, which leaves 2 of the 3.
    EXPECT_EQ(summary["players"], 2);
    // The comma after the number keeps player 1 from matching a player 10.
    EXPECT_EQ(Read(out / "players.jsonl").find(fmt::format("\"player\":{},", crashed)), std::string::npos);
    std::set<std::string> played;
    // The header's "player" lands in the set too, which does not matter to the lookups below.
    for (const auto& row : Csv(out / "attempts.csv")) played.insert(row[0]);
    EXPECT_TRUE(played.contains("0") && played.contains("2")) << played.size();
}

}  // namespace
}  // namespace lab
