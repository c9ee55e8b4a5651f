/*
 * Drives the game process over its line protocol, one JSON request per line and one JSON answer
 * back, and checks the rules a client depends on. Frames advance only through requests, time-outs
 * count game time, and a refused request changes nothing. Other tests cover reading the log by
 * index, the ways the process may end and what reaches stdout. A frame lasts a sixtieth of a
 * second here, which is where the expected frame numbers come from.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sstream>

#include "game_process.h"

namespace app::testing {
namespace {

Json Step(int frames) { return {{"cmd", "step"}, {"frames", frames}}; }

TEST(Protocol, FramesRunOnlyWhenARequestSaysSo) {
    Game game;
    EXPECT_EQ(game.State()["frame"], 0);
    const Json stepped = game.Ok(Step(6));
    EXPECT_EQ(stepped["frame"], 6);
    // 6 frames at 60 a second make 0.1 s.
    EXPECT_NEAR(stepped["time"].get<double>(), 0.1, 1e-4);
    // Neither the log nor the clock request may run a frame, so the count below is still 6.
    game.Ok({{"cmd", "log"}, {"since", 0}});
    game.Ok({{"cmd", "clock"}, {"add_seconds", 5}});
    EXPECT_EQ(game.Ok({{"cmd", "state"}})["frame"], 6);

    const Json waited = game.Ok({{"cmd", "wait"}, {"seconds", 0.5}});
    // 0.5 s is 30 frames, on top of the 6 already run.
    EXPECT_EQ(waited["frame"], 36);
    EXPECT_EQ(game.Ok(Step(0))["frame"], 36);
}

TEST(Protocol, UntilStateRunsToTheValueOrTimesOut) {
    Game game;
    EXPECT_EQ(game.Ok({{"cmd", "until"}, {"state", "frame"}, {"equals", 20}, {"timeout", 5}})["frame"], 20);
    // Already true: no frame runs.
    EXPECT_EQ(game.Ok({{"cmd", "until"}, {"state", "frame"}, {"equals", 20}, {"timeout", 5}})["frame"], 20);

    // The frame is already 20 and only grows, so it never equals 5. The wait tests for equality,
    // not for having passed the value.
    const std::string error = game.Error({{"cmd", "until"}, {"state", "frame"}, {"equals", 5}, {"timeout", 1}});
    EXPECT_NE(error.find("timed out"), std::string::npos) << error;
    // The time-out is game seconds: one second of frames ran.
    EXPECT_NEAR(game.Ok({{"cmd", "state"}})["frame"].get<int>(), 80, 1);
}

TEST(Protocol, ClockMovesTheWallClockWithoutFrames) {
    Game game({.args = {"--headless", "--now", "2026-03-01T23:59:30Z"}});
    // 45 s after 23:59:30 crosses midnight into the next day.
    EXPECT_EQ(game.Ok({{"cmd", "clock"}, {"add_seconds", 45}})["now"], "2026-03-02T00:00:15Z");
    // Headless, the wall clock moves with frames too.
    game.Ok(Step(120));
    // 120 frames are 2 s, which moves the clock from :15 to :17. Adding 0 seconds reads it without
    // moving it.
    EXPECT_EQ(game.Ok({{"cmd", "clock"}, {"add_seconds", 0}})["now"], "2026-03-02T00:00:17Z");
    EXPECT_EQ(game.Ok({{"cmd", "state"}})["frame"], 120);

    // The clock stops short of where it would wrap round, and a refused step
    // leaves it where it was.
    Game late({.args = {"--headless", "--now", "2199-12-31T23:59:00Z"}});
    // 61 s after 23:59:00 would be one second into 2200. The 59 s step that follows lands on
    // 23:59:59, which it could not do if the refused step had moved the clock.
    const std::string error = late.Error({{"cmd", "clock"}, {"add_seconds", 61}});
    EXPECT_NE(error.find("2200-01-01"), std::string::npos) << error;
    EXPECT_EQ(late.Ok({{"cmd", "clock"}, {"add_seconds", 59}})["now"], "2199-12-31T23:59:59Z");
}

// Each bad request answers ok:false with a reason naming what is wrong, and
// runs no frame.
TEST(Protocol, BadRequestsAreRefusedAndChangeNothing) {
    Game game;
    // The reason is a piece of text the error must contain, usually the offending field or value.
    // Some numbers sit at the edge of a type: 18446744073709551615 is the largest unsigned 64-bit
    // integer, -1e39 fits a double but not a float, and 1e400 does not even fit a double, so it is
    // refused as JSON. A repeated key is refused too, inside a nested target as well as at the top
    // level.
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"", "JSON"},
        {"not json", "JSON"},
        {"{\"cmd\":\"step\"", "JSON"},
        {"[1,2]", "object"},
        {"\"step\"", "object"},
        {"{}", "cmd"},
        {R"({"cmd":7})", "cmd"},
        {R"({"cmd":"fly"})", "fly"},
        {R"({"cmd":"step"})", "frames"},
        {R"({"cmd":"step","frames":"3"})", "frames"},
        {R"({"cmd":"step","frames":2.5})", "frames"},
        {R"({"cmd":"step","frames":-1})", "frames"},
        {R"({"cmd":"step","frames":1e300})", "frames"},
        {R"({"cmd":"step","frames":18446744073709551615})", "frames"},
        {R"({"cmd":"wait","seconds":true})", "seconds"},
        {R"({"cmd":"wait","seconds":-1})", "seconds"},
        {R"({"cmd":"until","state":"frame","timeout":1})", "equals"},
        {R"({"cmd":"until","state":"NoSuchField","equals":1,"timeout":1})", "NoSuchField"},
        {R"({"cmd":"until","equals":1,"timeout":1})", "until"},
        {R"({"cmd":"until","state":"frame","equals":1})", "timeout"},
        {R"({"cmd":"until","widget":"W","active":false,"state":"frame","equals":1,"timeout":1})", "not both"},
        {R"({"cmd":"clock","add_seconds":-5})", "add_seconds"},
        {R"({"cmd":"clock"})", "add_seconds"},
        {R"({"cmd":"log","since":-1})", "since"},
        {R"({"cmd":"log"})", "since"},
        {R"({"cmd":"objects"})", "name"},
        {R"({"cmd":"objects","name":3})", "name"},
        {R"({"cmd":"tap"})", "target"},
        {R"({"cmd":"tap","target":{}})", "target"},
        {R"({"cmd":"tap","target":{"x":"1","y":2}})", "x"},
        {R"({"cmd":"tap","target":{"x":1}})", "y"},
        {R"({"cmd":"tap","target":{"object":"NoSuchObject"}})", "NoSuchObject"},
        {R"({"cmd":"drag","from":{"x":1,"y":1}})", "to"},
        {R"({"cmd":"drag","from":{"x":1,"y":1},"to":{"x":2,"y":2},"frames":-1})", "frames"},
        {R"({"cmd":"tap","target":{"x":1e300,"y":2}})", "x"},
        {R"({"cmd":"pointer","action":"down","x":1,"y":-1e39})", "y"},
        {R"({"cmd":"wait","seconds":1e400})", "JSON"},
        {R"({"cmd":"step","frames":100000000000000000000000000000})", "64 bits"},
        {R"({"cmd":"state","cmd":"quit"})", "cmd"},
        {R"({"cmd":"step","frames":1,"frames":100})", "more than once"},
        {R"({"cmd":"tap","target":{"x":1,"y":2,"x":3}})", "more than once"},
        {R"({"cmd":"hold","target":{"x":1,"y":1}})", "seconds"},
        {R"({"cmd":"pointer","action":"press","x":1,"y":1})", "action"},
        {R"({"cmd":"pointer","action":"down","x":1})", "y"},
        {R"({"cmd":"locate","target":5})", "target"},
        {R"({"cmd":"screenshot"})", "path"},
        {R"({"cmd":"screenshot","path":"/tmp/mergelane-headless.png"})", "headless"},
        {R"({"cmd":"ads","action":"fly"})", "unknown action"},
        {R"({"cmd":"ads","action":"config","fill":"yes"})", "fill"},
        {R"({"cmd":"ads","action":"config","load_seconds":-1})", "load_seconds"},
        {R"({"cmd":"ads","action":"config","fil":true})", "unknown field"},
        {R"({"cmd":"ads","action":"finish","reward":true})", "no ad is showing"},
    };
    // Deep nesting is refused before anything compares or prints it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The first puts the nesting in a field the command reads, the second in one that state has no
    // use for, so the depth has to be checked on the request as a whole.
    const std::string nested[] = {
        R"({"cmd":"until","state":"frame","equals":)" + deep + R"(,"timeout":0})",
        R"({"cmd":"state","pad":)" + deep + "}",
    };
    for (const std::string& line : nested) {
        // A missing error reads as an empty string, so an answer that wrongly succeeds fails the
        // check below instead of throwing.
        const std::string error = game.SendLine(line).value("error", "");
        EXPECT_NE(error.find("deep"), std::string::npos) << error;
    }
    // A NUL byte would otherwise end the request early and run it.
    const std::string withNul("{\"cmd\":\"step\",\"frames\":1}\0junk", 30);
    // The length of 30 given above covers 25 bytes of request, the NUL and the 4 of junk. Built
    // from the literal alone, the string would stop at the NUL.
    EXPECT_NE(game.SendLine(withNul).value("error", "").find("NUL"), std::string::npos);
    // All cases go to the same process, so a request that damaged it would also show in the
    // answers after it.
    for (const auto& c : cases) {
        const Json answer = game.SendLine(c.line);
        EXPECT_EQ(answer["ok"], false) << c.line << " -> " << answer.dump();
        const std::string error = answer.value("error", "");
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << " -> " << error;
    }
    // Covers every request above at once: many are steps, waits or taps that would have moved the
    // frame had any part of them run.
    EXPECT_EQ(game.State()["frame"], 0);
}

TEST(Protocol, ObjectsCountsByName) {
    Game game;
    // An unknown name is an answer of zero here, not an error as it is for a tap target.
    const Json none = game.Ok({{"cmd", "objects"}, {"name", "NoSuchObject"}});
    EXPECT_EQ(none["count"], 0);
    EXPECT_EQ(none["active"], 0);
    EXPECT_EQ(none["positions"], Json::array());
}

TEST(Protocol, LogIsReadByIndex) {
    Game game;
    const Json all = game.Ok({{"cmd", "log"}, {"since", 0}});
    const auto next = all["next"].get<std::size_t>();
    // next is the index just past the last line, so it equals the number of lines when reading
    // from 0 with nothing dropped yet.
    ASSERT_EQ(next, all["lines"].size());
    EXPECT_TRUE(game.LogContains("started")) << all.dump();

    // A headless screenshot is refused with an error line in the log.
    game.Error({{"cmd", "screenshot"}, {"path", (game.DataDir() / "shot.png").string()}});
    const Json since = game.Ok({{"cmd", "log"}, {"since", next}});
    // Stops the test here if the list is empty, since the checks below index its first entry.
    ASSERT_EQ(since["lines"].size(), 1u) << since.dump();
    EXPECT_THAT(since["lines"][0]["severity"].get<std::string>(), ::testing::AnyOf("warning", "error"));
    EXPECT_NE(since["lines"][0]["text"].get<std::string>().find("Screenshot"), std::string::npos);
    EXPECT_EQ(since["next"], next + 1);
    // Reading from the end is valid and gives an empty list.
    EXPECT_EQ(game.Ok({{"cmd", "log"}, {"since", next + 1}})["lines"], Json::array());
}

TEST(Protocol, OverlongLineIsRefusedAndTheNextOneAnswered) {
    Game game;
    // 3 << 20 is 3145728 bytes of padding in an otherwise valid request, so its length is the sole
    // ground for refusing it.
    const std::string huge = R"({"cmd":"state","pad":")" + std::string(3 << 20, 'x') + "\"}";
    const std::string error = game.SendLine(huge).value("error", "");
    EXPECT_NE(error.find("longer than"), std::string::npos) << error;
    // The state answer also shows that the rest of the long line was thrown away and not taken for
    // further requests.
    EXPECT_EQ(game.State()["frame"], 0);
}

// Every normal way out exits 0 and flushes what the game left pending: the
// demo's tap count, read back by a second run on the same save.
TEST(Protocol, EveryWayOfEndingIsANormalExitThatFlushes) {
    // Each entry only triggers the ending. The loop does the waiting and checking, so all five are
    // held to the same result.
    const struct {
        const char* name;
        std::function<void(Game&)> end;
    } endings[] = {
        {"quit", [](Game& game) { game.Ok({{"cmd", "quit"}}); }},
        {"end of input", [](Game& game) { game.CloseInput(); }},
        {"SIGINT", [](Game& game) { game.Signal(SIGINT); }},
        {"SIGTERM", [](Game& game) { game.Signal(SIGTERM); }},
        {"SIGHUP", [](Game& game) { game.Signal(SIGHUP); }},
    };
    for (const auto& ending : endings) {
        TempDir dir;
        {
            Game game({.args = {"--headless", "--demo"}, .dataDir = dir.Path()});
            game.Tap("DemoButton");
            // The tap must still be pending here, or an earlier flush could explain finding it in
            // the store afterwards.
            EXPECT_EQ(game.Ok({{"cmd", "prefs"}})["pending"], (Json{{"DemoTaps", 1}})) << ending.name;
            ending.end(game);
            const Exit exit = game.WaitExit();
            EXPECT_EQ(exit.status, 0) << ending.name;
            // A signal of 0 means the process caught the signal and exited by itself, rather than
            // being killed by it.
            EXPECT_EQ(exit.signal, 0) << ending.name;
        }
        Game restarted({.dataDir = dir.Path()});
        EXPECT_EQ(restarted.Ok({{"cmd", "prefs"}})["stored"], (Json{{"DemoTaps", 1}})) << ending.name;
    }
}

TEST(Protocol, StdoutCarriesAnswersOnly) {
    // The unnamed TempDir lives until the end of this statement, which is after the run has
    // returned.
    const Exit exit = RunMergelane({"--headless", "--automation", "--data-dir", (TempDir().Path() / "d").string()},
                                   "{\"cmd\":\"step\",\"frames\":2}\nnonsense\n{\"cmd\":\"quit\"}\n");
    EXPECT_EQ(exit.status, 0) << exit.err;
    std::istringstream lines(exit.out);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        // With exceptions off, a line that is not JSON parses to a discarded value. That is no
        // object, so a stray log line fails the check instead of throwing.
        EXPECT_TRUE(Json::parse(line, nullptr, false).is_object()) << line;
    }
    // Three requests give three answers, the refused nonsense line included.
    EXPECT_EQ(count, 3) << exit.out;
    EXPECT_NE(exit.err.find("started"), std::string::npos) << "log lines go to stderr";
}

}  // namespace
}  // namespace app::testing
