#include "app/frame_driver.h"

#include "app/quit_signals.h"
#include "engine/core/platform.h"
#include "engine/scene/world.h"

namespace app {

FrameDriver::FrameDriver(engine::World& world, engine::Platform& platform)
    : _world(world), _platform(platform) {}

bool FrameDriver::Stopping() const { return _closed || QuitSignalled(); }

bool FrameDriver::Run() {
    if (Stopping()) return false;
    if (!_platform.PumpEvents(_world)) {
        _closed = true;
        return false;
    }
    _world.Step(_platform.NextFrameSeconds());
    _platform.Present(_world);
    return true;
}

bool FrameDriver::Idle() {
    if (Stopping()) return false;
    if (!_platform.PumpEvents(_world)) {
        _closed = true;
        return false;
    }
    // Keeps the frame timer paced, so the next real frame is not one long one.
    _platform.NextFrameSeconds();
    _platform.Present(_world);
    return true;
}

}  // namespace app
