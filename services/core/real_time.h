#pragma once

#include <functional>

namespace Ostrevan {

// Real seconds since the app started (virtual in headless runs): runs on
// while the game is paused and is not scaled.
double RealTimeNow();

// Runs `action` on the main thread once `seconds` of real time have passed,
// as a routine of the dispatcher. Main thread only.
void AfterRealSeconds(double seconds, std::function<void()> action);

}  // namespace Ostrevan
