#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lab/stall_watch.h"

namespace lab {
namespace {

struct Look {
    double at;
    std::uint64_t view;
    bool inRun;
};

// The first moment the watch calls the game stuck, with its reason.
std::optional<std::pair<double, std::string>> FirstStall(const std::vector<Look>& looks) {
    StallWatch watch({.attemptSeconds = 60, .stillSeconds = 20});
    for (const Look& look : looks) {
        if (auto reason = watch.Look(look.at, look.view, look.inRun)) return std::pair{look.at, *reason};
    }
    return std::nullopt;
}

std::vector<Look> Every(double step, double from, double to, std::uint64_t view, bool inRun, bool changing = false) {
    std::vector<Look> looks;
    for (double t = from; t <= to; t += step) looks.push_back({t, changing ? static_cast<std::uint64_t>(t * 10) : view, inRun});
    return looks;
}

std::vector<Look> Join(std::vector<Look> a, const std::vector<Look>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(StallWatch, AStillScreenIsAStallOnceItsBoundHasPassed) {
    const auto stall = FirstStall(Every(1, 0, 100, 42, false));
    ASSERT_TRUE(stall);
    EXPECT_GT(stall->first, 20);
    EXPECT_LE(stall->first, 22);
    EXPECT_NE(stall->second.find("no touch has moved the game on"), std::string::npos);
}

TEST(StallWatch, AScreenThatChangesIsNoStall) {
    EXPECT_FALSE(FirstStall(Every(1, 0, 300, 0, false, true)));
    // Still for a while, then moved on, then still again within the bound.
    EXPECT_FALSE(FirstStall(Join(Every(1, 0, 18, 1, false), Every(1, 19, 37, 2, false))));
}

TEST(StallWatch, ARunIsAStallOnlyPastTheAttemptBound) {
    // The screen of a run may sit still (the army marching): no stall within the attempt bound.
    EXPECT_FALSE(FirstStall(Every(1, 0, 55, 7, true)));
    const auto stall = FirstStall(Every(1, 0, 100, 7, true));
    ASSERT_TRUE(stall);
    EXPECT_GT(stall->first, 60);
    EXPECT_NE(stall->second.find("attempt has not ended"), std::string::npos);
    // Runs that end in time, one after the other, never add up to one.
    std::vector<Look> runs;
    for (int run = 0; run < 5; ++run) {
        runs = Join(runs, Every(1, run * 50.0, run * 50.0 + 40, 7, true));
        runs = Join(runs, Every(1, run * 50.0 + 41, run * 50.0 + 49, 100 + run, false));
    }
    EXPECT_FALSE(FirstStall(runs));
}

}  // namespace
}  // namespace lab
