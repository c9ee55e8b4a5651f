#include <gtest/gtest.h>

#include "app/frame_stats.h"

namespace app {
namespace {

TEST(DurationFigures, ReadMedianP99AndMaxOfWhatWasAdded) {
    DurationFigures figures;
    EXPECT_FALSE(figures.Median());
    EXPECT_FALSE(figures.Max());

    // 98 frames of about 16.7 ms, one of 25 and one of 300.
    for (int i = 0; i < 98; ++i) figures.Add(16.0 + 0.01 * i);
    figures.Add(25.0);
    figures.Add(300.0);
    EXPECT_EQ(figures.Count(), 100);
    EXPECT_NEAR(*figures.Median(), 16.49, 16.49 * 0.006);
    EXPECT_NEAR(*figures.P99(), 25.0, 25.0 * 0.006);
    EXPECT_EQ(*figures.Max(), 300.0);

    // One duration reads as itself, however it falls in its bin; below a
    // microsecond and past any bin alike.
    for (const double only : {0.0, 0.0004, 7.123, 500000.0}) {
        DurationFigures one;
        one.Add(only);
        EXPECT_EQ(*one.Median(), only);
        EXPECT_EQ(*one.P99(), only);
    }
}

}  // namespace
}  // namespace app
