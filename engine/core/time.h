#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// Frame time of the world. Game time runs scaled by `timeScale`; unscaled and
// real time do not. In headless runs everything, the wall clock included,
// advances only with the frames, so runs are repeatable.
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtimeSinceStartup = 0.0;
    std::int64_t frameCount = 0;

    // Settings the game asks for; the windowed backend honours them.
    int targetFrameRate = -1;
    int vSyncCount = 1;
    bool multiTouchEnabled = true;

    void Advance(float realDeltaSeconds);
    // A frame of a paused app: only real time and the wall clock move on;
    // game and unscaled time stand still and no frame is counted.
    void AdvancePaused(float realDeltaSeconds);
};

using WallTime = std::chrono::system_clock::time_point;

// Wall clock: real by default; virtual once set, then moved only by frames and Add().
class WallClock {
public:
    static WallTime Now();
    static void SetVirtual(WallTime start);
    static bool IsVirtual();
    static void Add(double seconds);
    // Called by the frame loop with the real seconds of each frame.
    static void AdvanceFrame(double seconds);
    static void UseReal();
};

}  // namespace engine
