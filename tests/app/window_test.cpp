// The executable in a window, on SDL's offscreen driver so that no display
// is needed. Skipped only where the game itself reports that no window can be
// had; a start-up that fails any other way is a failure.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <glm/glm.hpp>

#include "game_process.h"
#include "tests/support/gl_driver.h"
#include "tests/support/env_override.h"

namespace app::testing {
namespace {

bool IsPng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char signature[8] = {};
    in.read(signature, sizeof signature);
    return in && std::string_view(signature, 8) == "\x89PNG\r\n\x1a\n";
}

using test_support::EnvOverride;

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const Exit probe = RunMergelane({"--screenshot", (dir.Path() / "probe.png").string(), "--frames", "1",
                                         "--data-dir", (dir.Path() / "data").string()});
        if (probe.status == kExitNoDisplay) GTEST_SKIP() << "no window here: " << probe.err;
        ASSERT_EQ(probe.status, 0) << "the windowed game did not start (signal " << probe.signal
                                   << "): " << probe.err;
    }

#ifdef __SANITIZE_ADDRESS__
    // See gl_driver.h; a preloaded library comes before the sanitiser's
    // runtime, which it then must not insist on.
    static std::string AsanOptions() {
        const char* options = std::getenv("ASAN_OPTIONS");
        return std::string(options ? options : "") + ":verify_asan_link_order=0";
    }
    EnvOverride _preload{"LD_PRELOAD", test_support::kSoftwareGlDriver};
    EnvOverride _asan{"ASAN_OPTIONS", AsanOptions()};
#endif
    TempDir dir;
};

// A harness tells "nothing here shows a window" from a start-up that failed.
TEST(WindowlessHost, NoVideoDeviceExitsWithTheNoDisplayStatus) {
    const EnvOverride driver("SDL_VIDEODRIVER", "no-such-video-driver");
    TempDir dir;
    const Exit exit = RunMergelane({"--frames", "1", "--data-dir", (dir.Path() / "data").string()});
    EXPECT_EQ(exit.status, kExitNoDisplay) << exit.err;
    EXPECT_NE(exit.err.find("SDL video cannot start"), std::string::npos) << exit.err;
}

TEST_F(Window, ScreenshotOptionRendersFramesAndWritesAPng) {
    const auto shot = dir.Path() / "shot.png";
    const Exit exit = RunMergelane({"--screenshot", shot.string(), "--frames", "20", "--screen", "360x640",
                                    "--data-dir", (dir.Path() / "data").string()});
    EXPECT_EQ(exit.status, 0) << exit.err;
    EXPECT_TRUE(IsPng(shot));
    EXPECT_NE(exit.err.find("360 x 640"), std::string::npos) << exit.err;

    const Exit unwritable = RunMergelane({"--screenshot", (dir.Path() / "no" / "such" / "dir.png").string(),
                                          "--data-dir", (dir.Path() / "data").string()});
    EXPECT_NE(unwritable.status, 0);
    EXPECT_NE(unwritable.err.find("no screenshot"), std::string::npos) << unwritable.err;
}

TEST_F(Window, AutomationDrivesTheWindowedGame) {
    Game game({.args = {"--demo"}});
    EXPECT_EQ(game.Ok({{"cmd", "step"}, {"frames", 3}})["frame"], 3);
    const auto shot = dir.Path() / "frame.png";
    game.Ok({{"cmd", "screenshot"}, {"path", shot.string()}});
    EXPECT_TRUE(IsPng(shot));
    // A write that cannot happen is answered as such, for what it is.
    const std::string full = game.Error({{"cmd", "screenshot"}, {"path", "/dev/full"}});
    EXPECT_NE(full.find("not a regular file"), std::string::npos) << full;
    EXPECT_EQ(full.find("headless"), std::string::npos) << full;
    // What the game plays and pulses is read in a window too, device or not.
    game.Tap("DemoButton");
    const Json sounds = game.Ok({{"cmd", "sounds"}, {"since", 0}});
    ASSERT_EQ(sounds["played"].size(), 1u) << sounds.dump();
    EXPECT_EQ(sounds["played"][0]["clip"], "Click");
    EXPECT_EQ(sounds["played"][0]["channel"], "Effect0");
    EXPECT_EQ(sounds["haptics"], Json({"light"}));
    EXPECT_EQ(sounds["next"], 2);
    // Idle frames keep the window alive but run no game frames.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(game.Ok({{"cmd", "state"}})["frame"], 5);
    game.Signal(SIGTERM);
    EXPECT_EQ(game.WaitExit().status, 0);
}

