/*
 * Plays the built game as a separate process and checks what its services leave to be seen from
 * outside: log lines, recorded events, stored prefs, stderr and the files in its data directory.
 * Each test starts a Game, sends it JSON commands and judges the replies, with a prefs fixture
 * where a certain lobby or board is needed. Order matters throughout: a test waits for a widget or
 * a state before it taps, and PlayAndRead ends its game, so the files are searched once the
 * process has gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game_process.h"

namespace app::testing {
namespace {

// Access values shaped as the real ones are, each unlike anything else.
const std::string kSdkKey = "Qz7-wK_" + std::string(40, 'v') + "9pLm_" + std::string(34, 'R');
const std::string kAttributionKey = "AtKeyQz7wK9pLmRRRR";
const std::string kAttributionSecret = "c08597c04dde2c13718e15db0a28141c";

// Sets the environment variables for the games started in its scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : _name(name) { ::setenv(name, value.c_str(), 1); }
    ~ScopedEnv() { ::unsetenv(_name); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Kept as a pointer and read again in the destructor, so the name must outlive the object;
    // string literals do.
    const char* _name;
};

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Where a value turns up, if anywhere: the text itself or a good part of it.
void ExpectAbsent(const std::string& where, const std::string& text) {
    // Sixteen characters from index 30 lie inside the run of v's, which covers indices 7 to 46, so
    // a key printed with only its ends masked is still found. A failure prints the position and
    // `where`, not the value itself.
    for (const std::string& secret : {kSdkKey, kSdkKey.substr(30, 16), kAttributionKey, kAttributionSecret}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << "an access value in " << where;
    }
}

// A session that starts every service, buys and merges on the board, and
// reads back what the game logged, sent and stored.
std::string PlayAndRead(Game& game) {
    std::string answers;
    game.Ok({{"cmd", "until"}, {"widget", "SpawnBtn"}, {"active", true}, {"timeout", 2}});
    answers += game.Ok({{"cmd", "wait"}, {"seconds", 5}}).dump();
    const Json ads = game.Ok({{"cmd", "ads"}, {"action", "state"}});
    EXPECT_EQ(ads["ready"]["rewarded"], true) << ads.dump();
    answers += ads.dump();
    game.Tap("SpawnBtn");
    answers += game.Ok({{"cmd", "wait"}, {"seconds", 1}}).dump();
    const Json events = game.Ok({{"cmd", "events"}, {"since", 0}});
    EXPECT_FALSE(events["events"].empty());
    answers += events.dump();
    answers += game.Ok({{"cmd", "log"}, {"since", 0}}).dump();
    answers += game.Ok({{"cmd", "prefs"}}).dump();
    // Quitting comes last: the replies need a running game, and stderr is taken from the finished
    // process. The caller's Game can take no more commands after this.
    game.Ok({{"cmd", "quit"}});
    const Exit exit = game.WaitExit();
    EXPECT_EQ(exit.status, 0);
    return answers + exit.err;
}

TEST(ServicesEndToEnd, AccessValuesFromTheEnvironmentOrTheKeysFileAppearInNoLogEventOrStore) {
    for (const bool fromFile : {false, true}) {
        SCOPED_TRACE(fromFile ? "keys.json" : "environment");
        TempDir dir;
        const auto data = dir.Path() / "data";
        std::filesystem::create_directories(data);
        std::string answers;
        {
            if (fromFile) {
                // The temporary stream closes at the end of this statement, so the file is
                // complete before the game starts.
                std::ofstream(data / "keys.json") << Json{{"sdkKey", kSdkKey},
                                                         {"attributionKey", kAttributionKey},
                                                         {"attributionSecret", kAttributionSecret}}
                                                         .dump();
            }
            // These three are declared before the game, so they are set when it starts and are
            // removed only after its object is destroyed.
            const ScopedEnv sdk("MERGELANE_SDK_KEY", fromFile ? "" : kSdkKey);
            const ScopedEnv key("MERGELANE_ATTRIBUTION_KEY", fromFile ? "" : kAttributionKey);
            const ScopedEnv secret("MERGELANE_ATTRIBUTION_SECRET", fromFile ? "" : kAttributionSecret);
            Game game({.dataDir = data});
            answers = PlayAndRead(game);
            // The configured values were taken, not the sandbox's stand-ins.
            EXPECT_EQ(answers.find("run on test values"), std::string::npos);
        }
        ExpectAbsent("the answers, the log or stderr", answers);
        int files = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
            // In the second pass keys.json holds the values by design; searching it would fail the
            // test.
            if (!entry.is_regular_file() || entry.path().filename() == "keys.json") continue;
            ++files;
            ExpectAbsent(entry.path().filename().string(), ReadAll(entry.path()));
        }
        // The store, the log and both event files at least.
        EXPECT_GE(files, 4);
        EXPECT_TRUE(std::filesystem::exists(data / "analytics.jsonl"));
        EXPECT_TRUE(std::filesystem::exists(data / "attribution.jsonl"));
    }
}

TEST(ServicesEndToEnd, WithoutAccessValuesTheSandboxSaysOnceThatItRunsOnTestValues) {
    Game game;
    game.Ok({{"cmd", "step"}, {"frames", 5}});
    int said = 0;
    const Json log = game.Ok({{"cmd", "log"}, {"since", 0}});
    for (const Json& line : log["lines"]) {
        // The comparison adds 1 for each line that has the phrase; a line without a text field
        // counts as empty.
        said += line.value("text", "").find("run on test values") != std::string::npos;
    }
    EXPECT_EQ(said, 1);
}

TEST(ServicesEndToEnd, TheSkipOffsetFixRunsOnceBeforeTheFirstSceneAndTheServiceLayer) {
    Game game;
    game.Ok({{"cmd", "step"}, {"frames", 5}});
    const Json log = game.Ok({{"cmd", "log"}, {"since", 0}});
    int fixes = 0;
    // Positions in the log, -1 while not seen. `started` and `layer` keep their first match; `fix`
    // takes the latest, which is the same line once `fixes` is 1.
    int fix = -1, started = -1, layer = -1;
    for (int i = 0; i < static_cast<int>(log["lines"].size()); ++i) {
        const std::string text = log["lines"][i].value("text", "");
        if (text == "[FIX] Setting HyBid skip offset set to 5s") {
            ++fixes;
            fix = i;
        }
        if (started < 0 && text.starts_with("Mergelane ") && text.ends_with(" started")) started = i;
        if (layer < 0 && text.starts_with("[KESTRUNE]")) layer = i;
    }
    EXPECT_EQ(fixes, 1);
    // Without this a missing fix line would pass the order checks, as -1 is below any position
    // found. A missing start or layer line fails them by itself: with the fix at 3, 3 < -1 is
    // false.
    EXPECT_GE(fix, 0);
    EXPECT_LT(fix, started);
    EXPECT_LT(fix, layer);
}

TEST(ServicesEndToEnd, TheLobbyShowsAnotherGameWhoseStorePageATapOpens) {
    TempDir dir;
    const auto fixture = dir.Path() / "save.json";
    std::ofstream(fixture) << R"({"Level": 5, "Tutorial_Done": 2, "HighLevel": 3})";
    Game game({.args = {"--headless", "--prefs", fixture.string()}});
    game.Ok({{"cmd", "step"}, {"frames", 30}});
    ASSERT_EQ(game.Widget("PlayBtn")["shown"], true);
    EXPECT_EQ(game.Widget("CPButton")["shown"], true);
    game.Tap("CPButton");
    const Json events = game.Ok({{"cmd", "events"}, {"since", 0}});
    int opened = 0;
    for (const Json& event : events["events"]) {
        // Events of other services are passed over, so the count of 1 is of store pages alone.
        if (event["service"] != "store") continue;
        ++opened;
        EXPECT_EQ(event["name"], "open");
        EXPECT_TRUE(event["params"]["url"].get<std::string>().starts_with("https://")) << event.dump();
    }
    EXPECT_EQ(opened, 1);
    // It belongs to the lobby: the merge board has none.
    game.Tap("PlayBtn");
    game.Ok({{"cmd", "until"}, {"widget", "SpawnBtn"}, {"active", true}, {"timeout", 2}});
    EXPECT_EQ(game.Widget("CPButton")["shown"], false);
}

// The network's ad on screen ("rewarded", "interstitial") or "".
std::string Showing(Game& game) {
    // A null `showing` means that no ad is up; it becomes an empty string so that callers can
    // compare plain text.
    const Json showing = game.Ok({{"cmd", "ads"}, {"action", "state"}})["showing"];
    return showing.is_null() ? "" : showing.get<std::string>();
}

TEST(ServicesEndToEnd, ARewardedCellPaysItsUnitOnlyWhenTheVideoShowsAndPaysOut) {
    TempDir dir;
    const auto fixture = dir.Path() / "save.json";
    // One level-0 unit loses every run at stage level 4; the third merge
    // phase since the start offers a rewarded cell. Highest level 6: its unit is level 4.
    std::ofstream(fixture) << R"({"Level": 4, "Tutorial_Done": 2, "HighLevel": 6, "Coin": 0,
        "UnitData": "0,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3,-3"})";
    Game game({.args = {"--headless", "--prefs", fixture.string()}});
    game.Ok({{"cmd", "step"}, {"frames", 2}});
    game.Tap("PlayBtn");
    game.Ok({{"cmd", "until"}, {"widget", "StartBtn"}, {"active", true}, {"timeout", 4}});
    for (int run = 0; run < 2; ++run) {
        // The first two merge phases must not offer the cell: pass 0 looks at the phase before any
        // run, pass 1 at the one after the first loss.
        EXPECT_EQ(game.Ok({{"cmd", "objects"}, {"name", "RewardedBox"}})["active"], 0) << run;
        game.Tap("StartBtn");
        // The run has to be seen playing first; the start button may still be active just after
        // the tap and would end the next wait before the run began.
        game.Ok({{"cmd", "until"}, {"state", "IsPlaying"}, {"equals", true}, {"timeout", 2}});
        game.Ok({{"cmd", "until"}, {"widget", "StartBtn"}, {"active", true}, {"timeout", 60}});
        ASSERT_EQ(game.State()["Level"], 4) << "the run was meant to be lost";
    }
    ASSERT_EQ(game.Ok({{"cmd", "objects"}, {"name", "RewardedBox"}})["active"], 1);
    // The camera settles back on the board after the run before cells can be aimed at.
    game.Ok({{"cmd", "wait"}, {"seconds", 1.0}});
    ASSERT_EQ(game.Ok({{"cmd", "ads"}, {"action", "state"}})["ready"]["rewarded"], true);
    const Json cell = {{"object", "RewardedBox"}};

    // A video that fails to display pays nothing, and the cell counts on.
    game.Ok({{"cmd", "ads"}, {"action", "config"}, {"display_fail", true}, {"load_seconds", 0.5}});
    game.Ok({{"cmd", "tap"}, {"target", cell}});
    EXPECT_EQ(Showing(game), "");
    // Tells a video that failed from a tap that missed the cell, which would also show nothing and
    // leave the cell active.
    EXPECT_GE(game.Ok({{"cmd", "ads"}, {"action", "state"}})["counters"]["display_failures"], 1);
    EXPECT_EQ(game.Ok({{"cmd", "objects"}, {"name", "RewardedBox"}})["active"], 1);

    // The next one shows and is watched to the end.
    game.Ok({{"cmd", "ads"}, {"action", "config"}, {"display_fail", false}});
    // Longer than the 0.5 s load time set above, so another video has had time to load before the
    // next tap.
    game.Ok({{"cmd", "wait"}, {"seconds", 0.6}});
    game.Ok({{"cmd", "tap"}, {"target", cell}});
    ASSERT_EQ(Showing(game), "rewarded");
    game.Ok({{"cmd", "ads"}, {"action", "finish"}, {"reward", true}});
    game.Ok({{"cmd", "step"}, {"frames", 2}});
    const Json board = game.State()["UnitData"];
    // The fixture's board has no 4, so exactly one means that the unit was paid, and paid once.
    EXPECT_EQ(std::count(board.begin(), board.end(), 4), 1) << board.dump();
    EXPECT_EQ(game.Ok({{"cmd", "objects"}, {"name", "RewardedBox"}})["active"], 0);
    int views = 0;
    const Json events = game.Ok({{"cmd", "events"}, {"since", 0}});
    for (const Json& event : events["events"]) {
        // Events are read from the start of the session, so a view recorded for the failed video
        // would make this 2.
        views += event["name"] == "RV" && event["params"]["RV_Type"] == "RewardBox";
    }
    EXPECT_EQ(views, 1);
    // Saved with the board.
    EXPECT_NE(game.Ok({{"cmd", "prefs"}})["stored"]["UnitData"].get<std::string>().find('4'), std::string::npos);
}

}  // namespace
}  // namespace app::testing
