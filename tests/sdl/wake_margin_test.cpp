#include <gtest/gtest.h>

#include "platform/sdl/wake_margin.h"

namespace platform {
namespace {

TEST(WakeMargin, FollowsTheLongestRecentOversleepWithinBounds) {
    WakeMargin margin;
    EXPECT_DOUBLE_EQ(margin.Ms(), 1.5);

    // A quiet machine: sleeps end on time and the margin shrinks to its least.
    for (int i = 0; i < WakeMargin::kRemembered; ++i) margin.Overslept(0.1);
    EXPECT_DOUBLE_EQ(margin.Ms(), WakeMargin::kLeastMs);

    // One long oversleep widens it at once, up to the most; a late clock reading never narrows it.
    margin.Overslept(3.0);
    EXPECT_DOUBLE_EQ(margin.Ms(), 3.0 + WakeMargin::kSlackMs);
    margin.Overslept(-1.0);
    margin.Overslept(25.0);
    EXPECT_DOUBLE_EQ(margin.Ms(), WakeMargin::kMostMs);

    // Forgotten once two seconds of sleeps have come after it.
    for (int i = 0; i < WakeMargin::kRemembered - 1; ++i) margin.Overslept(0.6);
    EXPECT_DOUBLE_EQ(margin.Ms(), WakeMargin::kMostMs);
    margin.Overslept(0.6);
    EXPECT_DOUBLE_EQ(margin.Ms(), 0.6 + WakeMargin::kSlackMs);
}

}  // namespace
}  // namespace platform
