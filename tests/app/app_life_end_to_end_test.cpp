// The app's pause and focus, and its keys, driven through the automation
// protocol as the window would report them.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "game_process.h"

namespace app::testing {
namespace {

// A player past the tutorial, in the lobby.
std::filesystem::path LobbySave(const TempDir& dir) {
    const auto fixture = dir.Path() / "save.json";
    std::ofstream(fixture) << R"({"Level": 5, "Tutorial_Done": 2, "HighLevel": 3})";
    return fixture;
}

std::string Now(Game& game) { return game.Ok({{"cmd", "clock"}, {"add_seconds", 0}})["now"]; }

// How many pictures the cross-promotion clip shows over a second of frames.
std::size_t ClipPictures(Game& game) {
    std::set<std::string> seen;
    for (int i = 0; i < 12; ++i) {
        game.Ok({{"cmd", "step"}, {"frames", 5}});
        seen.insert(game.Widget("CPButton")["sprite"].get<std::string>());
    }
    return seen.size();
}

TEST(AppLifeEndToEnd, PausedTheGameStandsStillWhileRealTimeRunsOnAndTheServicesAreTold) {
    TempDir dir;
    Game game({.args = {"--headless", "--now", "2026-03-01T12:00:00Z", "--prefs", LobbySave(dir).string()}});
    // Long enough for the audio-logo ad to have started.
    game.Ok({{"cmd", "wait"}, {"seconds", 8}});
    ASSERT_GT(ClipPictures(game), 1u);
    const Json before = game.State();
    ASSERT_EQ(before["Paused"], false);

    const Json paused = game.Ok({{"cmd", "app"}, {"action", "pause"}});
    EXPECT_EQ(paused["paused"], true);
    EXPECT_EQ(game.State()["Paused"], true);
    EXPECT_EQ(game.Ok({{"cmd", "sounds"}, {"since", 0}})["paused"], true);
    EXPECT_TRUE(game.LogContains("[KESTRUNE][INFO] PlayOn OnApplicationPause(True)"));

    // Frames run, game time and its clips do not; the wall clock does.
    const Json stepped = game.Ok({{"cmd", "step"}, {"frames", 60}});
    EXPECT_EQ(stepped["time"], before["time"]);
    EXPECT_EQ(stepped["frame"], before["frame"]);
    EXPECT_EQ(ClipPictures(game), 1u) << "the cross-promotion clip stands still";
    EXPECT_EQ(Now(game), "2026-03-01T12:00:11Z");

    // Waits that could never end answer at once.
    for (const Json& wait : {Json{{"cmd", "wait"}, {"seconds", 1}},
                             Json{{"cmd", "until"}, {"widget", "SpawnBtn"}, {"active", true}, {"timeout", 5}},
                             Json{{"cmd", "until"}, {"state", "IsLobby"}, {"equals", false}, {"timeout", 5}},
                             Json{{"cmd", "hold"}, {"target", {{"widget", "PlayBtn"}}}, {"seconds", 1}}}) {
        const std::string error = game.Error(wait);
        EXPECT_NE(error.find("the app is paused"), std::string::npos) << wait.dump() << ": " << error;
    }
    // What already holds still answers.
    game.Ok({{"cmd", "until"}, {"state", "Paused"}, {"equals", true}, {"timeout", 5}});
    // A paused app takes no taps.
    game.Tap("PlayBtn");
    EXPECT_EQ(game.State()["IsLobby"], true);

    EXPECT_EQ(game.Ok({{"cmd", "app"}, {"action", "resume"}})["paused"], false);
    EXPECT_TRUE(game.LogContains("[KESTRUNE][INFO] PlayOn OnApplicationPause(False)"));
    EXPECT_EQ(game.Ok({{"cmd", "sounds"}, {"since", 0}})["paused"], false);
    const Json resumed = game.Ok({{"cmd", "wait"}, {"seconds", 1}});
    EXPECT_NEAR(resumed["time"].get<double>(), before["time"].get<double>() + 1.0, 0.02);
    EXPECT_GT(ClipPictures(game), 1u);

    for (const auto& [request, reason] : std::vector<std::pair<Json, std::string>>{
             {{{"cmd", "app"}, {"action", "sleep"}}, "unknown app action \"sleep\""},
             {{{"cmd", "app"}}, "action"},
             {{{"cmd", "key"}, {"key", "Q"}}, "unknown key \"Q\""},
             {{{"cmd", "key"}, {"key", 27}}, "key"}}) {
        const std::string error = game.Error(request);
        EXPECT_NE(error.find(reason), std::string::npos) << request.dump() << ": " << error;
    }
}

// The focus, with and without the background setting, which later runs keep.
TEST(AppLifeEndToEnd, LosingTheFocusPausesUnlessTheGameRunsInTheBackground) {
    TempDir dir;
    const auto save = LobbySave(dir);
    const auto data = dir.Path() / "data";
    const struct {
        std::vector<std::string> args;
        bool pausedWhenBlurred;
    } runs[] = {
        {{}, true},
        {{"--background", "run"}, false},
        {{}, false},  // kept
        {{"--background", "pause"}, true},
    };
    for (const auto& run : runs) {
        std::vector<std::string> args = {"--headless", "--prefs", save.string()};
        args.insert(args.end(), run.args.begin(), run.args.end());
        SCOPED_TRACE(::testing::PrintToString(run.args));
        Game game({.args = args, .dataDir = data});
        game.Ok({{"cmd", "step"}, {"frames", 30}});
        const Json blurred = game.Ok({{"cmd", "app"}, {"action", "blur"}});
        EXPECT_EQ(blurred["paused"], run.pausedWhenBlurred);
        EXPECT_EQ(blurred["focused"], false);
        if (!run.pausedWhenBlurred) {
            // The game goes on, the clip stops until the focus is back.
            const Json state = game.State();
            EXPECT_EQ(ClipPictures(game), 1u);
            EXPECT_GT(game.State()["time"], state["time"]);
        }
        EXPECT_EQ(game.Ok({{"cmd", "app"}, {"action", "focus"}})["paused"], false);
        EXPECT_GT(ClipPictures(game), 1u);
        game.Ok({{"cmd", "quit"}});
        EXPECT_EQ(game.WaitExit().status, 0);
    }
    EXPECT_NE(RunMergelane({"--headless", "--background", "sometimes"}).err.find("--background"), std::string::npos);
}

// The phone's back button: the settings close, and elsewhere nothing happens.
TEST(AppLifeEndToEnd, EscapeClosesTheSettings) {
    TempDir dir;
    Game game({.args = {"--headless", "--prefs", LobbySave(dir).string()}});
    game.Ok({{"cmd", "step"}, {"frames", 30}});
    game.Ok({{"cmd", "key"}, {"key", "Escape"}});
    game.Ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(game.State()["Popups"], Json::array());
    EXPECT_EQ(game.State()["IsLobby"], true);
    game.Tap("SettingBtn");
    ASSERT_EQ(game.State()["Popups"], Json({"SettingPopup"}));
    game.Ok({{"cmd", "key"}, {"key", "Escape"}});
    game.Ok({{"cmd", "step"}, {"frames", 2}});
    EXPECT_EQ(game.State()["Popups"], Json::array());
    // Headless there is no window to make fullscreen: the key does nothing.
    game.Ok({{"cmd", "key"}, {"key", "F11"}});
    game.Ok({{"cmd", "step"}, {"frames", 2}});
}

}  // namespace
}  // namespace app::testing
