#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/component.h"

namespace game {

// Marks an instance of a pooled template; its pool finds it by object name.
class Poolable : public engine::Component {
public:
    bool IsUsing() const { return _isUsing; }
    // Clearing the flag also stops a running return timer: an instance given
    // back by hand must not be given back a second time later.
    void SetIsUsing(bool isUsing);

    // Gives the instance back to its pool after `seconds` of game time.
    void Timer(float seconds);
    void StopTimer();

    engine::RoutineHandle timerCor;

private:
    engine::Routine ReturnAfter(float seconds);

    bool _isUsing = false;
};

}  // namespace game
