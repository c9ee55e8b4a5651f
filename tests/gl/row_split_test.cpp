/*
 * Checks where a frame is cut into two parts of similar work, and which pixel rows a box covers on
 * screen. A cut falls on a tile boundary, and 0 stands for no cut.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gl/row_split.h"

namespace platform {
namespace {

TEST(SplitRow, PartsTheWorkAtATileRowOrNotAtAll) {
    const struct {
        const char* name;
        std::vector<RowSpan> spans;
        int height;
        int expected;
    } cases[] = {
        {"nothing to draw", {}, 960, 0},
        {"even halves part between them", {{0, 300, 50}, {600, 960, 50}}, 960, 320},
        {"the busier end gets fewer rows", {{0, 500, 10}, {700, 830, 30}, {840, 960, 30}}, 960, 832},
        {"all in one tile row saves nothing", {{10, 50, 40}, {20, 60, 40}}, 960, 0},
        {"a span across the middle costs both", {{0, 960, 100}, {0, 100, 10}, {800, 960, 10}}, 960, 0},
        {"a frame not made of whole tiles", {{0, 300, 50}, {600, 950, 50}}, 950, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With tiles of 64, the busier end is cut at 13 * 64 = 832, between the spans ending at
        // 830 and starting at 840, leaving work of 40 and 30.
        EXPECT_EQ(SplitRow(c.spans, c.height, 64, 0), c.expected);
    }
    const std::vector<RowSpan> halves{{0, 300, 50}, {600, 960, 50}};
    // The two spans cost 100 together, which just meets a minimum of 100.
    EXPECT_EQ(SplitRow(halves, 960, 64, 100), 320);
    EXPECT_EQ(SplitRow(halves, 960, 64, 101), 0) << "too little work to part";
}

TEST(RowsCovered, TheProjectedBoundsWithARowToSpareOrEveryRowBehindTheEye) {
    // Clip y -1..1 onto rows 0..960.
    const glm::mat4 flat = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, -10.0f, 10.0f);
    const RowSpan upper = RowsCovered(flat, {-0.1f, 0.25f, -0.1f}, {0.1f, 0.5f, 0.1f}, 960);
    // A y of 0.25 lands on row (0.25 + 1) / 2 * 960 = 600 and 0.5 on 720; each end then moves out
    // by one.
    EXPECT_EQ(upper.bottom, 599);
    EXPECT_EQ(upper.top, 721);
    const RowSpan beyond = RowsCovered(flat, {0, -3, 0}, {0.1f, 3, 0.1f}, 960);
    EXPECT_EQ(beyond.bottom, 0);
    EXPECT_EQ(beyond.top, 960);

    const glm::mat4 eye = glm::perspective(1.0f, 0.5625f, 0.1f, 100.0f);
    // The box runs from z -1 to 1, past the eye at 0, where projected positions mean nothing.
    const RowSpan behind = RowsCovered(eye, {-0.5f, 2.0f, -1.0f}, {0.5f, 2.5f, 1.0f}, 960);
    EXPECT_EQ(behind.bottom, 0);
    EXPECT_EQ(behind.top, 960);
}

}  // namespace
}  // namespace platform
