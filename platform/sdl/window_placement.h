#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace platform {

// A rectangle of the desktop in window coordinates (SDL's points).
struct DesktopRect {
    glm::ivec2 position{0};
    glm::ivec2 size{0};
    bool operator==(const DesktopRect&) const = default;
};

// Where and how the window was left, to open it so again.
struct WindowPlacement {
    DesktopRect windowed;  // the window when not fullscreen
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

// Where a window last seen at `wanted` opens among the displays that exist
// now (their usable areas, the primary first): on the display that holds
// most of it, shrunk to fit and moved inside it; centred on the primary
// display when none holds any of it (a display that is gone). Sides below
// `minimum` are raised to it.
DesktopRect PlaceOnDisplays(DesktopRect wanted, const std::vector<DesktopRect>& displays, glm::ivec2 minimum);

// The part of a window of `window` size the game fills when it keeps at
// most the width of a portrait `aspect` (width over height): all of it, or
// a centred column between black bars.
DesktopRect LetterboxArea(glm::ivec2 window, float aspect);

}  // namespace platform
