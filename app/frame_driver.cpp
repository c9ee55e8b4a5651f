#include "app/frame_driver.h"

#include <algorithm>
#include <cmath>

#include "app/quit_signals.h"
#include "engine/core/platform.h"
#include "engine/scene/world.h"

namespace app {
namespace {

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

}  // namespace

FrameDriver::FrameDriver(engine::World& world, engine::Platform& platform)
    : _world(world), _platform(platform) {}

bool FrameDriver::Stopping() const { return _closed || QuitSignalled(); }

bool FrameDriver::BeginFrame() {
    if (Stopping()) return false;
    // The wait for the cap comes first, so that it is not counted as work.
    const float measured = _platform.NextFrameSeconds();
    const double elapsed = _paused ? kStepSeconds : measured;
    _paused = false;
    _frameStart = Clock::now();
    if (!_platform.PumpEvents(_world)) {
        _closed = true;
        return false;
    }
    _open = true;
    _owedSeconds = std::min(_owedSeconds + elapsed, kMaxOwedSeconds);
    // A frame that comes a little early under the cap's jitter still runs
    // its step, borrowing the rest from the next frame, instead of showing a
    // frame with none and then one with two.
    const auto due = static_cast<int>(std::floor(_owedSeconds / kStepSeconds + kEarlySteps));
    _stepsDue = std::clamp(due, 0, kMaxStepsPerFrame);
    _owedSeconds -= _stepsDue * static_cast<double>(kStepSeconds);
    return true;
}

void FrameDriver::EndFrame() {
    _platform.Present(_world);
    _open = false;
    _stats.work.Add(Milliseconds(Clock::now() - _frameStart));
    if (_lastFrameStart) _stats.period.Add(Milliseconds(_frameStart - *_lastFrameStart));
    _lastFrameStart = _frameStart;
}

bool FrameDriver::Run() {
    while (!_open || _stepsDue == 0) {
        if (_open) EndFrame();  // nothing was due yet: the frame is drawn as it stands
        if (!BeginFrame()) return false;
    }
    _world.Step(kStepSeconds);
    if (--_stepsDue == 0) EndFrame();
    return true;
}

void FrameDriver::FinishFrame() {
    if (!_open) return;
    _owedSeconds += _stepsDue * static_cast<double>(kStepSeconds);
    _stepsDue = 0;
    EndFrame();
}

void FrameDriver::Pause() {
    FinishFrame();
    _owedSeconds = 0.0;
    _lastFrameStart.reset();
    _paused = true;
}

bool FrameDriver::Idle() {
    Pause();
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

FrameStats FrameDriver::TakeStats() {
    FrameStats taken = _stats;
    _stats = FrameStats();
    return taken;
}

}  // namespace app
