#pragma once

namespace engine {

// Size of the screen in pixels (origin top left, y downwards). The headless
// screen is the UI's reference size unless told otherwise; a window sets it
// whenever it is resized.
class Screen {
public:
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
    // Back to the reference size.
    static void Reset();
};

}  // namespace engine
