/*
 * Plays the game from outside, by sending JSON commands to a running game process, tapping widgets
 * by name and reading back state, widgets, stored prefs and sent events. The helpers stack up: a
 * save file starts a game in a known state, Play leads from the lobby to the merge phase,
 * SpendAndMerge builds an army, and RunToItsEnd fights and names the outcome. Time moves through
 * wait, step and until commands, so a check placed before the matching wait reads an earlier
 * moment of the game. The tests cover a fresh install up to its third win, the starter pack, a
 * refused start, and the ads around a won run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "game_process.h"

namespace app::testing {
namespace {

// Ten units of level 5 on the two-row board: enough to win any stage up to level 7.
constexpr const char* kStrongBoard = "5,5,5,5,5,5,5,5,5,5,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3";
// Cell values of 0 and up are unit levels; the negative ones mark cells without a unit.
constexpr int kEmptyCell = -3;
constexpr int kBoxCell = -1;

Json Cell(int index) { return {{"cell", index}}; }

bool Shown(Game& game, const std::string& widget) { return game.Widget(widget)["shown"] == true; }

// A game started from a save holding `prefs`.
struct SavedGame {
    // Declared before the game so that it is destroyed after it: members go in reverse order, and
    // the directory has to outlive the process started from it.
    TempDir dir;
    std::unique_ptr<Game> game;

    explicit SavedGame(const Json& prefs) {
        const auto fixture = dir.Path() / "prefs.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the game is started on the file.
        std::ofstream(fixture) << prefs.dump();
        game = std::make_unique<Game>(Game::Config{.args = {"--headless", "--prefs", fixture.string()}});
    }
    // The reference is good only while this object lives, so callers keep the SavedGame in a local
    // or a member.
    Game& operator*() { return *game; }
};

// The analytics and review events sent since `since`, as "name param".
std::vector<std::string> Reports(Game& game, int since = 0) {
    std::vector<std::string> reports;
    // Held in a named variable because the loop below iterates over a part of it; a temporary
    // inside the loop header could be gone before the first pass.
    const Json answer = game.Ok({{"cmd", "events"}, {"since", since}});
    for (const Json& event : answer["events"]) {
        const std::string service = event["service"];
        const std::string name = event["name"];
        if (service == "review") reports.push_back("review");
        // Other analytics events are dropped here, so exact comparisons in the tests depend only
        // on these three names.
        if (service != "analytics" || (name != "Try" && name != "Clear" && name != "RV")) continue;
        std::string line = name;
        // Only the values are joined, not their keys, and each must be a string: a Clear event
        // whose value is "Stage 001" becomes "Clear Stage 001".
        for (const auto& [key, value] : event["params"].items()) line += " " + value.get<std::string>();
        reports.push_back(line);
    }
    return reports;
}

// The sandbox network's ad on screen: "interstitial", "rewarded" or "" (none).
std::string AdShowing(Game& game) {
    const Json showing = game.Ok({{"cmd", "ads"}, {"action", "state"}})["showing"];
    return showing.is_null() ? "" : showing.get<std::string>();
}

// Runs frames until an ad shows, for at most `seconds`.
std::string WaitForAd(Game& game, double seconds) {
    // Polls every quarter second: with 2 seconds that is eight checks, each followed by a wait,
    // and a last check after the loop for an ad that came up during the final wait.
    for (double waited = 0; waited < seconds; waited += 0.25) {
        if (const std::string ad = AdShowing(game); !ad.empty()) return ad;
        game.Ok({{"cmd", "wait"}, {"seconds", 0.25}});
    }
    return AdShowing(game);
}

// With the starter pack's popup open: one rewarded video watched to its reward.
void WatchStarterPackVideo(Game& game) {
    game.Ok({{"cmd", "until"}, {"state", "Popups"}, {"equals", Json::array({"UI_StarterPack"})}, {"timeout", 1}});
    // A rewarded video has to be loaded before the button can show it; this allows up to 20 waits
    // of half a second, 10 seconds in all.
    for (int i = 0; i < 20 && game.Ok({{"cmd", "ads"}, {"action", "state"}})["ready"]["rewarded"] != true; ++i) {
        game.Ok({{"cmd", "wait"}, {"seconds", 0.5}});
    }
    game.Ok({{"cmd", "wait"}, {"seconds", 0.5}});
    game.Tap("RVBtn");
    // A failed ASSERT leaves only this helper, so the calling test carries on with the failure
    // recorded.
    ASSERT_EQ(WaitForAd(game, 2), "rewarded");
    game.Ok({{"cmd", "ads"}, {"action", "finish"}, {"reward", true}});
}

// From the lobby, through the laying out, to a merge phase ready to start.
void Play(Game& game) {
    game.Tap("PlayBtn");
    game.Ok({{"cmd", "until"}, {"widget", "StartBtn"}, {"active", true}, {"timeout", 4}});
}

// How a run ended: "won" (the ending shows) or "lost" (the merge phase is back).
std::string RunToItsEnd(Game& game) {
    game.Tap("StartBtn");
    for (int i = 0; i < 240; ++i) {
        // Waiting before the first look gives the run time to leave the merge phase, whose start
        // button would otherwise look like a loss.
        game.Ok({{"cmd", "wait"}, {"seconds", 0.5}});
        if (Shown(game, "NextBtn")) return "won";
        // Both signs are needed for a loss, while a win is told by its button alone because
        // IsPlaying stays true through the ending.
        if (Shown(game, "StartBtn") && game.State()["IsPlaying"] == false) return "lost";
    }
    return "stalled";
}

// The merge phase as a player with no plan plays it: open the boxes, buy
// while the coins last, merge equal units, close any new-level popup.
void SpendAndMerge(Game& game) {
    // Cells are aimed at through the main camera: let it settle back on the board after a run.
    game.Ok({{"cmd", "wait"}, {"seconds", 1.0}});
    // Each pass makes at most one move and then reads everything again, since a move changes the
    // board and may open a popup. The limit of 40 also counts passes spent on popups and boxes.
    for (int move = 0; move < 40; ++move) {
        if (Shown(game, "NewLevelPopup")) {
            // Up to level 4 the popup closes with its get button, above it with "no thanks".
            game.Ok({{"cmd", "wait"}, {"seconds", 1.8}});
            game.Tap(Shown(game, "NewLevelNormalGetBtn") ? "NewLevelNormalGetBtn" : "NewLevelNTBtn");
            game.Ok({{"cmd", "wait"}, {"seconds", 0.6}});
            continue;
        }
        const Json board = game.State()["UnitData"];
        // The number of active Grid objects is taken as the number of cells in play. UnitData may
        // hold more entries than that, so the scans below stop at this count.
        const int cells = static_cast<int>(game.Ok({{"cmd", "objects"}, {"name", "Grid"}})["active"]);
        std::map<int, std::vector<int>> byLevel;
        int box = -1;
        for (int i = 0; i < cells; ++i) {
            const int value = board[i];
            if (value >= 0) byLevel[value].push_back(i);
            if (value == kBoxCell && box < 0) box = i;
        }
        // Boxes go before buying and merging, one a pass, lowest index first.
        if (box >= 0) {
            game.Ok({{"cmd", "tap"}, {"target", Cell(box)}});
            game.Ok({{"cmd", "wait"}, {"seconds", 0.5}});
            continue;
        }
        const Json spawn = game.Widget("SpawnBtn");
        // Counts empty cells among those in play only; an empty entry beyond them gives no room
        // for a new unit.
        const bool roomLeft = std::count(board.begin(), board.begin() + cells, kEmptyCell) > 0;
        if (spawn["shown"] == true && spawn["interactable"] == true && roomLeft) {
            game.Tap("SpawnBtn");
            game.Ok({{"cmd", "wait"}, {"seconds", 0.3}});
            continue;
        }
        bool merged = false;
        // The map is ordered by level, so the lowest pair merges first. With units of level 0 in
        // cells 2 and 7, cell 7 is dragged onto cell 2.
        for (const auto& [level, at] : byLevel) {
            if (at.size() < 2) continue;
            game.Ok({{"cmd", "drag"}, {"from", Cell(at[1])}, {"to", Cell(at[0])}, {"frames", 8}});
            // The next pass must not read the board while the merge is still going on.
            game.Ok({{"cmd", "until"}, {"state", "IsMerge"}, {"equals", false}, {"timeout", 3}});
            merged = true;
            break;
        }
        // No popup, box, purchase or pair is left, so more passes would change nothing.
        if (!merged) return;
    }
}

TEST(FlowEndToEnd, AFreshInstallPlaysToTheWinOfStageThreeAndBackToTheLobby) {
    Game game;
    // No lobby for a new player: the merge phase opens by itself.
    game.Ok({{"cmd", "until"}, {"widget", "SpawnBtn"}, {"active", true}, {"timeout", 2}});
    Json state = game.State();
    EXPECT_EQ(state["IsLobby"], false);
    EXPECT_EQ(Shown(game, "PlayBtn"), false);
    EXPECT_EQ(state["Level"], 0);

    // Counts runs over all three stages together, and is compared with the number of Try reports
    // at the end. The limit below lets at most 39 runs start.
    int tries = 0;
    for (int level = 0; level < 3; ++level) {
        std::string ended;
        while (ended != "won") {
            ASSERT_LT(++tries, 40) << "stage level " << level << " is not won";
            SpendAndMerge(game);
            ended = RunToItsEnd(game);
            ASSERT_NE(ended, "stalled");
            // A loss leaves the level as it was, so the same stage is tried again with whatever
            // the board and coins now allow.
            EXPECT_EQ(game.State()["Level"], ended == "won" ? level + 1 : level);
        }
        EXPECT_EQ(game.State()["IsPlaying"], true);  // through the ending
        game.Ok({{"cmd", "wait"}, {"seconds", 0.5}});
        game.Tap("NextBtn");
        game.Ok({{"cmd", "until"}, {"state", "IsLobby"}, {"equals", true}, {"timeout", 2}});
        EXPECT_EQ(game.State()["IsPlaying"], false);
        // The label counts from one and the stored level from zero: after the first win Level is 1
        // and the text is "2".
        EXPECT_EQ(game.Widget("CenterStageText")["text"], std::to_string(level + 2));
        // The first stage needs no Play, as a fresh install opens in the merge phase; after the
        // third win the game is left in the lobby for the checks below.
        if (level < 2) Play(game);
    }
    EXPECT_TRUE(Shown(game, "PlayBtn"));
    EXPECT_FALSE(Shown(game, "ClearPanel"));
    EXPECT_EQ(game.Ok({{"cmd", "prefs"}})["stored"]["Level"], 3);

    // The stage-0 report once, a try per run, a clear per win; no review and
    // no interstitial below stage level 4.
    const std::vector<std::string> reports = Reports(game);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "Clear Stage 000"), 1);
    EXPECT_EQ(std::count_if(reports.begin(), reports.end(), [](const std::string& r) { return r.starts_with("Try"); }),
              tries);
    std::vector<std::string> clears;
    for (const std::string& r : reports) {
        if (r.starts_with("Clear")) clears.push_back(r);
    }
    // Compares the whole list, so a repeated, missing or misplaced clear fails. The win at Level 0
    // is reported as Stage 001.
    EXPECT_EQ(clears, (std::vector<std::string>{"Clear Stage 000", "Clear Stage 001", "Clear Stage 002",
                                                "Clear Stage 003"}));
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "review"), 0);
    EXPECT_EQ(game.Ok({{"cmd", "ads"}, {"action", "state"}})["counters"]["shows"], 0);

    // A restart neither repeats the stage-0 report nor skips the lobby.
    game.Ok({{"cmd", "quit"}});
    // The first process has to be gone before the second one starts on the same data directory.
    ASSERT_EQ(game.WaitExit().status, 0);
    Game restarted({.dataDir = game.DataDir()});
    restarted.Ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(restarted.State()["IsLobby"], true);
    EXPECT_TRUE(Shown(restarted, "PlayBtn"));
    const std::vector<std::string> again = Reports(restarted);
    EXPECT_EQ(std::count(again.begin(), again.end(), "Clear Stage 000"), 0);
}

TEST(FlowEndToEnd, ThreeLossesAtStageLevelThreeOpenTheStarterPackAndItsVideosCount) {
    // One unit of level 0 does not get through stage level 3.
    SavedGame saved({{"Level", 3}, {"Tutorial_Done", 2}, {"Coin", 0}});
    Game& game = *saved;
    game.Ok({{"cmd", "step"}, {"frames", 2}});
    Play(game);
    // A loss leads straight back to the merge phase, so the next run starts without passing
    // through the lobby.
    for (int loss = 1; loss <= 3; ++loss) {
        ASSERT_EQ(RunToItsEnd(game), "lost") << loss;
        EXPECT_EQ(game.State()["Level"], 3);
        // The popup list must be empty after losses one and two, and hold the pack alone after the
        // third.
        EXPECT_EQ(game.State()["Popups"], loss < 3 ? Json::array() : Json::array({"UI_StarterPack"})) << loss;
    }
    EXPECT_TRUE(Shown(game, "RVBtn"));
    EXPECT_EQ(game.Widget("RVCountText")["text"], "0/3");
    EXPECT_EQ(game.Ok({{"cmd", "prefs"}})["stored"]["ShowStarterPack"], 1);

    WatchStarterPackVideo(game);
    game.Ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(game.Widget("RVCountText")["text"], "1/3");
    EXPECT_EQ(game.Ok({{"cmd", "prefs"}})["stored"]["StarterRVCount"], 1);
    const std::vector<std::string> reports = Reports(game);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "RV StarterRV"), 1);

    game.Tap("StarterPackExitBtn");
    game.Ok({{"cmd", "until"}, {"state", "Popups"}, {"equals", Json::array()}, {"timeout", 2}});
    // The offer waits in the lobby with its countdown.
    game.Tap("LobbyBtn");
    game.Ok({{"cmd", "until"}, {"state", "IsLobby"}, {"equals", true}, {"timeout", 2}});
    EXPECT_TRUE(Shown(game, "StarterPackBtn"));
    // Only the hour is compared, as the minutes and seconds depend on how much time has gone by
    // since the offer opened.
    EXPECT_EQ(game.Widget("TimeText")["text"].get<std::string>().substr(0, 3), "23:");
}

TEST(FlowEndToEnd, AStarterPackGrantedJustBeforeAKillIsWholeAfterTheRestart) {
    // Lives outside the inner block so that the data directory survives the first game and can be
    // handed to the second.
    TempDir dir;
    const auto data = dir.Path() / "data";
    const auto fixture = dir.Path() / "prefs.json";
    // Two of the three videos are already counted, so a single one completes the pack.
    std::ofstream(fixture) << Json{{"Level", 5},        {"Tutorial_Done", 2},  {"Coin", 100},
                                   {"ShowStarterPack", 1}, {"StarterRVCount", 2}}
                                  .dump();
    {
        Game game({.args = {"--headless", "--prefs", fixture.string()}, .dataDir = data});
        game.Ok({{"cmd", "step"}, {"frames", 2}});
        game.Tap("StarterPackBtn");
        WatchStarterPackVideo(game);
        // The pack adds 1500 to the 100 coins of the save. The kill follows as soon as the new sum
        // is seen.
        game.Ok({{"cmd", "until"}, {"state", "Coin"}, {"equals", 1600}, {"timeout", 1}});
        // SIGKILL cannot be handled, so no saving at exit can help: what the restart finds was
        // stored before this point.
        game.Signal(SIGKILL);
        EXPECT_EQ(game.WaitExit().signal, SIGKILL);
    }
    // Started without the prefs fixture, so its state comes from the data directory alone.
    Game restarted({.dataDir = data});
    restarted.Ok({{"cmd", "step"}, {"frames", 2}});
    const Json state = restarted.State();
    EXPECT_EQ(state["Coin"], 1600);
    EXPECT_EQ(state["Reserve"].size(), 28u) << state["Reserve"].dump();
    const Json stored = restarted.Ok({{"cmd", "prefs"}})["stored"];
    EXPECT_EQ(stored["StarterPack"], 1);
    EXPECT_EQ(stored["StarterRVCount"], 3);
    EXPECT_EQ(stored["Coin"], 1600);
    EXPECT_FALSE(Shown(restarted, "StarterPackBtn"));
}

TEST(FlowEndToEnd, StartWithNoUnitOnTheBoardIsRefusedAndTheGameGoesOn) {
    const std::string empty = "-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3";
    struct Case {
        std::string board;
        std::string hint;
        Json fill;  // what puts a unit on the board
    };
    // The second board swaps the first "-3" for "-1", giving a box in cell 0 and empty cells after
    // it. Each case has its own hint and its own way of getting a unit.
    for (const Case& c : {Case{empty, "BUY A SOLDIER FIRST!", {{"cmd", "tap"}, {"target", {{"widget", "SpawnBtn"}}}}},
                          Case{"-1" + empty.substr(2), "TAP A BOX TO OPEN IT!", {{"cmd", "tap"}, {"target", Cell(0)}}}}) {
        SCOPED_TRACE(c.hint);
        SavedGame saved({{"Level", 3}, {"Tutorial_Done", 2}, {"Coin", 50}, {"UnitData", c.board}});
        Game& game = *saved;
        game.Ok({{"cmd", "step"}, {"frames", 2}});
        Play(game);
        game.Ok({{"cmd", "wait"}, {"seconds", 1.0}});
        game.Tap("StartBtn");
        game.Ok({{"cmd", "wait"}, {"seconds", 1.0}});
        EXPECT_EQ(game.State()["IsPlaying"], false);
        EXPECT_TRUE(Shown(game, "StartBtn"));
        EXPECT_TRUE(Shown(game, "StartHint"));
        EXPECT_EQ(game.Widget("StartHintText")["text"], c.hint);

        // The 50 coins of the save are there for the purchase in the first case; the second opens
        // its box.
        game.Ok(c.fill);
        game.Ok({{"cmd", "wait"}, {"seconds", 0.6}});
        // Losing is the expected end with so weak a board; what matters is that a run can be
        // started after the refusal.
        EXPECT_EQ(RunToItsEnd(game), "lost");
    }
}

class AdsEndToEnd : public ::testing::Test {
protected:
    // A won run at `level` with the interstitial's interval passed; the
    // ads are configured by `config` before the run.
    void WinAt(int level, const Json& config = Json::object()) {
        saved = std::make_unique<SavedGame>(Json{{"Level", level}, {"Tutorial_Done", 2}, {"UnitData", kStrongBoard}});
        Game& game = **saved;
        if (!config.empty()) {
            // The argument is const, so the command fields go into a copy: {"display_fail": true}
            // is sent with "cmd" and "action" beside it.
            Json request = config;
            request["cmd"] = "ads";
            request["action"] = "config";
            game.Ok(request);
        }
        // With the interval over, a missing interstitial can be put down to the stage level and
        // not to the time since the start.
        game.Ok({{"cmd", "wait"}, {"seconds", 31}});
        Play(game);
        game.Tap("StartBtn");
        game.Ok({{"cmd", "until"}, {"state", "Running"}, {"equals", 0}, {"timeout", 60}});
    }
    // The first star opens the unique_ptr, the second is SavedGame's own operator. WinAt must have
    // run before, as the pointer is null until then.
    Game& game() { return **saved; }

    std::unique_ptr<SavedGame> saved;
};

TEST_F(AdsEndToEnd, BelowStageLevelFourTheEndingOpensAtOnceAndTheWinFromThreeAsksForAReview) {
    WinAt(3);
    game().Ok({{"cmd", "until"}, {"widget", "NextBtn"}, {"active", true}, {"timeout", 2}});
    EXPECT_EQ(AdShowing(game()), "");
    EXPECT_EQ(game().State()["Level"], 4);
    // Leaves time for the review request to come in; the stage level 4 test waits equally long
    // before it expects none.
    game().Ok({{"cmd", "wait"}, {"seconds", 2.5}});
    const std::vector<std::string> reports = Reports(game());
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "review"), 1);
}

TEST_F(AdsEndToEnd, AtStageLevelFourAWonRunShowsAnInterstitialAndItsCloseOpensTheEnding) {
    WinAt(4);
    ASSERT_EQ(WaitForAd(game(), 2), "interstitial");
    EXPECT_FALSE(Shown(game(), "NextBtn"));
    EXPECT_EQ(game().State()["Level"], 4);  // judging waits for the ad
    // Three more seconds with the ad still open show that the level is held back by the ad and is
    // not just late.
    game().Ok({{"cmd", "wait"}, {"seconds", 3}});
    EXPECT_EQ(game().State()["Level"], 4);

    game().Ok({{"cmd", "ads"}, {"action", "finish"}, {"reward", false}});
    game().Ok({{"cmd", "until"}, {"widget", "NextBtn"}, {"active", true}, {"timeout", 2}});
    EXPECT_EQ(game().State()["Level"], 5);
    EXPECT_EQ(game().Widget("EndingCoinText")["text"], "x 110");
    game().Ok({{"cmd", "wait"}, {"seconds", 2.5}});
    const std::vector<std::string> reports = Reports(game());
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "review"), 0);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "Clear Stage 005"), 1);
}

TEST_F(AdsEndToEnd, AnInterstitialThatFailsToDisplayStillLetsTheJudgingGoOn) {
    WinAt(4, {{"display_fail", true}});
    // No ad is finished here: the ending has to open by itself after the failed display.
    game().Ok({{"cmd", "until"}, {"widget", "NextBtn"}, {"active", true}, {"timeout", 3}});
    EXPECT_EQ(game().State()["Level"], 5);
    EXPECT_EQ(AdShowing(game()), "");
    EXPECT_GE(game().Ok({{"cmd", "ads"}, {"action", "state"}})["counters"]["display_failures"], 1);
}

TEST_F(AdsEndToEnd, ARewardedVideoOnTheRoulettePaysTheMultipliedCoinsAndReportsIt) {
    WinAt(4);
    ASSERT_EQ(WaitForAd(game(), 2), "interstitial");
    game().Ok({{"cmd", "ads"}, {"action", "finish"}, {"reward", false}});
    game().Ok({{"cmd", "until"}, {"widget", "RouletteRVBtn"}, {"active", true}, {"timeout", 2}});
    for (int i = 0; i < 20 && game().Ok({{"cmd", "ads"}, {"action", "state"}})["ready"]["rewarded"] != true; ++i) {
        game().Ok({{"cmd", "wait"}, {"seconds", 0.5}});
    }
    // Read before the press, as the base for both later checks: unchanged while the video runs,
    // and raised by the paid amount after it.
    const int coins = game().State()["Coin"];
    game().Tap("RouletteRVBtn");
    // The multiplier is the field at the press; the shown amount says it.
    const std::string shown = game().Widget("RVCoinText")["text"];
    // Checked first because the next line cuts off these two characters and std::stoi throws if no
    // number follows.
    ASSERT_TRUE(shown.starts_with("x "));
    const int paid = std::stoi(shown.substr(2));
    // The plain reward at this level is 110, so "x 330" gives 330, a multiple of 110 with factor
    // 3; factors from 2 to 5 are accepted.
    EXPECT_EQ(paid % 110, 0);
    EXPECT_GE(paid / 110, 2);
    EXPECT_LE(paid / 110, 5);
    ASSERT_EQ(WaitForAd(game(), 2), "rewarded");
    // The press alone pays nothing; the coins come only after the video has finished with its
    // reward.
    EXPECT_EQ(game().State()["Coin"], coins);
    game().Ok({{"cmd", "ads"}, {"action", "finish"}, {"reward", true}});
    // The game goes back to the lobby without a tap on the next button.
    game().Ok({{"cmd", "until"}, {"state", "IsLobby"}, {"equals", true}, {"timeout", 2}});
    EXPECT_EQ(game().State()["Coin"], coins + paid);
    EXPECT_EQ(game().Ok({{"cmd", "prefs"}})["stored"]["Coin"], coins + paid);
    const std::vector<std::string> reports = Reports(game());
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "RV Roulette"), 1);
}

}  // namespace
}  // namespace app::testing
