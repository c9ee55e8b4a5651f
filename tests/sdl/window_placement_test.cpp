/*
 * Checks the pure geometry behind the window: fitting a remembered rectangle to the displays
 * present, and finding the game's area inside a window. No window is opened; rectangles go in and
 * the resulting position and size are compared exactly.
 */
#include <gtest/gtest.h>

#include "platform/sdl/window_placement.h"

namespace platform {
namespace {

constexpr glm::ivec2 kMinimum{180, 320};

TEST(WindowPlacement, ARememberedWindowLandsOnADisplayThatExists) {
    // The primary display, and a second one to its right.
    const std::vector<DesktopRect> displays = {{{0, 0}, {1920, 1040}}, {{1920, 0}, {1280, 1024}}};
    // Worked cases: 1500 + 540 passes the right edge at 1920, so x becomes 1920 - 540 = 1380, and
    // y becomes 1040 - 960 = 80. Centring on the primary gives (1920 - 540) / 2 = 690 and (1040 -
    // 960) / 2 = 40. Shrinking cuts the height to 1024 but keeps the width of 600.
    const struct {
        const char* name;
        DesktopRect wanted;
        DesktopRect placed;
    } cases[] = {
        {"inside the primary: as it was", {{100, 50}, {540, 960}}, {{100, 50}, {540, 960}}},
        {"mostly on the second: kept there", {{2000, 10}, {540, 960}}, {{2000, 10}, {540, 960}}},
        {"hanging over the edge: moved in", {{1500, 500}, {540, 960}}, {{1380, 80}, {540, 960}}},
        {"taller than the display: shrunk and moved in", {{2100, -200}, {600, 1900}}, {{2100, 0}, {600, 1024}}},
        {"on a display that is gone: centred on the primary", {{5000, 3000}, {540, 960}}, {{690, 40}, {540, 960}}},
        {"too small to use: the least size", {{10, 10}, {20, 30}}, {{10, 10}, {180, 320}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DesktopRect placed = PlaceOnDisplays(c.wanted, displays, kMinimum);
        EXPECT_EQ(placed.position, c.placed.position);
        EXPECT_EQ(placed.size, c.placed.size);
    }
}

// For 1920 by 1080 the width is 1080 * 9 / 16 = 607.5, rounded to 608, which leaves 656 on the
// left.
TEST(WindowPlacement, TheLetterboxKeepsThePortraitWidthAndCentresIt) {
    constexpr float kPortrait = 9.0f / 16.0f;
    EXPECT_EQ(LetterboxArea({1920, 1080}, kPortrait), (DesktopRect{{656, 0}, {608, 1080}}));
    EXPECT_EQ(LetterboxArea({540, 960}, kPortrait), (DesktopRect{{0, 0}, {540, 960}}));
    // Narrower than portrait: the whole window, nothing cut.
    EXPECT_EQ(LetterboxArea({500, 1200}, kPortrait), (DesktopRect{{0, 0}, {500, 1200}}));
}

}  // namespace
}  // namespace platform
