/*
 * Drives the game as a separate process through JSON commands and checks the saved state, widgets
 * and scene objects it reports. Tests that need a history either restart on the same data
 * directory or start from a prefs fixture. Most wait with "until" for a widget before acting,
 * since the board is not ready at launch.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "game_process.h"

namespace app::testing {
namespace {

Json Cell(int index) { return {{"cell", index}}; }

// The cells of the two-row board holding a unit of `level`.
std::vector<int> CellsOfLevel(const Json& state, int level) {
    std::vector<int> cells;
    // Covers the first two rows of five cells, the board these callers play on. Levels are 0 and
    // up, so negative cell codes do not match.
    for (int i = 0; i < 10; ++i) {
        if (state["UnitData"][i] == level) cells.push_back(i);
    }
    return cells;
}

TEST(BoardEndToEnd, AFirstPlayBuysMergesFinishesTheTutorialAndComesBackAfterARestart) {
    TempDir dir;
    const auto data = dir.Path() / "data";
    // Declared outside the block so the board outlives the first process and can be compared after
    // the restart.
    Json board;
    {
        Game game({.dataDir = data});
        // The merge phase opens by itself for a new player.
        game.Ok({{"cmd", "until"}, {"widget", "SpawnBtn"}, {"active", true}, {"timeout", 2}});
        // The tutorial sets itself up over its first two frames.
        game.Ok({{"cmd", "step"}, {"frames", 2}});
        Json state = game.State();
        EXPECT_EQ(state["Tutorial"], 0);
        EXPECT_EQ(state["IsMerge"], false);
        EXPECT_EQ(game.Widget("StartBtn")["shown"], false);
        EXPECT_EQ(game.Ok({{"cmd", "objects"}, {"name", "SpawnTutoHand"}})["active"], 1);

        game.Tap("SpawnBtn");
        state = game.State();
        EXPECT_EQ(state["Coin"], 0);
        EXPECT_EQ(state["Tutorial"], 1);
        const std::vector<int> units = CellsOfLevel(state, 0);
        // Checked with ASSERT because the two indexes are read below. The purchase leaves two
        // units of level 0, the pair the merge needs.
        ASSERT_EQ(units.size(), 2u);
        EXPECT_EQ(game.Widget("SpawnBtn")["interactable"], false);

        // The dragged unit is the one that was not at cell 2 before.
        const int dragged = units[0] == 2 ? units[1] : units[0];
        game.Ok({{"cmd", "drag"}, {"from", Cell(dragged)}, {"to", Cell(2)}, {"frames", 8}});
        EXPECT_EQ(game.State()["IsMerge"], true);
        // The merge is still running when the drag command returns, so the board is read once
        // IsMerge drops back to false.
        game.Ok({{"cmd", "until"}, {"state", "IsMerge"}, {"equals", false}, {"timeout", 2}});
        state = game.State();
        // Two units of level 0 become one of level 1 on the target cell, and the source cell goes
        // back to -3, the code of an empty cell.
        EXPECT_EQ(state["UnitData"][2], 1);
        EXPECT_EQ(state["UnitData"][dragged], -3);
        EXPECT_EQ(state["HighLevel"], 2);
        EXPECT_EQ(state["Tutorial"], 2);
        EXPECT_EQ(game.Ok({{"cmd", "objects"}, {"name", "SpawnTutoHand"}})["count"], 0);
        game.Ok({{"cmd", "until"}, {"widget", "StartBtn"}, {"active", true}, {"timeout", 2}});
        EXPECT_EQ(game.Ok({{"cmd", "objects"}, {"name", "Unit"}})["active"], 1);
        board = state["UnitData"];
        game.Ok({{"cmd", "quit"}});
        // Waits for the process to end before the second one opens the same data directory.
        EXPECT_EQ(game.WaitExit().status, 0);
    }
    Game restarted({.dataDir = data});
    restarted.Ok({{"cmd", "until"}, {"widget", "SpawnBtn"}, {"active", true}, {"timeout", 2}});
    const Json state = restarted.State();
    EXPECT_EQ(state["UnitData"], board);
    EXPECT_EQ(state["Tutorial"], 2);
    EXPECT_EQ(state["Coin"], 0);
    EXPECT_EQ(restarted.Widget("StartBtn")["shown"], true);
    EXPECT_EQ(restarted.Ok({{"cmd", "objects"}, {"name", "TutorialController"}})["count"], 0);
    const Json units = restarted.Ok({{"cmd", "objects"}, {"name", "Unit"}});
    ASSERT_EQ(units["active"], 1);
    // Cell 2 is the middle of the first row of five, hence x = 0.
    EXPECT_EQ(units["positions"][0], (Json{0.0, 0.0, -2.0}));
}

TEST(BoardEndToEnd, ARestartBetweenTheTwoStepsShowsTheDragHintAndBuysNormally) {
    TempDir dir;
    const auto data = dir.Path() / "data";
    {
        Game game({.dataDir = data});
        game.Ok({{"cmd", "until"}, {"widget", "SpawnBtn"}, {"active", true}, {"timeout", 2}});
        game.Ok({{"cmd", "step"}, {"frames", 2}});
        game.Tap("SpawnBtn");
        ASSERT_EQ(game.State()["Tutorial"], 1);
        // Killed, not quit: the step was flushed when it was done.
        game.Signal(SIGKILL);
        game.WaitExit();
    }
    const auto fixture = dir.Path() / "coins.json";
    // Sets the coins alone; the units and the tutorial step have to come from the data directory
    // of the killed process.
    std::ofstream(fixture) << R"({"Coin": 120})";
    Game restarted({.args = {"--headless", "--prefs", fixture.string()}, .dataDir = data});
    restarted.Ok({{"cmd", "until"}, {"widget", "SpawnBtn"}, {"active", true}, {"timeout", 2}});
    restarted.Ok({{"cmd", "step"}, {"frames", 3}});
    EXPECT_EQ(restarted.Widget("StartBtn")["shown"], false);
    EXPECT_EQ(restarted.Ok({{"cmd", "objects"}, {"name", "SpawnTutoHand"}})["active"], 1);
    restarted.Tap("SpawnBtn");
    const Json state = restarted.State();
    // One purchase takes 50 of the 120 coins. The new unit joins the two saved ones, which makes
    // three of level 0, and the tutorial step stays at 1.
    EXPECT_EQ(state["Coin"], 70);
    EXPECT_EQ(CellsOfLevel(state, 0).size(), 3u);
    EXPECT_EQ(state["Tutorial"], 1);
}

TEST(BoardEndToEnd, APlayerWhoHasWonAStageGoesFromTheLobbyToTheBoardWithPlay) {
    TempDir dir;
    const auto fixture = dir.Path() / "save.json";
    // The units of level 4 and 3 and the single -2 all lie within the first 15 cells, so a board
    // of three rows shows each of them: two Unit objects and one OpenItem.
    std::ofstream(fixture) << R"({"Level": 9, "Tutorial_Done": 2, "HighLevel": 5,
        "UnitData": "4,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-2,-3,3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3"})";
    Game game({.args = {"--headless", "--prefs", fixture.string()}});
    game.Ok({{"cmd", "step"}, {"frames", 30}});
    EXPECT_EQ(game.Widget("PlayBtn")["shown"], true);
    EXPECT_EQ(game.Widget("SpawnBtn")["shown"], false);
    // The grid does not exist in the lobby; the tap on PlayBtn brings it up.
    EXPECT_EQ(game.Ok({{"cmd", "objects"}, {"name", "Grid"}})["count"], 0);
    game.Tap("PlayBtn");
    game.Ok({{"cmd", "until"}, {"widget", "SpawnBtn"}, {"active", true}, {"timeout", 2}});
    EXPECT_EQ(game.Widget("PlayBtn")["shown"], false);
    // Stage level 9: three rows, the save back on them.
    EXPECT_EQ(game.Ok({{"cmd", "objects"}, {"name", "Grid"}})["count"], 15);
    EXPECT_EQ(game.Ok({{"cmd", "objects"}, {"name", "Unit"}})["active"], 2);
    EXPECT_EQ(game.Ok({{"cmd", "objects"}, {"name", "OpenItem"}})["active"], 1);
    const Json sounds = game.Ok({{"cmd", "sounds"}, {"since", 0}});
    // Stops the test on an empty list, as the next line reads its first element. That first sound
    // is the click of the Play tap.
    ASSERT_FALSE(sounds["played"].empty());
    EXPECT_EQ(sounds["played"][0]["clip"], "Click");
}

TEST(BoardEndToEnd, ACellTargetIsRefusedOutsideTheBoard) {
    Game game;
    game.Ok({{"cmd", "until"}, {"widget", "SpawnBtn"}, {"active", true}, {"timeout", 2}});
    // Cell 7 lies in the second row and is found. A new player's board has cells 0 to 9, so 10 is
    // the first index refused.
    const Json centre = game.Ok({{"cmd", "locate"}, {"target", Cell(7)}});
    EXPECT_GT(centre["y"].get<double>(), 0.0);
    EXPECT_NE(game.Error({{"cmd", "locate"}, {"target", Cell(10)}}).find("no board cell 10"), std::string::npos);
}

}  // namespace
}  // namespace app::testing
