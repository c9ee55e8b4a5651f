// The game as a player installs it: `cmake --install` into a fresh prefix,
// started from elsewhere with no build tree in reach.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "game_process.h"

namespace app::testing {
namespace {

namespace fs = std::filesystem;

// Names both the desktop entry and the metainfo file, so it must match the file names the install
// produces.
constexpr const char* kAppId = "com.example.mergelane";

// A missing file reads as empty, which PngSize turns into 0 x 0 and the regex assertions below
// report as no match.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Width and height from a PNG's header; 0 x 0 for anything else.
std::pair<int, int> PngSize(const fs::path& file) {
    const std::string bytes = ReadText(file);
    // An 8-byte signature, the chunk's 4-byte length and its 4-byte type come before the width at
    // 16 and the height at 20, so 24 bytes are enough. The letters PNG start at byte 1 of the
    // signature.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    const auto be32 = [&](std::size_t at) {
        int value = 0;
        // Most significant byte first: 0, 0, 1, 0 gives 256. Without the cast, bytes from 128 up
        // could count as negative.
        for (std::size_t i = 0; i < 4; ++i) value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    return {be32(16), be32(20)};
}

// Installs this build under `dir`/dest with the prefix /usr.
class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the places the installed game finds for itself.
        ::unsetenv("MERGELANE_ASSETS");
        // env sets DESTDIR for cmake alone. The install believes in the prefix /usr while its
        // files land in dest/usr.
        const Exit install = RunProgram({.executable = "/usr/bin/env"},
                                        {"DESTDIR=" + dest.string(), CMAKE_COMMAND, "--install", MERGELANE_BINARY_DIR,
                                         "--prefix", "/usr"});
        ASSERT_EQ(install.status, 0) << install.out << install.err;
        fs::create_directories(elsewhere);
    }

    // Each member is built from those above it, so the order matters. `dir` is destroyed last and
    // takes the whole install with it.
    TempDir dir;
    fs::path dest = dir.Path() / "dest";
    fs::path prefix = dest / "usr";
    fs::path elsewhere = dir.Path() / "elsewhere";
    fs::path executable = prefix / "bin" / "mergelane";
};

TEST_F(Installed, TheFilesAreWhereTheDesktopLooksAndPassTheirValidators) {
    EXPECT_TRUE(fs::is_regular_file(executable));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/mergelane/manifest.json"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/doc/mergelane/copyright"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/man/man6/mergelane.6.gz"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "libexec/mergelane/lab_report.py"));  // the lab's report
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const auto icon = prefix / "share/icons/hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps/mergelane.png";
        EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon;
    }

    const fs::path entry = prefix / "share/applications" / (std::string(kAppId) + ".desktop");
    const fs::path metainfo = prefix / "share/metainfo" / (std::string(kAppId) + ".metainfo.xml");
    // Each validator is its command line without the file, which is added last. A validator that
    // is not on the machine fails the test too, as Spawn's child then exits with 127.
    for (const auto& [validator, file] : {std::pair<std::vector<std::string>, fs::path>{{"/usr/bin/desktop-file-validate"}, entry},
                                          {{"/usr/bin/appstreamcli", "validate", "--no-net", "--pedantic"}, metainfo}}) {
        SCOPED_TRACE(file);
        // The first element is the program itself; RunProgram puts it in front of the arguments
        // again.
        std::vector<std::string> args(validator.begin() + 1, validator.end());
        args.push_back(file.string());
        const Exit check = RunProgram({.executable = validator.front()}, args);
        EXPECT_EQ(check.status, 0) << check.out << check.err;
    }
    // The screenshot's address is the project's page, as the metadata names it.
    const std::string meta = ReadText(metainfo);
    std::smatch page;
    ASSERT_TRUE(std::regex_search(meta, page, std::regex(R"(<url type="homepage">([^<]+)</url>)")));
    // The image address has to start with the homepage address and a slash.
    EXPECT_NE(meta.find("<image>" + page[1].str() + "/"), std::string::npos) << meta;
    EXPECT_NE(meta.find("<release version=\"" MERGELANE_VERSION "\""), std::string::npos) << meta;

    // The menu's command is the installed executable; it answers as this version.
    std::smatch exec;
    const std::string desktop = ReadText(entry);
    // The leading newline keeps TryExec= from matching, and \S+ stops at the first space, so
    // arguments after the command are left out.
    ASSERT_TRUE(std::regex_search(desktop, exec, std::regex(R"(\nExec=(\S+))")));
    EXPECT_EQ(exec[1].str(), "/usr/bin/mergelane");
    // Exec names the path as it is after a real install; put behind `dest` it becomes
    // dest/usr/bin/mergelane, the file installed here.
    const Exit version = RunProgram({.executable = dest.string() + exec[1].str(), .workingDir = elsewhere}, {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "mergelane " MERGELANE_VERSION "\n");
}

