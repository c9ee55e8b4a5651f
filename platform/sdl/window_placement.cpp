/*
 * Integer rectangle arithmetic that fits a wanted window onto the display it overlaps most and
 * centres the game's column within a window.
 */
#include "platform/sdl/window_placement.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

long long Overlap(const DesktopRect& a, const DesktopRect& b) {
    const glm::ivec2 low = glm::max(a.position, b.position);
    const glm::ivec2 high = glm::min(a.position + a.size, b.position + b.size);
    if (high.x <= low.x || high.y <= low.y) return 0;
    // Widened before multiplying, so that a large area cannot overflow an int.
    return static_cast<long long>(high.x - low.x) * (high.y - low.y);
}

}  // namespace

DesktopRect PlaceOnDisplays(DesktopRect wanted, const std::vector<DesktopRect>& displays, glm::ivec2 minimum) {
    wanted.size = glm::max(wanted.size, minimum);
    if (displays.empty()) return wanted;
    const DesktopRect* best = &displays.front();
    long long most = 0;
    for (const DesktopRect& display : displays) {
        // Strictly more, so the earlier display wins a tie, and the first one stands when none
        // overlaps.
        if (const long long shared = Overlap(wanted, display); shared > most) {
            most = shared;
            best = &display;
        }
    }
    const DesktopRect& display = *best;
    DesktopRect placed;
    // The display's size beats the minimum, which keeps the clamp's upper bound below from falling
    // under its lower one.
    placed.size = glm::max(glm::min(wanted.size, display.size), glm::min(minimum, display.size));
    if (most == 0) {
        placed.position = display.position + (display.size - placed.size) / 2;
        return placed;
    }
    placed.position = glm::clamp(wanted.position, display.position, display.position + display.size - placed.size);
    return placed;
}

DesktopRect LetterboxArea(glm::ivec2 window, float aspect) {
    // At 1920 x 1080 and aspect 0.5625, 607.5 rounds to 608, leaving 656 on the left.
    const int widest = static_cast<int>(std::lround(static_cast<float>(window.y) * aspect));
    const int width = std::clamp(widest, 1, std::max(window.x, 1));
    return {{(window.x - width) / 2, 0}, {width, window.y}};
}

}  // namespace platform
