#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

#include "game_process.h"

namespace app::testing {
namespace {

// An empty 25-cell board with one unit of `level` at cell 2, which runs down
// the lane's middle column (x = 0).
std::string BoardWithOne(int level) {
    std::string board;
    for (int cell = 0; cell < 25; ++cell) {
        if (cell > 0) board += ",";
        board += cell == 2 ? std::to_string(level) : "-3";
    }
    return board;
}

// A save at stage level `level` whose lane is the stored description `lane`.
std::filesystem::path Save(const TempDir& dir, int level, const std::string& lane, int unitLevel,
                           Json extra = Json::object()) {
    Json save = {{"Level", level},      {"StageLevel", level},         {"StageData", lane},
                 {"Tutorial_Done", 2},  {"HighLevel", unitLevel + 1}, {"Coin", 0},
                 {"UnitData", BoardWithOne(unitLevel)}};
    save.update(extra);
    const auto path = dir.Path() / "save.json";
    std::ofstream(path) << save.dump();
    return path;
}

Json Stored(Game& game) { return game.Ok({{"cmd", "prefs"}})["stored"]; }
int Active(Game& game, const char* name) {
    return game.Ok({{"cmd", "objects"}, {"name", name}})["active"].get<int>();
}

// From the lobby into the merge view of the stage, its lane built (a boss
// stage first shows its boss for about three seconds).
void EnterStage(Game& game) {
    game.Ok({{"cmd", "step"}, {"frames", 2}});
    game.Tap("PlayBtn");
    game.Ok({{"cmd", "until"}, {"widget", "StartBtn"}, {"active", true}, {"timeout", 5}});
}

// Starts the run and waits for its last unit to leave it.
void RunToTheEnd(Game& game) {
    game.Tap("StartBtn");
    EXPECT_EQ(game.State()["Running"], 1);
    game.Ok({{"cmd", "until"}, {"state", "Running"}, {"equals", 0}, {"timeout", 20}});
}

// Row 0 holds a wood pickup in the middle column (token 2); row 1 an enemy
// of 1 hit point there, then the chests.
constexpr const char* kEasyLane = "1 1 W 1 1\n1 1 1 1 1";

TEST(RunEndToEnd, AWonStagePaysItsKillAndChestAndStoresTheLevelTheWoodAndClearedRecords) {
    TempDir dir;
    Game game({.args = {"--headless", "--seed", "7", "--prefs", Save(dir, 5, kEasyLane, 1).string()}});
    EnterStage(game);
    EXPECT_EQ(Active(game, "Enemy"), 9);
    EXPECT_EQ(Active(game, "Wood"), 1);
    EXPECT_EQ(game.State()["Goal"], (Json{0, 1}));

    RunToTheEnd(game);
    // The chest's wood lands a second after it opened.
    game.Ok({{"cmd", "wait"}, {"seconds", 1.5}});
    const Json state = game.State();
    EXPECT_EQ(state["Goal"], (Json{1, 1}));
    // Level-0 enemy 1; the chest of stage level 5 at spawn level 0 pays 50 -> 16.
    EXPECT_EQ(state["Coin"], 1 + 16);
    const int wood = state["Wood"];
    EXPECT_GE(wood, 2 * 12);  // the pickup and the chest, 12 to 19 each
    EXPECT_LE(wood, 2 * 19);

    const Json stored = Stored(game);
    EXPECT_EQ(stored["Level"], 6);
    EXPECT_EQ(stored["Coin"], 17);
    EXPECT_EQ(stored["WoodCount"], wood);
    EXPECT_EQ(stored.value("WoodGetData", ""), "");
    EXPECT_EQ(stored.value("ItemGetData", ""), "");
}

TEST(RunEndToEnd, ALostRunKeepsItsPickupsTakenAndPutsTheLaneBackForTheRetry) {
    TempDir dir;
    // A level-0 unit (5 hit points) falls to the 9 of row 1.
    Game game({.args = {"--headless", "--prefs", Save(dir, 5, "1 1 W 1 1\n9 9 9 9 9", 0).string()}});
    EnterStage(game);
    RunToTheEnd(game);
    // Judged 0.3 s after the last unit fell, put back 0.6 s later.
    game.Ok({{"cmd", "until"}, {"state", "Running"}, {"equals", 1}, {"timeout", 3}});
    const Json state = game.State();
    EXPECT_EQ(state["Goal"], (Json{0, 1}));
    EXPECT_EQ(state["Coin"], 0);
    const int wood = state["Wood"];
    EXPECT_GE(wood, 12);
    EXPECT_LE(wood, 19);
    EXPECT_EQ(Active(game, "Enemy"), 9);  // the wounded enemy stands again
    EXPECT_EQ(Active(game, "Wood"), 0);   // the taken pickup does not come back
    EXPECT_EQ(Active(game, "RewardChest"), 5);

    const Json stored = Stored(game);
    EXPECT_EQ(stored["Level"], 5);
    EXPECT_EQ(stored["WoodGetData"], "2");
    EXPECT_EQ(stored["WoodCount"], wood);
}

TEST(RunEndToEnd, AKillRightAfterAWoodPickupKeepsTheWoodAndThePickupGone) {
    TempDir dir;
    const auto data = dir.Path() / "data";
    const auto save = Save(dir, 5, "1 1 W 1 1\n9 9 9 9 9", 0);
    int wood = 0;
    {
        Game game({.args = {"--headless", "--prefs", save.string()}, .dataDir = data});
        EnterStage(game);
        game.Tap("StartBtn");
        // The frame the piece lands in the bank, and not one more.
        for (int frame = 0; frame < 300 && wood == 0; ++frame) {
            game.Ok({{"cmd", "step"}, {"frames", 1}});
            wood = game.State()["Wood"];
        }
        ASSERT_GT(wood, 0);
        game.Signal(SIGKILL);
        EXPECT_EQ(game.WaitExit().signal, SIGKILL);
    }
    Game restarted({.dataDir = data});
    EXPECT_EQ(restarted.State()["Wood"], wood);
    EnterStage(restarted);
    EXPECT_EQ(Active(restarted, "Wood"), 0);
    EXPECT_EQ(Active(restarted, "Enemy"), 9);
}

// Stage level 11 holds only the boss.
TEST(RunEndToEnd, AKillAfterABossFightKeepsItsWoundsAndAKillAfterItsDefeatNeverPaysTwice) {
    TempDir dir;
    const auto data = dir.Path() / "data";
    // A stored fight: 1000 of 3000 left. A level-5 unit strikes 32 and
    // takes 32 a strike, so it falls after 5 strikes: 160 of wounds.
    const auto save = Save(dir, 11, "B", 5, {{"BossHP", "1000"}, {"BossMaxHP", "3000"}});
    {
        Game game({.args = {"--headless", "--prefs", save.string()}, .dataDir = data});
        EnterStage(game);
        EXPECT_EQ(Active(game, "Boss_1"), 1);
        RunToTheEnd(game);
        game.Ok({{"cmd", "until"}, {"state", "Running"}, {"equals", 1}, {"timeout", 3}});
        EXPECT_EQ(Stored(game)["BossHP"], "840");
        game.Signal(SIGKILL);
        game.WaitExit();
    }
    {
        Game restarted({.dataDir = data});
        EnterStage(restarted);
        const Json stored = Stored(restarted);
        EXPECT_EQ(stored["BossHP"], "840");
        EXPECT_EQ(stored["BossMaxHP"], "3000");
        EXPECT_EQ(restarted.State()["BossLevel"], 1);
        restarted.Ok({{"cmd", "quit"}});
    }

    // A unit that one-kills it (damage 1024): the defeat pays 4 coins and
    // raises the boss level. Killed at once after it, the store holds the
    // defeat with its coins or neither.
    std::ofstream(dir.Path() / "strong.json")
        << Json{{"UnitData", BoardWithOne(10)}, {"HighLevel", 11}}.dump();
    Game strong({.args = {"--headless", "--prefs", (dir.Path() / "strong.json").string()}, .dataDir = data});
    EnterStage(strong);
    strong.Tap("StartBtn");
    strong.Ok({{"cmd", "until"}, {"state", "BossLevel"}, {"equals", 2}, {"timeout", 10}});
    EXPECT_EQ(strong.State()["Coin"], 4);
    strong.Signal(SIGKILL);
    strong.WaitExit();

    Game after({.dataDir = data});
    const Json stored = Stored(after);
    const bool defeatStored = stored.value("BossLevel", 1) == 2;
    EXPECT_EQ(stored["Coin"], defeatStored ? 4 : 0);
    EXPECT_EQ(stored["BossHP"], defeatStored ? "0" : "840");
}

TEST(RunEndToEnd, HoldingTheLobbysWoodButtonBuildsTheCampAndTheNextStageStoresIt) {
    TempDir dir;
    const auto save = dir.Path() / "camp.json";
    std::ofstream(save) << Json{{"Level", 5}, {"Tutorial_Done", 2}, {"WoodCount", 35}}.dump();
    Game game({.args = {"--headless", "--prefs", save.string()}});
    game.Ok({{"cmd", "step"}, {"frames", 2}});
    // Ten single pieces, then a step of ten finishes the camp's 20.
    game.Ok({{"cmd", "hold"}, {"target", {{"object", "WoodButton"}}}, {"seconds", 1.5}});
    Json state = game.State();
    EXPECT_EQ(state["Wood"], 15);
    EXPECT_EQ(state["CampNeed"], 0);
    game.Ok({{"cmd", "until"}, {"state", "CampLevel"}, {"equals", 1}, {"timeout", 2}});
    state = game.State();
    EXPECT_EQ(state["CampNeed"], 200);
    EXPECT_EQ(state["CampShown"], 200);
    // Spent in the lobby, stored when the next stage is set up.
    EXPECT_EQ(Stored(game)["WoodCount"], 35);
    EnterStage(game);
    const Json stored = Stored(game);
    EXPECT_EQ(stored["WoodCount"], 15);
    EXPECT_EQ(stored["CampLevel"], 1);
    EXPECT_EQ(stored["WoodFillCount"], 200);
}

}  // namespace
}  // namespace app::testing
