/*
 * Steps a world's frame times and keeps the wall clock, whose state is a part of the calling
 * thread's runtime. Both kinds of frame step pass their real seconds on to the clock. A virtual
 * clock moves by them, while a real one reads the system time plus an offset.
 */
#include "engine/core/time.h"

#include "engine/core/runtime.h"

namespace engine {

void TimeState::Advance(float realDeltaSeconds) {
    unscaledDeltaTime = realDeltaSeconds;
    // At timeScale 0.5 a frame of 0.02 s adds 0.01 to time but 0.02 to unscaledTime.
    deltaTime = realDeltaSeconds * timeScale;
    time += deltaTime;
    unscaledTime += realDeltaSeconds;
    realtimeSinceStartup += realDeltaSeconds;
    ++frameCount;
    WallClock::AdvanceFrame(realDeltaSeconds);
}

void TimeState::AdvancePaused(float realDeltaSeconds) {
    unscaledDeltaTime = 0.0f;
    deltaTime = 0.0f;
    realtimeSinceStartup += realDeltaSeconds;
    WallClock::AdvanceFrame(realDeltaSeconds);
}

namespace {

struct WallClockState {
    bool isVirtual = false;
    WallTime now{};
    // Moves the real clock too, so that a windowed run can be sent forward.
    std::chrono::system_clock::duration realOffset{};
};

WallClockState& ClockState() { return Runtime::Current().Get<WallClockState>(); }

std::chrono::system_clock::duration Seconds(double seconds) {
    return std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::duration<double>(seconds));
}

}  // namespace

WallTime WallClock::Now() {
    const WallClockState& state = ClockState();
    return state.isVirtual ? state.now : std::chrono::system_clock::now() + state.realOffset;
}

void WallClock::SetVirtual(WallTime start) {
    ClockState() = {true, start, {}};
}

bool WallClock::IsVirtual() { return ClockState().isVirtual; }

void WallClock::Add(double seconds) {
    WallClockState& state = ClockState();
    if (state.isVirtual) {
        state.now += Seconds(seconds);
    } else {
        state.realOffset += Seconds(seconds);
    }
}

void WallClock::AdvanceFrame(double seconds) {
    WallClockState& state = ClockState();
    // The real clock is left out because system time passes by itself; adding the frame would
    // count it twice.
    if (state.isVirtual) state.now += Seconds(seconds);
}

// Clears the offset from Add as well.
void WallClock::UseReal() { ClockState() = {}; }

}  // namespace engine
