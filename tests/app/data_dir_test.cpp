// What the game does with its data directory beyond the store itself: files
// it makes without following links, one copy of the game at a time, a log
// that stays small whatever the save holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game_process.h"

namespace app::testing {
namespace {

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A link in the place of a file the game writes would let the game write
// (or, for the probe, truncate) whatever it points at: refused, untouched.
TEST(DataDir, ALinkInThePlaceOfAFileTheGameWritesIsRefused) {
    for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal", "mergelane.log", ".write-probe", "mergelane.lock"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        const auto victim = dir.Path() / "victim.txt";
        std::ofstream(victim) << "precious";
        const auto data = dir.Path() / "data";
        std::filesystem::create_directories(data);
        std::filesystem::create_symlink(victim, data / name);

        const Exit exit = RunMergelane({"--headless", "--frames", "1", "--data-dir", data.string()});
        EXPECT_EQ(exit.status, 2);
        EXPECT_NE(exit.err.find(std::string(name) + " is a symbolic link"), std::string::npos) << exit.err;
        EXPECT_EQ(ReadText(victim), "precious");
        EXPECT_TRUE(std::filesystem::is_symlink(data / name));
    }
}

// A probe left behind by a killed run is no reason to refuse the directory.
TEST(DataDir, AProbeLeftByAKilledRunIsReplaced) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path());
    std::ofstream(dir.Path() / ".write-probe") << "ok";
    const Exit exit = RunMergelane({"--headless", "--frames", "1", "--data-dir", dir.Path().string()});
    EXPECT_EQ(exit.status, 0) << exit.err;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / ".write-probe"));
}

// Two copies on one save would merge their writes key by key: the second
// one refuses to start, and the first keeps playing and saving.
TEST(DataDir, ASecondCopyOfTheGameOnTheSameDirectoryIsRefused) {
    Game first({.args = {"--headless", "--demo"}});
    first.Tap("DemoButton");
    const Exit second = RunMergelane({"--headless", "--frames", "1", "--data-dir", first.DataDir().string()});
    EXPECT_EQ(second.status, 2);
    EXPECT_NE(second.err.find("in use by another running copy"), std::string::npos) << second.err;

    first.Ok({{"cmd", "quit"}});
    EXPECT_EQ(first.WaitExit().status, 0);
    const Exit after = RunMergelane({"--headless", "--frames", "1", "--data-dir", first.DataDir().string()});
    EXPECT_EQ(after.status, 0) << after.err;
}

// A damaged value of a megabyte is quoted by its first bytes only, and the
// log file keeps to its bound over many starts.
TEST(DataDir, AHugeDamagedValueKeepsTheLogSmall) {
    TempDir dir;
    const auto fixture = dir.Path() / "save.json";
    std::ofstream(fixture) << Json{{"UnitData", std::string(1 << 20, 'x')}}.dump();
    const auto data = dir.Path() / "data";
    for (int start = 0; start < 4; ++start) {
        std::vector<std::string> args = {"--headless", "--frames", "1", "--data-dir", data.string()};
        if (start == 0) args.insert(args.end(), {"--prefs", fixture.string()});
        const Exit exit = RunMergelane(args);
        ASSERT_EQ(exit.status, 0) << exit.err.substr(0, 2000);
        EXPECT_NE(exit.err.find("(1048576 bytes)"), std::string::npos) << exit.err.substr(0, 2000);
    }
    EXPECT_LT(std::filesystem::file_size(data / "mergelane.log"), 64u << 10);
}

}  // namespace
}  // namespace app::testing
