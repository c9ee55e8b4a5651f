#pragma once

#include <chrono>
#include <optional>

#include "app/frame_stats.h"

namespace engine {
class Platform;
class World;
}  // namespace engine

namespace app {

// Runs the game in fixed steps of 1/60 s, in a window as headless, so that a
// lane plays out the same wherever it runs. A frame of the loop reads the
// backend's events, runs as many steps as the real time since the last frame
// calls for (at most kMaxStepsPerFrame, the rest carried over) and draws
// after them. Headless, the backend reports 1/60 s a frame: one step each.
class FrameDriver {
public:
    static constexpr float kStepSeconds = 1.0f / 60.0f;
    // A stalled frame is caught up over the next frames instead of at once.
    static constexpr int kMaxStepsPerFrame = 4;
    // Time owed beyond this is dropped: after a long stall the game goes on
    // from where it was rather than racing through what it missed.
    static constexpr double kMaxOwedSeconds = 1.0 / 3.0;
    // How early, in steps, a step may run.
    static constexpr double kEarlySteps = 0.25;

    FrameDriver(engine::World& world, engine::Platform& platform);

    // One game step, with the frames of the loop around it: it may first
    // draw a frame that had no step due, and it draws when it is the last
    // step its frame owes. False, with nothing run, once the game is to stop
    // (the window was closed or a quit signal came).
    bool Run();
    // Draws the frame whose steps are not all run yet (after a request's
    // last step, before a screenshot); the steps it still owed are carried.
    void FinishFrame();
    // Ends a run of frames (an automation request's): the open frame is
    // drawn, and the time until the next run is nobody's: that run starts
    // with one step due, and its first period is not counted.
    void Pause();
    // Keeps a window alive between automation requests without advancing the
    // game: events and drawing only.
    bool Idle();
    bool Stopping() const;

    // The figures of the frames drawn since the last call (or the start);
    // idle frames do not count.
    FrameStats TakeStats();

    engine::World& World() { return _world; }
    engine::Platform& Platform() { return _platform; }

private:
    using Clock = std::chrono::steady_clock;

    // Waits for the frame-rate cap, reads the events and works out the
    // steps this frame owes; false once stopping.
    bool BeginFrame();
    void EndFrame();

    engine::World& _world;
    engine::Platform& _platform;
    bool _closed = false;
    bool _open = false;  // begun, not yet drawn
    bool _paused = true;
    int _stepsDue = 0;
    double _owedSeconds = 0.0;
    Clock::time_point _frameStart;
    std::optional<Clock::time_point> _lastFrameStart;  // of the last drawn frame, unless idle came between
    FrameStats _stats;
};

}  // namespace app