// The software renderer here: off unless asked, and what is asked is kept.
TEST_F(Window, AntialiasingChosenOnTheCommandLineIsStoredForLaterRuns) {
    const std::string data = (dir.Path() / "aa").string();
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.end(), {"--screenshot", (dir.Path() / "aa.png").string(), "--data-dir", data});
        return RunMergelane(args);
    };
    const auto stored = [&] {
        Game game({.args = {"--headless"}, .dataDir = data});
        return game.Ok({{"cmd", "prefs"}})["stored"];
    };
    const struct {
        std::vector<std::string> args;
        const char* shown;
        Json stored;  // null: no stored choice
    } steps[] = {
        {{}, "Anti-aliasing off", nullptr},
        {{"--antialiasing", "on"}, "Anti-aliasing on (4 samples a pixel)", 1},
        {{}, "Anti-aliasing on (4 samples a pixel)", 1},
        {{"--antialiasing", "off"}, "Anti-aliasing off", 0},
        {{"--antialiasing", "auto"}, "Anti-aliasing off", nullptr},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown);
        const Exit exit = run(step.args);
        EXPECT_EQ(exit.status, 0) << exit.err;
        EXPECT_NE(exit.err.find(step.shown), std::string::npos) << exit.err;
        const Json store = stored();
        EXPECT_EQ(store.value("Antialiasing", Json()), step.stored) << store.dump();
    }

    const Exit bad = run({"--antialiasing", "sometimes"});
    EXPECT_NE(bad.status, 0);
    EXPECT_NE(bad.err.find("--antialiasing: sometimes not in {on,off,auto}"), std::string::npos) << bad.err;
}

// Width and height of a PNG, from its header.
glm::ivec2 PngSize(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    const auto big = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    return {big(16), big(20)};
}

// Where the window was left, it opens again: on a display that exists, and
// fullscreen when it was left so.
TEST_F(Window, TheWindowsPlaceSizeAndFullscreenAreKeptAndBroughtOntoADisplay) {
    const auto data = dir.Path() / "placed";
    const auto fixture = dir.Path() / "lost.json";
    // Left on a display that is not there now.
    std::ofstream(fixture) << R"({"WindowX": 5000, "WindowY": 4000, "WindowWidth": 300, "WindowHeight": 500})";
    const Exit lost = RunMergelane({"--frames", "1", "--prefs", fixture.string(), "--data-dir", data.string()});
    ASSERT_EQ(lost.status, 0) << lost.err;
    const auto opened = lost.err.find("Window 300 x 500 at ");
    ASSERT_NE(opened, std::string::npos) << lost.err;
    EXPECT_EQ(lost.err.find("Window 300 x 500 at 5000"), std::string::npos) << "moved onto a display";

    {
        Game game({.args = {}, .dataDir = data});
        game.Ok({{"cmd", "step"}, {"frames", 2}});
        game.Ok({{"cmd", "key"}, {"key", "F11"}});
        game.Ok({{"cmd", "quit"}});
        EXPECT_EQ(game.WaitExit().status, 0);
    }
    Game game({.args = {}, .dataDir = data});
    EXPECT_TRUE(game.LogContains("fullscreen, the game")) << game.Stderr();
    const Json stored = game.Ok({{"cmd", "prefs"}})["stored"];
    EXPECT_EQ(stored["WindowFullscreen"], 1) << stored.dump();
    EXPECT_EQ(stored["WindowWidth"], 300) << "the window to come back to";
    game.Ok({{"cmd", "step"}, {"frames", 2}});
    const auto shot = dir.Path() / "fullscreen.png";
    game.Ok({{"cmd", "screenshot"}, {"path", shot.string()}});
    const glm::ivec2 display = PngSize(shot);
    EXPECT_GT(display.x, 300);
    game.Ok({{"cmd", "key"}, {"key", "F11"}});
    game.Ok({{"cmd", "step"}, {"frames", 2}});
    game.Ok({{"cmd", "screenshot"}, {"path", shot.string()}});
    EXPECT_EQ(PngSize(shot), glm::ivec2(300, 500));
    EXPECT_EQ(game.Ok({{"cmd", "prefs"}})["pending"]["WindowFullscreen"], 0);
}

}  // namespace
}  // namespace app::testing