TEST_F(Installed, TheInstalledGamePlaysAStageOnItsOwnAssets) {
    // A short stage of weak enemies, and a unit that beats them.
    std::string board;
    // Gives 25 values with 24 commas, "-3,-3,1,-3" and so on: 1 in cell 2 and -3 in the others.
    // The std::string is needed because two plain literals cannot be added.
    for (int cell = 0; cell < 25; ++cell) board += (cell ? "," : "") + std::string(cell == 2 ? "1" : "-3");
    const Json save = {{"Level", 5},     {"StageLevel", 5},  {"StageData", "1 1 1 1 1\n1 1 1 1 1"}, {"Tutorial_Done", 2},
                       {"HighLevel", 2}, {"Coin", 0},         {"UnitData", board}};
    // The temporary stream is closed at the end of this statement, so the save is complete before
    // the game starts. The game gets it as a relative path, which works because `elsewhere` is its
    // working directory.
    std::ofstream(elsewhere / "save.json") << save.dump();

    // Giving args replaces the default list, so --headless has to be repeated here.
    Game game({.args = {"--headless", "--seed", "7", "--prefs", "save.json"},
               .dataDir = dir.Path() / "data",
               .program = {.executable = executable, .workingDir = elsewhere}});
    // Shows that the assets came from the install: SetUp cleared MERGELANE_ASSETS, and no --assets
    // is passed.
    EXPECT_TRUE(game.LogContains("Assets " MERGELANE_VERSION " from " + (prefix / "share/mergelane").string()));
    game.Ok({{"cmd", "step"}, {"frames", 2}});
    game.Tap("PlayBtn");
    game.Ok({{"cmd", "until"}, {"widget", "StartBtn"}, {"active", true}, {"timeout", 5}});
    game.Tap("StartBtn");
    EXPECT_EQ(game.State()["Running"], 1);
    // Running was 1 just after the tap; its return to 0 marks the end of the stage.
    game.Ok({{"cmd", "until"}, {"state", "Running"}, {"equals", 0}, {"timeout", 20}});
    // Judged 0.3 s after the last unit left.
    game.Ok({{"cmd", "wait"}, {"seconds", 1}});
    // The save began at Level 5, so a stored 6 shows that the stage was won and the progress
    // written.
    EXPECT_EQ(game.Ok({{"cmd", "prefs"}})["stored"]["Level"], 6);
    // Every asset the stage asked for was there: a missing one logs an error.
    const Json log = game.Ok({{"cmd", "log"}, {"since", 0}});
    for (const Json& line : log["lines"]) {
        EXPECT_NE(line["severity"], "error") << line["text"];
    }
}

TEST_F(Installed, WithoutItsAssetsTheInstalledGameExitsTwoNamingWhereItLooked) {
    // The executable stays. SetUp installs afresh for each test, so the other tests keep their
    // assets.
    fs::remove_all(prefix / "share/mergelane");
    // RunProgram rather than Game, since this process ends by itself and answers no requests.
    const Exit exit = RunProgram({.executable = executable, .workingDir = elsewhere},
                                 {"--headless", "--frames", "1", "--data-dir", (dir.Path() / "data").string()});
    EXPECT_EQ(exit.status, 2);
    // Compares the whole of standard error, so one more line of output would fail the test as
    // well.
    EXPECT_EQ(exit.err, "[error] no assets found: looked in " + (prefix / "share/mergelane").string() +
                            " (no such folder); pass --assets DIR or set MERGELANE_ASSETS\n");
}

}  // namespace
}  // namespace app::testing
