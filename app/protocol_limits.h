#pragma once

#include <cstddef>
#include <cstdint>

namespace app {

// Bounds that keep one request from hanging the game or filling memory.
inline constexpr std::size_t kMaxRequestBytes = 1 << 20;
// Comparing and printing JSON recurse: deeper requests would overflow the stack.
inline constexpr int kMaxRequestDepth = 64;
// Screen points far beyond any screen; a float holds them exactly enough.
inline constexpr double kMaxCoordinate = 1e7;
inline constexpr std::int64_t kMaxFramesPerRequest = 60 * 60 * 60;  // an hour at 60 frames a second
inline constexpr double kMaxSecondsPerRequest = 60.0 * 60.0;
// A hundred years: far enough for any offline-reward or daily test.
inline constexpr double kMaxClockStepSeconds = 100.0 * 365.0 * 24.0 * 3600.0;

}  // namespace app
