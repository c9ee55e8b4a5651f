// What the game does with its data directory beyond the store itself: files
// it makes without following links, one copy of the game at a time, a log
// that stays small whatever the save holds.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "game_process.h"

namespace app::testing {
namespace {

namespace fs = std::filesystem;
using Stream = Launch::Stream;

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kDemoTap = Json{{"cmd", "tap"}, {"target", {{"widget", "DemoButton"}}}}.dump() + "\n";

// The demo, tapped once: its one write ("DemoTaps") is flushed at the exit only.
std::vector<std::string> DemoArgs(const fs::path& data) {
    return {"--headless", "--demo", "--automation", "--data-dir", data.string()};
}

// The store as a later run reads it.
Json StoredKeys(const fs::path& data) {
    const Exit exit = RunMergelane(DemoArgs(data), R"({"cmd":"prefs"})"
                                                   "\n");
    const Json answer = Json::parse(exit.out.substr(0, exit.out.find('\n')), nullptr, false);
    EXPECT_TRUE(answer.is_object()) << exit.out << exit.err;
    return answer.is_object() ? answer.value("stored", Json::object()) : Json::object();
}

mode_t Mode(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
    return info.st_mode & 07777;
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

// Whatever is in the place of a file the game uses, and whatever standard
// stream is closed or cannot take a write, the game neither hangs nor
// crashes. The store, its lock and the log must be regular files (else exit
// 2 naming it, leaving it there); keys, journals and the sandbox's settings
// are skipped with an error line; standard output carries answers only; an
// answer that cannot be written ends the game with 1, the store flushed.
TEST(DataDir, HostileFilesAndStreamsNeverHangCrashOrLoseTheSave) {
    using Make = std::function<void(const fs::path& file)>;
    const Make folder = [](const fs::path& file) { fs::create_directory(file); };
    const Make pipe = [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); };
    const Make unreadableStore = [](const fs::path& file) {
        ASSERT_EQ(RunMergelane(DemoArgs(file.parent_path()), kDemoTap).status, 0);
        fs::permissions(file, fs::perms::none);
    };
    const Make linkToKeys = [](const fs::path& file) {
        const auto keys = file.parent_path().parent_path() / "keys";
        std::ofstream(keys) << R"({"sdkKey":"k","attributionKey":"a","attributionSecret":"s"})";
        fs::create_symlink(keys, file);
    };
    struct Case {
        const char* what;
        const char* file;  // put in the data directory by `make`; none for a stream
        Make make;
        bool demo;  // else the whole game, which reads keys and writes journals
        Launch launch;
        int status;
        std::vector<std::string> says;  // on standard error or in the log file
        std::string doesNotSay;
    };
    const std::vector<Case> cases = {
        {"store is a folder", "prefs.sqlite", folder, true, {}, 2, {"prefs.sqlite is a folder"}, ""},
        {"store is a named pipe", "prefs.sqlite", pipe, true, {}, 2, {"prefs.sqlite is a named pipe"}, ""},
        {"store's log is a folder", "prefs.sqlite-wal", folder, true, {}, 2, {"prefs.sqlite-wal is a folder"}, ""},
        {"lock is a named pipe", "mergelane.lock", pipe, true, {}, 2, {"mergelane.lock is a named pipe"}, ""},
        {"log is a named pipe", "mergelane.log", pipe, true, {}, 2, {"mergelane.log is a named pipe"}, ""},
        {"log is a folder", "mergelane.log", folder, true, {}, 2, {"mergelane.log is a folder"}, ""},
        {"store cannot be read", "prefs.sqlite", unreadableStore, true, {.fileModesBind = true}, 2,
         {"prefs.sqlite: cannot be read: Permission denied"}, "moved aside"},
        {"keys are a folder", "keys.json", folder, false, {}, 0,
         {"keys.json cannot be read (it is a folder)", "test values"}, ""},
        {"keys are a named pipe", "keys.json", pipe, false, {}, 0, {"keys.json cannot be read (it is a named pipe)"}, ""},
        {"keys are a link to the keys", "keys.json", linkToKeys, false, {}, 0, {}, "test values"},
        {"a journal is a named pipe", "analytics.jsonl", pipe, false, {}, 0, {"analytics.jsonl (it is a named pipe)"}, ""},
        {"sandbox settings are a folder", "platform_prefs.json", folder, false, {}, 0,
         {"platform_prefs.json cannot be read (it is a folder)"}, ""},
        {"standard error closed", nullptr, {}, true, {.err = Stream::Closed}, 0, {"started"}, ""},
        {"standard input closed", nullptr, {}, false, {.in = Stream::Closed}, 0, {"started"}, ""},
        {"standard input and error closed", nullptr, {}, true, {.in = Stream::Closed, .err = Stream::Closed}, 0,
         {"started"}, ""},
        {"every stream closed", nullptr, {}, false,
         {.in = Stream::Closed, .out = Stream::Closed, .err = Stream::Closed}, 0, {"started"}, ""},
        {"standard output full", nullptr, {}, true, {.out = Stream::Full}, 1,
         {"Cannot write an answer to standard output (No space left on device)"}, ""},
        {"standard output's reader gone", nullptr, {}, true, {.outReaderGone = true}, 1,
         {"Cannot write an answer to standard output (Broken pipe)"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const auto data = dir.Path() / "data";
        fs::create_directory(data);
        if (c.file) c.make(data / c.file);
        const auto placed = c.file ? fs::symlink_status(data / c.file).type() : fs::file_type::none;

        Launch launch = c.launch;
        launch.env = {"MERGELANE_SDK_KEY", "MERGELANE_ATTRIBUTION_KEY", "MERGELANE_ATTRIBUTION_SECRET"};
        const auto args = c.demo ? DemoArgs(data)
                                 : std::vector<std::string>{"--headless", "--automation", "--data-dir", data.string()};
        const Exit exit = RunMergelane(args, c.demo ? kDemoTap : R"({"cmd":"step","frames":30})" "\n", launch, 20s);
        EXPECT_EQ(exit.status, c.status) << exit.err;
        const auto log = data / "mergelane.log";
        const std::string said = exit.err + (fs::is_regular_file(log) ? ReadText(log) : "");
        for (const std::string& fragment : c.says) EXPECT_NE(said.find(fragment), std::string::npos) << fragment << "\n" << said;
        if (!c.doesNotSay.empty()) {
            EXPECT_EQ(said.find(c.doesNotSay), std::string::npos) << said;
        }
        std::istringstream answers(exit.out);
        for (std::string line; std::getline(answers, line);) {
            EXPECT_TRUE(Json::parse(line, nullptr, false).contains("ok")) << "not an answer: " << line;
        }

        if (c.file) {
            EXPECT_EQ(fs::symlink_status(data / c.file).type(), placed);
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(data / "prefs.sqlite.damaged-1")));
        // The tap reached the store: flushed before any exit but a refused start.
        const bool tapped = c.status == 2 ? fs::is_regular_file(data / "prefs.sqlite")
                                          : c.demo && c.launch.in != Stream::Closed;
        if (tapped) {
            fs::permissions(data / "prefs.sqlite", fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(StoredKeys(data)["DemoTaps"], 1);
        }
    }
}

// Links on the way to the data directory are the user's business: the save
// is found through them, never taken for damage.
TEST(DataDir, ADirectoryReachedThroughLinksKeepsItsSave) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& root)> make;
        std::vector<std::string> where;  // --data-dir, or nothing for the default under $HOME
        std::vector<std::string> env;
        const char* real;  // where the save is, under the root
    };
    TempDir dir;
    const fs::path root = dir.Path();
    const std::vector<Case> cases = {
        {"the directory is a link", [](const fs::path& r) { fs::create_directory(r / "real"); fs::create_directory_symlink(r / "real", r / "link"); },
         {"--data-dir", (root / "link").string()}, {}, "real"},
        {"a folder above it is a link", [](const fs::path& r) { fs::create_directory(r / "above"); fs::create_directory_symlink("above", r / "linked"); },
         {"--data-dir", (root / "linked" / "data").string()}, {}, "above/data"},
        {"HOME is a link", [](const fs::path& r) { fs::create_directory(r / "home"); fs::create_directory_symlink(r / "home", r / "linked-home"); },
         {}, {"HOME=" + (root / "linked-home").string(), "XDG_DATA_HOME"}, "home/.local/share/mergelane"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(root);
        std::vector<std::string> args = {"--headless", "--demo", "--automation"};
        args.insert(args.end(), c.where.begin(), c.where.end());
        const Launch launch{.env = c.env};
        const Exit first = RunMergelane(args, kDemoTap, launch);
        EXPECT_EQ(first.status, 0) << first.err;
        const Exit second = RunMergelane(args, R"({"cmd":"prefs"})" "\n", launch);
        EXPECT_EQ(second.status, 0) << second.err;
        EXPECT_NE(second.out.find(R"("DemoTaps":1)"), std::string::npos) << second.out << second.err;
        EXPECT_TRUE(fs::is_regular_file(root / c.real / "prefs.sqlite"));
        EXPECT_FALSE(fs::exists(root / c.real / "prefs.sqlite.damaged-1"));
    }
}

// What the game makes in its data directory is its user's alone, whatever
// the umask: a directory it makes (and any folder above it) is 0700 and
// each file in it 0600.
TEST(DataDir, WhatTheGameMakesIsPrivateWhateverTheUmask) {
    TempDir dir;
    const auto data = dir.Path() / "above" / "data";
    const Launch openUmask{.umask = 0};
    {
        Game game({.dataDir = data, .launch = openUmask});
        game.Ok({{"cmd", "step"}, {"frames", 30}});
        EXPECT_EQ(Mode(data), 0700u);
        EXPECT_EQ(Mode(data.parent_path()), 0700u);
        // The store's -wal and -shm are there while it is open.
        for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm", "mergelane.lock",
                                 "mergelane.log", "analytics.jsonl", "attribution.jsonl"}) {
            EXPECT_EQ(Mode(data / name), 0600u) << name;
        }
        game.Ok({{"cmd", "quit"}});
        EXPECT_EQ(game.WaitExit().status, 0);
    }
    // A damaged store kept aside is as private as the store, and so is the fresh one.
    fs::remove(data / "prefs.sqlite");
    std::ofstream(data / "prefs.sqlite") << "not a store";
    fs::permissions(data / "prefs.sqlite", fs::perms::all);
    const Exit exit = RunMergelane({"--headless", "--frames", "1", "--data-dir", data.string()}, {}, openUmask);
    EXPECT_EQ(exit.status, 0) << exit.err;
    EXPECT_EQ(Mode(data / "prefs.sqlite.damaged-1"), 0600u);
    EXPECT_EQ(Mode(data / "prefs.sqlite"), 0600u);
}

// A directory the player made keeps the mode it was given; one that others
// may write into is named in a warning.
TEST(DataDir, AnExistingDirectoryKeepsItsModeWithAWarningWhenOthersMayWrite) {
    for (const auto& [mode, warned] : {std::pair{0777u, true}, std::pair{0775u, true}, std::pair{0755u, false}}) {
        SCOPED_TRACE(mode);
        TempDir dir;
        const auto data = dir.Path() / "data";
        fs::create_directory(data);
        fs::permissions(data, static_cast<fs::perms>(mode));
        const Exit exit = RunMergelane({"--headless", "--frames", "1", "--data-dir", data.string()});
        EXPECT_EQ(exit.status, 0) << exit.err;
        EXPECT_EQ(Mode(data), mode);
        EXPECT_EQ(exit.err.find("may be written by other users") != std::string::npos, warned) << exit.err;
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
