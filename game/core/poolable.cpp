/*
 * Runs the countdown that gives a pooled instance back, one routine at a time.
 */
#include "game/core/poolable.h"

#include "game/core/managers.h"
#include "game/core/resource_manager.h"
#include "game/core/util.h"

namespace game {

void Poolable::SetIsUsing(bool isUsing) {
    _isUsing = isUsing;
    if (!isUsing) StopTimer();
}

void Poolable::Timer(float seconds) {
    StopTimer();
    timerCor = StartRoutine(ReturnAfter(seconds));
}

void Poolable::StopTimer() {
    if (timerCor) StopRoutine(timerCor);
    timerCor = {};
}

engine::Routine Poolable::ReturnAfter(float seconds) {
    co_await Util::WaitGet(seconds);
    // Forgotten before the release, which clears the using flag and would otherwise stop this
    // routine while it is running.
    timerCor = {};
    Managers::Resource().Destroy(&GetGameObject(), 0.0f);
}

}  // namespace game
