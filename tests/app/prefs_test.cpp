/*
 * Starts the game as a separate process and checks how its save store takes a JSON fixture passed
 * with --prefs. Fixtures are written to a temporary directory, and the prefs request reads back
 * what is stored and what is still pending. Where persistence is the question, a second process
 * opens the same data directory, so its answer has to come from disk. The last test takes the
 * SQLite lock itself to make the game's flushes fail.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include <sqlite3.h>

#include "game_process.h"

namespace app::testing {
namespace {

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the path is handed to a game. The view carries its own length, so a NUL inside the text is
// written too.
std::filesystem::path WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::ofstream(path) << text;
    return path;
}

// What is stored, less the mark the game itself leaves at its first start.
Json Stored(Game& game) {
    // Erasing a key that is absent does nothing, so this also works on a store without the mark.
    Json stored = game.Ok({{"cmd", "prefs"}})["stored"];
    stored.erase("ClearZero");
    return stored;
}

// An integer, a fraction, a string and a negative number, so that a lost type or sign shows up in
// the comparison.
const Json kSave = {{"Coin", 150}, {"Volume", 0.5}, {"Name", "Ada"}, {"Level", -3}};

TEST(Prefs, FixtureIsFlushedBeforeStartAndSurvivesAKill) {
    TempDir dir;
    const auto fixture = WriteFile(dir.Path() / "save.json", kSave.dump());
    const auto data = dir.Path() / "data";
    {
        Game game({.args = {"--headless", "--prefs", fixture.string()}, .dataDir = data});
        const Json prefs = game.Ok({{"cmd", "prefs"}});
        EXPECT_EQ(prefs["stored"], kSave);
        // Json treats 150 and 150.0 as equal, so the comparison above cannot tell whether the
        // number types were kept.
        EXPECT_TRUE(prefs["stored"]["Coin"].is_number_integer());
        EXPECT_TRUE(prefs["stored"]["Volume"].is_number_float());
        for (const auto& [key, value] : kSave.items()) EXPECT_FALSE(prefs["pending"].contains(key)) << key;
        game.Ok({{"cmd", "step"}, {"frames", 10}});
        // SIGKILL cannot be caught, so no flush on exit can run and the restarted game sees just
        // what had been written before.
        game.Signal(SIGKILL);
        EXPECT_EQ(game.WaitExit().signal, SIGKILL);
    }
    Game restarted({.dataDir = data});
    EXPECT_EQ(Stored(restarted), kSave);
}

TEST(Prefs, FixtureKeysOverwriteAndJoinTheExistingSave) {
    TempDir dir;
    const auto data = dir.Path() / "data";
    const auto first = WriteFile(dir.Path() / "first.json", R"({"Coin": 1, "Wood": 7})");
    const auto second = WriteFile(dir.Path() / "second.json", R"({"Coin": 2.25, "Tutorial": "done"})");
    EXPECT_EQ(RunMergelane({"--headless", "--frames", "1", "--data-dir", data.string(), "--prefs", first.string()}).status, 0);
    Game game({.args = {"--headless", "--prefs", second.string()}, .dataDir = data});
    // Coin is in both files and goes from the integer 1 to 2.25, Wood is only in the first and
    // stays, Tutorial is new.
    EXPECT_EQ(Stored(game), (Json{{"Coin", 2.25}, {"Wood", 7}, {"Tutorial", "done"}}));
}

TEST(Prefs, BadFixtureIsRefusedAndLeavesTheStoreAsItWas) {
    TempDir dir;
    const auto data = dir.Path() / "data";
    const auto good = WriteFile(dir.Path() / "good.json", kSave.dump());
    // An assertion, because every later check compares against the store this run leaves behind.
    ASSERT_EQ(RunMergelane({"--headless", "--frames", "0", "--data-dir", data.string(), "--prefs", good.string()}).status, 0);

    // Most rows pair a valid Coin of 5 with something bad. If a fixture were applied key by key
    // before the refusal, Coin would end as 5 instead of 150. 3000000000 is above the 32-bit
    // signed maximum of 2147483647, and 9223372036854775808 is one above the 64-bit one. The NUL
    // row needs its length of 18: 10 bytes of JSON, the NUL and 7 of garbage.
    const struct {
        std::string text;
        const char* reason;
    } texts[] = {
        {"{\"Coin\": 5,", "not valid JSON"},
        {"[1, 2]", "JSON object"},
        {"7", "JSON object"},
        {R"({"Coin": 5, "Flag": true})", "Flag"},
        {R"({"Coin": 5, "Nested": {"a": 1}})", "Nested"},
        {R"({"Coin": 5, "List": [1]})", "List"},
        {R"({"Coin": 5, "Gone": null})", "Gone"},
        {R"({"Coin": 5, "Huge": 3000000000})", "Huge"},
        {R"({"Coin": 5, "Huge": 9223372036854775808})", "Huge"},
        {R"({"Coin": 5, "Huge": 123456789012345678901234567890})", "64 bits"},
        {R"({"Coin": 5, "Vast": 1e300})", "Vast"},
        {R"({"Coin": 5, "Coin": 6})", "more than once"},
        {std::string("{\"Coin\":5}\0garbage", 18), "NUL"},
    };
    // Files that are not files to read: every one a clear message, none a crash.
    const struct {
        // /dev/zero never ends, so reading it to the end before checking the size would not
        // return.
        std::filesystem::path path;
        const char* reason;
    } paths[] = {
        {dir.Path() / "none.json", "No such file"},
        {dir.Path(), "Is a directory"},
        {"/dev/zero", "larger than"},
    };
    for (const auto& c : texts) {
        const auto bad = WriteFile(dir.Path() / "bad.json", c.text);
        const Exit exit = RunMergelane({"--headless", "--frames", "0", "--data-dir", data.string(), "--prefs", bad.string()});
        EXPECT_EQ(exit.status, 2) << c.text << "\nstderr: " << exit.err;
        EXPECT_NE(exit.err.find(c.reason), std::string::npos) << c.text << "\nstderr: " << exit.err;
    }
    for (const auto& c : paths) {
        const Exit exit = RunMergelane({"--headless", "--frames", "0", "--data-dir", data.string(), "--prefs", c.path.string()});
        EXPECT_EQ(exit.status, 2) << c.path << "\nstderr: " << exit.err;
        EXPECT_NE(exit.err.find(c.reason), std::string::npos) << c.path << "\nstderr: " << exit.err;
    }

    Game game({.dataDir = data});
    EXPECT_EQ(Stored(game), kSave);
}

// Another process holding the store's write lock makes every flush fail:
// quit says so and keeps the game up, and the end of input exits non-zero.
TEST(Prefs, AFlushThatFailsIsNeverPassedOffAsACleanExit) {
    Game game({.args = {"--headless", "--demo", "--prefs-wait", "20"}});
    game.Tap("DemoButton");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((game.DataDir() / "prefs.sqlite").c_str(), &other), SQLITE_OK);
    // EXCLUSIVE takes the lock at once, where a plain BEGIN would wait for the first access to the
    // database.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_NE(game.Error({{"cmd", "quit"}}).find("flushed"), std::string::npos);
    // The refused quit leaves the tap pending and the process still answering.
    EXPECT_EQ(game.Ok({{"cmd", "prefs"}})["pending"], (Json{{"DemoTaps", 1}}));
    game.CloseInput();
    const Exit exit = game.WaitExit();
    EXPECT_NE(exit.status, 0);
    EXPECT_NE(exit.err.find("could not be flushed"), std::string::npos) << exit.err;
    EXPECT_NE(exit.err.find("flush failed (database is locked)"), std::string::npos) << exit.err;

    // Released only after the game has exited, so its last flush met the lock as well.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

}  // namespace
}  // namespace app::testing
