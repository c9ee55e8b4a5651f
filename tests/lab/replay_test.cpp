/*
 * Records games to replay files, one JSON value to a line, and runs the game with --replay to see
 * whether it reaches the hashes the file holds. The recordings come from a simulated player or
 * from a windowed game driven by automation requests. Most tests then read the lines back, change
 * or drop some, write them to a second file and play that. The exit status tells the outcomes
 * apart: 0 for a playback that matches, 1 for one that diverges, 2 for a file that is refused or
 * cannot be read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lab/sim_player.h"
#include "tests/app/game_process.h"
#include "tests/support/gl_driver.h"
#include "tests/support/env_override.h"

namespace lab {
namespace {

using app::testing::Exit;
using app::testing::RunMergelane;
using app::testing::TempDir;
using Json = nlohmann::json;

// A file that cannot be opened gives an empty list, as the first getline fails. Index i here is
// line i + 1 in the game's messages.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Opening truncates, so one path can serve case after case, and an empty list leaves a file of no
// bytes. The stream closes on return, before the game reads the file.
void WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file);
    for (const std::string& line : lines) out << line << '\n';
}

// The empty second argument is where the windowed test passes its automation requests; a playback
// gets none.
Exit Replay(const std::filesystem::path& file, bool headless = true) {
    std::vector<std::string> args{"--replay", file.string()};
    if (headless) args.emplace_back("--headless");
    return RunMergelane(args, {}, std::chrono::seconds(120));
}

// A simulated player's game over stage levels 0 to 3 with a restart after
// every second stage won, hashed every 30 frames.
std::filesystem::path RecordPlayer(const TempDir& dir) {
    const auto replay = dir.Path() / "player.replay";
    const PlayerOutcome outcome = PlayPlayer({.policy = "watcher", .seed = 5, .dataDir = dir.Path() / "data",
                                              .replay = replay, .hashEvery = 30, .stages = 4, .restartEvery = 2},
                                             {});
    // An ASSERT would not compile in a function that returns a value, so on a mismatch the test
    // goes on with the replay it has and is marked failed.
    EXPECT_EQ(outcome.stopped, "stages");
    return replay;
}

TEST(Replay, ASimulatedPlayersGamePlaysBackToTheSameHashes) {
    TempDir dir;
    const auto replay = RecordPlayer(dir);
    const auto lines = Lines(replay);
    // The first launch and the restart after stage level 1 was won (the
    // player stops once the fourth is).
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find(",\"l\",") != std::string::npos; }),
              2);
    const Exit played = Replay(replay);
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_NE(played.err.find("2 launch(es)"), std::string::npos) << played.err;
}

TEST(Replay, ATamperedTouchIsReportedAtTheFirstCheckAfterIt) {
    TempDir dir;
    const auto replay = RecordPlayer(dir);
    auto lines = Lines(replay);
    // The tenth press goes to the screen's top left corner instead, where nothing is.
    int presses = 0;
    // Stays -1 when the game had fewer than ten presses, which the ASSERT_GE after the loop
    // catches.
    std::int64_t frame = -1;
    for (std::string& line : lines) {
        Json record = Json::parse(line);
        // The order matters: the header is an object, which cannot be indexed by number, so
        // is_array() comes first, and ++presses runs only for "d" records. After the tenth the
        // count moves past 10, so exactly one line is changed.
        if (!record.is_array() || record[1] != "d" || ++presses != 10) continue;
        frame = record[0].get<std::int64_t>();
        record[2] = 1.0;
        record[3] = 1.0;
        line = record.dump();
    }
    ASSERT_GE(frame, 0);
    const auto tampered = dir.Path() / "tampered.replay";
    WriteLines(tampered, lines);
    const Exit played = Replay(tampered);
    EXPECT_EQ(played.status, 1) << played.err;
    // The press lands at `frame`; the hash after its release is checked at the next multiple of 30.
    const std::int64_t check = (frame + 1) / 30 * 30 + 30;
    // The integer division rounds down: a press at frame 95 gives 96 / 30 * 30 + 30 = 120. One at
    // 89 gives 120 too, as 90 is itself a multiple and the one after it counts.
    EXPECT_NE(played.err.find("diverges at frame " + std::to_string(check)), std::string::npos)
        << played.err << " (press at " << frame << ")";
}

TEST(Replay, ADamagedReplayIsRefusedWithAClearLine) {
    TempDir dir;
    const auto replay = RecordPlayer(dir);
    const auto lines = Lines(replay);
    // `says` must appear in the error output; `what` only labels a failure.
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::string says;
    };
    // `at` counts from zero. Both helpers edit a copy, so every case starts from the same good
    // recording.
    auto without = [&](std::size_t at) {
        auto copy = lines;
        copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(at));
        return copy;
    };
    auto replaced = [&](std::size_t at, std::string line) {
        auto copy = lines;
        copy[at] = std::move(line);
        return copy;
    };
    const std::vector<Case> cases{
        {"cut short", without(lines.size() - 1), "cut short"},
        {"a line of noise", replaced(5, "{\"x\":"), "damaged at line 6: not JSON"},
        {"an unknown record", replaced(5, "[60,\"z\"]"), "damaged at line 6: unknown record kind 'z'"},
        {"frames going back", replaced(5, "[0,\"d\",1,1]"), "frames out of order"},
        {"no header", without(0), "line 1"},
        {"a bad hash", replaced(lines.size() - 1, "[9,\"e\",\"nothex\"]"), "16 HEX DIGITS"},
        {"empty", {}, "is empty"},
    };
    for (const Case& c : cases) {
        const auto file = dir.Path() / "damaged.replay";
        WriteLines(file, c.lines);
        const Exit played = Replay(file);
        EXPECT_EQ(played.status, 2) << c.what << ": " << played.err;
        EXPECT_NE(played.err.find(c.says), std::string::npos) << c.what << ": " << played.err;
        // Exactly one newline: a refusal is a single line, with no second message or log output
        // around it.
        EXPECT_EQ(std::count(played.err.begin(), played.err.end(), '\n'), 1) << c.what << ": " << played.err;
    }
    // A game that crashed leaves its replay without an end: it plays as far as it goes when asked.
    const auto cut = dir.Path() / "cut.replay";
    // The same lines as the "cut short" case above, which is refused with status 2; --cut-short
    // alone turns that into a playback with status 0.
    WriteLines(cut, without(lines.size() - 1));
    const Exit played = RunMergelane({"--replay", cut.string(), "--headless", "--cut-short"});
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_NE(played.err.find("where the recording stops"), std::string::npos) << played.err;

    const Exit missing = Replay(dir.Path() / "none.replay");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot be read"), std::string::npos) << missing.err;
}

using test_support::EnvOverride;

#ifdef __SANITIZE_ADDRESS__
// As the window tests do (gl_driver.h): the software GL driver preloaded
// keeps its frames named for the leak suppressions.
std::string AsanOptions() {
    // getenv gives null for an unset variable, which std::string must not be built from. Options
    // already set are kept, and the new one is appended after the colon that separates them. It is
    // needed because the preloaded driver comes ahead of the sanitizer's runtime, which the link
    // order check would reject.
    const char* options = std::getenv("ASAN_OPTIONS");
    return std::string(options ? options : "") + ":verify_asan_link_order=0";
}
#endif

TEST(Replay, AGameRecordedInAWindowWithAVideoAndAPausePlaysBackHeadlessAndInAWindow) {
    // The overrides are named objects, so they last until the end of the test, where the windowed
    // playback runs under them too.
    const EnvOverride driver("SDL_VIDEODRIVER", "offscreen");
#ifdef __SANITIZE_ADDRESS__
    const EnvOverride preload("LD_PRELOAD", test_support::kSoftwareGlDriver);
    const EnvOverride asan("ASAN_OPTIONS", AsanOptions());
#endif
    TempDir dir;
    // Handed to the game as --prefs. The stream that writes it is a temporary, closed at the end
    // of its statement, so the file is complete before the game starts.
    const auto store = dir.Path() / "start.json";
    // Three losses at stage level 3 with no coins open the starter pack, whose video is taken.
    std::ofstream(store) << R"({"Level": 3, "Tutorial_Done": 2, "Coin": 0})";
    const auto replay = dir.Path() / "window.replay";
    std::string requests = R"({"cmd":"step","frames":2}
{"cmd":"tap","target":{"widget":"PlayBtn"}}
{"cmd":"until","widget":"StartBtn","active":true,"timeout":4}
)";
    // Each round starts the stage and waits for play to end by itself; the second's wait comes
    // before the next tap on StartBtn.
    for (int loss = 0; loss < 3; ++loss) {
        requests += R"({"cmd":"tap","target":{"widget":"StartBtn"}}
{"cmd":"until","state":"IsPlaying","equals":false,"timeout":60}
{"cmd":"wait","seconds":1}
)";
    }
    // The clock moves 90000 s, which is 25 hours, while the game is paused, so a day has passed
    // when it resumes. The last pause is never resumed before the quit.
    requests += R"({"cmd":"until","widget":"RVBtn","active":true,"timeout":10}
{"cmd":"tap","target":{"widget":"RVBtn"}}
{"cmd":"wait","seconds":1}
{"cmd":"ads","action":"finish","reward":true}
{"cmd":"wait","seconds":1}
{"cmd":"app","action":"blur"}
{"cmd":"app","action":"pause"}
{"cmd":"step","frames":90}
{"cmd":"clock","add_seconds":90000}
{"cmd":"app","action":"resume"}
{"cmd":"app","action":"focus"}
{"cmd":"wait","seconds":1}
{"cmd":"app","action":"pause"}
{"cmd":"quit"}
)";
    const Exit recorded = RunMergelane({"--automation", "--data-dir", (dir.Path() / "data").string(), "--prefs",
                                        store.string(), "--screen", "540x960", "--record", replay.string()},
                                       requests, std::chrono::seconds(120));
    // Has to come before the status check, or a machine without a display would fail instead of
    // skipping.
    if (recorded.status == app::testing::kExitNoDisplay) GTEST_SKIP() << "no window here: " << recorded.err;
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    EXPECT_EQ(recorded.out.find("\"ok\":false"), std::string::npos) << recorded.out;
    const auto lines = Lines(replay);
    // front() on an empty vector is undefined, so an empty recording must stop the test here.
    ASSERT_FALSE(lines.empty());
    const Json header = Json::parse(lines.front());
    EXPECT_EQ(header["screen"], Json::array({540, 960}));
    EXPECT_EQ(header["store"]["Level"], 3);
    const bool paidVideo = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find(R"("a","rewarded",true])") != std::string::npos;
    });
    EXPECT_TRUE(paidVideo);
    // The pause's four events, the paused steps before the resume and the
    // clock's move, between the same two steps; the pause still open at the
    // quit is left out.
    std::vector<Json> between;
    // Gathers the "p" and "k" records in file order; the header is passed over by is_array()
    // before it is indexed.
    for (const std::string& line : lines) {
        const Json record = Json::parse(line);
        if (record.is_array() && (record[1] == "p" || record[1] == "k")) between.push_back(record);
    }
    // An ASSERT, since the checks below index up to 4.
    ASSERT_EQ(between.size(), 5u) << Json(between).dump();
    // Leaves out the frame, which is not known beforehand, and whatever follows the third element.
    // The "restored" record is compared whole instead, as its fourth element is the number of
    // paused steps.
    const auto at = [&](std::size_t i) { return Json::array({between[i][1], between[i][2]}); };
    EXPECT_EQ(at(0), Json::array({"p", "focus lost"}));
    EXPECT_EQ(at(1), Json::array({"p", "minimised"}));
    EXPECT_EQ(at(2), Json::array({"k", 90000.0}));
    EXPECT_EQ(between[3], Json::array({between[0][0], "p", "restored", 90}));
    EXPECT_EQ(at(4), Json::array({"p", "focus gained"}));
    // All five carry the frame of the first: the game's frame count stands still during the pause.
    for (const Json& record : between) EXPECT_EQ(record[0], between[0][0]) << record.dump();

    const Exit headless = Replay(replay, true);
    EXPECT_EQ(headless.status, 0) << headless.err;
    // The playback plays them: without the resume the game stands still, and
    // without the clock's move (past the starter pack's day) it does not time out.
    for (const char* left : {R"("p","restored")", R"("k")"}) {
        std::vector<std::string> without;
        // Removing records keeps the rest in order, so the file is still accepted and the result
        // is a divergence, status 1, not a refusal, status 2.
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(without),
                     [&](const std::string& line) { return line.find(left) == std::string::npos; });
        const auto file = dir.Path() / "without.replay";
        WriteLines(file, without);
        const Exit played = Replay(file, true);
        EXPECT_EQ(played.status, 1) << left << ": " << played.err;
    }
    const Exit windowed = Replay(replay, false);
    EXPECT_EQ(windowed.status, 0) << windowed.err;
}

}  // namespace
}  // namespace lab
