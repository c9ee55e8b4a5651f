/*
 * Starts the game on different stored data and checks the state it reports: a new player, a
 * reserve kept across a restart, and a damaged save. Saves are written as JSON files and handed
 * over with --prefs.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game_process.h"

namespace app::testing {
namespace {

// The 25 cells of a new board: the third holds 0 and the others -3.
const Json kDefaultBoard = {-3, -3, 0, -3, -3, -3, -3, -3, -3, -3, -3, -3, -3,
                            -3, -3, -3, -3, -3, -3, -3, -3, -3, -3, -3, -3};

std::filesystem::path WriteFixture(const TempDir& dir, const Json& save) {
    const auto path = dir.Path() / "save.json";
    // The stream is a temporary, so the file is flushed and closed before its path is returned.
    std::ofstream(path) << save.dump();
    return path;
}

TEST(PlayerData, AFreshDataDirectoryStartsANewPlayer) {
    Game game;
    game.Ok({{"cmd", "step"}, {"frames", 2}});
    const Json state = game.Ok({{"cmd", "state"}});
    EXPECT_EQ(state["Coin"], 50);
    EXPECT_EQ(state["HighLevel"], 1);
    EXPECT_EQ(state["BossLevel"], 1);
    EXPECT_EQ(state["UnitData"], kDefaultBoard);
    EXPECT_EQ(state["Reserve"], Json::array());
    EXPECT_EQ(state["IsOnHaptic"], true);
    EXPECT_EQ(state["IsOnAudio"], true);
    EXPECT_EQ(state["Popups"], Json::array());
}

TEST(PlayerData, AStoredReserveComesBackInItsStoredOrderAfterARestart) {
    TempDir dir;
    // The directory belongs to the test and not to a Game, whose own scratch directory goes away
    // with it.
    const auto data = dir.Path() / "data";
    const auto fixture = WriteFixture(dir, {{"TempItemData", "PBox 9 NBox 4 "}, {"IsAudio", 1}});
    {
        Game first({.args = {"--headless", "--prefs", fixture.string()}, .dataDir = data});
        EXPECT_EQ(first.Ok({{"cmd", "state"}})["Reserve"], (Json{"PBox", "9", "NBox", "4"}));
        // The first game must be gone before the second opens the same directory.
        first.Ok({{"cmd", "quit"}});
        first.WaitExit();
    }
    // Started without --prefs, so these values can only come from the data directory.
    Game restarted({.dataDir = data});
    const Json state = restarted.Ok({{"cmd", "state"}});
    EXPECT_EQ(state["Reserve"], (Json{"PBox", "9", "NBox", "4"}));
    EXPECT_EQ(state["IsOnAudio"], false);
}

TEST(PlayerData, ADamagedSaveIsLoggedAndReadAsFarAsItIsValid) {
    TempDir dir;
    const auto fixture = WriteFixture(
        dir, {{"UnitData", "1,2,oops"}, {"TempItemData", "NBox ??? 3 "}, {"Coin", 75}, {"HighLevel", "two"}});
    Game game({.args = {"--headless", "--prefs", fixture.string()}});
    const Json state = game.Ok({{"cmd", "state"}});
    Json board = Json::array();
    // "1,2,oops" yields 1 and 2, and the other 23 cells read as -3.
    for (int i = 0; i < 25; ++i) board.push_back(i == 0 ? 1 : i == 1 ? 2 : -3);
    EXPECT_EQ(state["UnitData"], board);
    EXPECT_EQ(state["Reserve"], (Json{"NBox", "3"}));
    EXPECT_EQ(state["Coin"], 75);
    EXPECT_EQ(state["HighLevel"], 1);
    const Json lines = game.Ok({{"cmd", "log"}, {"since", 0}})["lines"];
    // Counts the matching lines, so expecting 1 also catches a message that is logged twice.
    const auto logged = [&](std::string_view fragment) {
        int count = 0;
        for (const Json& line : lines) count += line["text"].get<std::string>().find(fragment) != std::string::npos;
        return count;
    };
    EXPECT_EQ(logged("Stored \"UnitData\" is damaged"), 1) << lines.dump();
    EXPECT_EQ(logged("unknown token(s) \"???\""), 1) << lines.dump();
    EXPECT_EQ(logged("Stored \"HighLevel\" is not a whole number; read as 1"), 1) << lines.dump();
}

}  // namespace
}  // namespace app::testing
