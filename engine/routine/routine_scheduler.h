#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/object.h"

namespace engine {

class Component;
struct TimeState;

// Runs the routines of one world. A routine belongs to a component; it ends
// when it returns, when it is stopped, or when its component's object is
// deactivated or destroyed.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const TimeState& time) : _time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const;

    // Frame loop: resume what waits for the physics step, then everything else.
    void ResumeFixedStep();
    void ResumeFrame();

private:
    struct Entry {
        std::uint64_t id = 0;
        Ref<Component> owner;
        Routine::Handle handle;
        std::int64_t suspendedFrame = 0;
        double until = 0.0;
        bool finished = false;
        bool running = false;
    };

    void Resume(Entry& entry);
    void Arm(Entry& entry);
    bool IsDue(const Entry& entry, bool fixedStep) const;
    void Sweep();
    void Finish(Entry& entry);

    const TimeState& _time;
    std::vector<std::unique_ptr<Entry>> _entries;
    std::uint64_t _nextId = 1;
    int _depth = 0;
};

}  // namespace engine
