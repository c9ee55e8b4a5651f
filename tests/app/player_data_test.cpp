/*
 * Runs the game as a child process and checks how stored player data is read, reported and kept.
 * Apart from the first test, which starts with nothing stored, each one seeds a save through
 * WriteFixture and --prefs, then compares the game's answers to state, log and prefs requests. The
 * restart tests give two runs the same data directory, and the first run has to quit and exit
 * before the second one opens it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game_process.h"

namespace app::testing {
namespace {

// Cell 2 holds a level-0 unit and the other 24 cells are empty (-3).
const Json kDefaultBoard = {-3, -3, 0, -3, -3, -3, -3, -3, -3, -3, -3, -3, -3,
                            -3, -3, -3, -3, -3, -3, -3, -3, -3, -3, -3, -3};

// The stream is a temporary, so the file is flushed and closed before the path is returned and a
// game can read it. The file lives only as long as `dir`.
std::filesystem::path WriteFixture(const TempDir& dir, const Json& save) {
    const auto path = dir.Path() / "save.json";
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
    const auto data = dir.Path() / "data";
    // The trailing space must not yield a fifth, empty token. IsAudio 1 reads back as IsOnAudio
    // false: the stored flag has the opposite sense.
    const auto fixture = WriteFixture(dir, {{"TempItemData", "PBox 9 NBox 4 "}, {"IsAudio", 1}});
    {
        Game first({.args = {"--headless", "--prefs", fixture.string()}, .dataDir = data});
        EXPECT_EQ(first.Ok({{"cmd", "state"}})["Reserve"], (Json{"PBox", "9", "NBox", "4"}));
        first.Ok({{"cmd", "quit"}});
        first.WaitExit();
    }
    // No save file is named here, so the values can only come from what the first run left in
    // `data`.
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
    // The two numbers before "oops" are kept and the remaining cells read as empty. Cell 2 is -3
    // too, so a damaged board does not fall back to the default one.
    for (int i = 0; i < 25; ++i) board.push_back(i == 0 ? 1 : i == 1 ? 2 : -3);
    EXPECT_EQ(state["UnitData"], board);
    EXPECT_EQ(state["Reserve"], (Json{"NBox", "3"}));
    EXPECT_EQ(state["Coin"], 75);
    EXPECT_EQ(state["HighLevel"], 1);
    const Json lines = game.Ok({{"cmd", "log"}, {"since", 0}})["lines"];
    // Counts the lines holding the fragment, so that a warning given twice fails as well as a
    // missing one.
    const auto logged = [&](std::string_view fragment) {
        int count = 0;
        for (const Json& line : lines) count += line["text"].get<std::string>().find(fragment) != std::string::npos;
        return count;
    };
    EXPECT_EQ(logged("Stored \"UnitData\" is damaged"), 1) << lines.dump();
    EXPECT_EQ(logged("unknown token(s) \"???\""), 1) << lines.dump();
    EXPECT_EQ(logged("Stored \"HighLevel\" is not a whole number; read as 1"), 1) << lines.dump();
}

TEST(PlayerData, LevelsAboveFiftyReadBackAsWrittenAndAsMergedAcrossRestarts) {
    TempDir dir;
    const auto data = dir.Path() / "data";
    Json board = {60, 60, 75, 1000, 2147483646, -1, -3, -3, -3, -3, -3, -3, 0,
                  -3, -3, -3, -3, -3, -3, -3, -3, -3, -3, -3, 52};
    std::string stored = board.dump();
    // Strips the brackets of the dumped array, since the save holds bare numbers: "[1,2]" has 5
    // characters, and the 3 from index 1 are "1,2".
    const auto fixture = WriteFixture(dir, {{"UnitData", stored.substr(1, stored.size() - 2)},
                                            {"HighLevel", 2147483647},
                                            {"SpawnLevel", 55},
                                            {"TempItemData", "51 NBox 2147483646 "},
                                            {"Tutorial_Done", 2}});
    // Captures `board` by reference: after the merge below edits it, the same checks expect the
    // merged board from the restarted game.
    const auto expectAsWritten = [&](Game& game) {
        const Json state = game.State();
        EXPECT_EQ(state["UnitData"], board);
        EXPECT_EQ(state["HighLevel"], 2147483647);
        EXPECT_EQ(state["SpawnLevel"], 55);
        EXPECT_EQ(state["Reserve"], (Json{"51", "NBox", "2147483646"}));
        EXPECT_FALSE(game.LogContains("Stored \""));
    };
    {
        Game first({.args = {"--headless", "--prefs", fixture.string()}, .dataDir = data});
        expectAsWritten(first);
        // The first stage opens on the board: two level-60 units make a 61.
        first.Ok({{"cmd", "until"}, {"widget", "StartBtn"}, {"active", true}, {"timeout", 4}});
        first.Ok({{"cmd", "drag"}, {"from", {{"cell", 1}}}, {"to", {{"cell", 0}}}, {"frames", 8}});
        first.Ok({{"cmd", "until"}, {"state", "IsMerge"}, {"equals", false}, {"timeout", 3}});
        board[0] = 61;
        board[1] = -3;
        EXPECT_EQ(first.State()["UnitData"], board);
        first.Ok({{"cmd", "quit"}});
        first.WaitExit();
    }
    Game restarted({.dataDir = data});
    expectAsWritten(restarted);
    stored = board.dump();
    // Compares the raw stored text as well, which parsing alone would not pin down.
    EXPECT_EQ(restarted.Ok({{"cmd", "prefs"}})["stored"]["UnitData"], stored.substr(1, stored.size() - 2));
}

}  // namespace
}  // namespace app::testing
