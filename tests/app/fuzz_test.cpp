/*
 * Sends 4000 damaged or odd lines to one running game and checks that each gets an answer with a
 * boolean ok, plus a string error when ok is false. The loop index rotates through four kinds of
 * line, from raw bytes to well-formed requests with arbitrary fields. The same process takes them
 * all, so whatever one line changes is still there for the next, and at the end the game must
 * still step and quit with status 0.
 */
#include <gtest/gtest.h>

#include <random>

#include "game_process.h"

namespace app::testing {
namespace {

// Random bytes, broken JSON and well-formed requests with wrong or wild
// fields: whatever arrives, the game answers each line and keeps serving.
TEST(ProtocolFuzz, ThousandsOfMalformedLinesLeaveTheGameAnswering) {
    Game game;
    // The fixed seed repeats the same lines on each run with the same standard library, so a
    // failing line can be reproduced.
    std::mt19937 random(20261223);
    // There is no quit here: a game that ended midway would leave the later lines without an
    // answer.
    const std::vector<std::string> commands = {"step", "wait",    "until", "clock",  "tap",    "drag",
                                               "hold", "pointer", "locate", "widget", "objects", "state",
                                               "prefs", "log",    "events", "sounds", "screenshot", "ads", "bogus"};
    const std::vector<std::string> fields = {"frames", "seconds", "widget", "active", "state",  "equals",
                                             "timeout", "add_seconds", "target", "from", "to", "action",
                                             "x", "y", "name", "since", "path", "cell", "object"};
    const std::vector<Json> values = {nullptr, true, -1, 0, 2, 1.5, -1e308, 1e308, "", "x", "down",
                                      Json::array(), Json::object(), Json{{"x", 5}, {"y", 7}}, Json{{"widget", 3}},
                                      Json{{"cell", -4}}, Json{{"object", "None"}}, 9223372036854775807LL};
    // The distribution includes both ends, hence size() - 1; an empty list would wrap round to a
    // huge index.
    auto pick = [&](const auto& from) { return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)]; };

    for (int i = 0; i < 4000; ++i) {
        std::string line;
        switch (i % 4) {
            case 0: {  // random bytes, newlines excepted
                line.resize(std::uniform_int_distribution<std::size_t>(0, 80)(random));
                for (char& c : line) {
                    c = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random));
                    // A newline would split this into two requests, and the second answer would
                    // then be taken for the next line's.
                    if (c == '\n') c = ' ';
                }
                break;
            }
            case 1: {  // a real request cut short or with a byte changed
                Json request = {{"cmd", pick(commands)}, {pick(fields), pick(values)}};
                line = request.dump();
                // The new length may be 0 or the full size, so empty and uncut requests are sent
                // too.
                line.resize(std::uniform_int_distribution<std::size_t>(0, line.size())(random));
                if (!line.empty()) line[random() % line.size()] = "{}[]\",:\\0"[random() % 9];
                break;
            }
            case 2: {  // JSON at its edges: deep nesting, repeated keys, numbers past any type
                // The last entry gives its length, 16, because a string built from the pointer
                // alone would stop at the zero byte after 14 characters.
                const std::vector<std::string> wild = {
                    std::string(std::uniform_int_distribution<std::size_t>(1, 5000)(random), '['),
                    R"({"cmd":"until","state":"frame","equals":)" + std::string(50000, '[') + std::string(50000, ']') +
                        R"(,"timeout":0})",
                    R"({"cmd":"step","frames":1,"frames":2})",
                    R"({"cmd":"step","frames":1e400})",
                    R"({"cmd":"tap","target":{"x":-1e39,"y":1e-400}})",
                    R"({"cmd":"clock","add_seconds":)" + std::string(400, '9') + "}",
                    std::string("{\"cmd\":\"state\"\0}", 16),
                };
                line = pick(wild);
                break;
            }
            default: {  // well-formed, with arbitrary fields
                Json request = {{"cmd", pick(commands)}};
                for (int f = 0; f < 3; ++f) request[pick(fields)] = pick(values);
                // Cap what may run frames so the test stays quick.
                for (const char* key : {"frames", "seconds", "timeout"}) {
                    // The type is checked first because get<double>() throws on a string or an
                    // array. 1e308 becomes 2, while -1 stays as it is.
                    if (request.contains(key) && request[key].is_number() && request[key].get<double>() > 2) {
                        request[key] = 2;
                    }
                }
                line = request.dump();
                break;
            }
        }
        const Json answer = game.SendLine(line);
        ASSERT_TRUE(answer["ok"].is_boolean()) << line;
        if (answer["ok"] == false) {
            ASSERT_TRUE(answer["error"].is_string()) << line;
        }
    }
    EXPECT_EQ(game.Ok({{"cmd", "step"}, {"frames", 1}})["ok"], true);
    game.Ok({{"cmd", "quit"}});
    EXPECT_EQ(game.WaitExit().status, 0);
}

}  // namespace
}  // namespace app::testing
