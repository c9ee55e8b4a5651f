#include <cstdio>

#include "engine/scene/world.h"

// Runs the engine headless for a fixed number of frames until the real
// command line arrives.
int main() {
    engine::World world("Game");
    for (int frame = 0; frame < 60; ++frame) world.Step(1.0f / 60.0f);
    std::printf("mergelane %s: %lld frames\n", MERGELANE_VERSION,
                static_cast<long long>(world.Time().frameCount));
    return 0;
}
