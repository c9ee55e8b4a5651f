// The `frames` request, headless and in a window on SDL's offscreen driver.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game_process.h"

namespace app::testing {
namespace {

void ExpectFigures(const Json& figures, bool present) {
    for (const char* key : {"median", "p99", "max"}) {
        ASSERT_TRUE(figures.contains(key)) << figures.dump();
        EXPECT_EQ(figures[key].is_number(), present) << key << " " << figures.dump();
    }
    if (!present) return;
    const double median = figures["median"], p99 = figures["p99"], max = figures["max"];
    EXPECT_GE(median, 0.0);
    EXPECT_LE(median, p99);
    EXPECT_LE(p99, max);
}

// Figures of the frames since the last request, then none until more run.
void ExpectFramesAreCountedAndReset(Game& game) {
    game.Ok({{"cmd", "step"}, {"frames", 12}});
    Json frames = game.Ok({{"cmd", "frames"}});
    ASSERT_TRUE(frames["count"].is_number_integer()) << frames.dump();
    const int counted = frames["count"];
    // In a window a frame may run several steps (or none, while no step is due).
    EXPECT_GE(counted, 3);
    EXPECT_LE(counted, 24);
    ExpectFigures(frames["work_ms"], true);
    ExpectFigures(frames["period_ms"], true);

    frames = game.Ok({{"cmd", "frames"}});
    EXPECT_EQ(frames["count"], 0);
    ExpectFigures(frames["work_ms"], false);
    ExpectFigures(frames["period_ms"], false);

    // One frame has its work but no period: the time before a request is no frame's.
    game.Ok({{"cmd", "step"}, {"frames", 1}});
    frames = game.Ok({{"cmd", "frames"}});
    EXPECT_EQ(frames["count"], 1);
    ExpectFigures(frames["work_ms"], true);
    ExpectFigures(frames["period_ms"], false);
}

TEST(FramesRequest, HeadlessCountsEveryStepAndResets) {
    Game game;
    game.Ok({{"cmd", "step"}, {"frames", 12}});
    EXPECT_EQ(game.Ok({{"cmd", "frames"}})["count"], 12);
    ExpectFramesAreCountedAndReset(game);
}

TEST(FramesRequest, AWindowReportsItsFramesAndResets) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Game game({.args = {"--demo"}});
    const Json state = game.Send({{"cmd", "state"}});
    if (!state.value("ok", false)) GTEST_SKIP() << "no window here: " << game.Stderr();
    ExpectFramesAreCountedAndReset(game);
}

}  // namespace
}  // namespace app::testing
