/*
 * Reads the current world's real-time clock, or 0.0 without a world, and runs delayed actions as
 * dispatcher routines.
 */
#include "services/core/real_time.h"

#include "engine/core/contract.h"
#include "engine/routine/routine.h"
#include "engine/scene/world.h"
#include "services/core/main_thread_dispatcher.h"

namespace Ostrevan {
namespace {

// Taken by value, so the coroutine frame owns the action during the wait.
engine::Routine Delayed(double seconds, std::function<void()> action) {
    co_await engine::WaitForSecondsRealtime(static_cast<float>(seconds));
    action();
}

}  // namespace

double RealTimeNow() {
    const engine::World* world = engine::World::CurrentOrNull();
    return world ? world->Time().realtimeSinceStartup : 0.0;
}

void AfterRealSeconds(double seconds, std::function<void()> action) {
    ENGINE_MAIN_THREAD("real-time delays");
    MainThreadDispatcher::Instance().StartRoutine(Delayed(seconds, std::move(action)));
}

}  // namespace Ostrevan
