/*
 * Runs coroutines on behalf of components. Start resumes a routine at once up to its first wait;
 * ResumeFrame and ResumeFixedStep later resume those whose wait is over. After a resume the entry
 * is either finished, which destroys its coroutine frame, or armed with its new wait. Finished
 * entries stay in the list until Sweep, so indices hold while routines start and stop one another.
 */
#include "engine/routine/routine_scheduler.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace engine {
namespace {

// Frame times are sums of float steps; a hair of tolerance keeps 0.3 s at
// 60 frames per second from slipping to the 19th frame.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& entry : _entries) {
        if (entry->handle) entry->handle.destroy();
    }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    // Release hands over the coroutine frame, so from here it must be either destroyed or kept in
    // an entry.
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    if (!owner.GetGameObject().ActiveInHierarchy()) {
        handle.destroy();
        Log::Warning("Routine not started: object '" + owner.GetGameObject().Name() +
                     "' is inactive");
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->id = _nextId++;
    entry->owner = &owner;
    entry->handle = handle;
    // Refers to the heap object, which stays put when the resumed routine starts others and the
    // list grows.
    Entry& started = *entry;
    _entries.push_back(std::move(entry));
    const RoutineHandle result{started.id};
    // A routine that never waits is already finished when Start returns, and IsRunning is then
    // false for its handle.
    Resume(started);
    return result;
}

void RoutineScheduler::Resume(Entry& entry) {
    entry.running = true;
    // Resumes nest when a routine starts another, so this is a count and not a flag.
    ++_depth;
    entry.handle.resume();
    --_depth;
    entry.running = false;
    // Also true after an exception: the promise stores it and the coroutine stops at its final
    // suspend point. It is logged here and goes no further.
    if (entry.handle.done()) {
        if (auto error = entry.handle.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Exception(std::string("Routine failed: ") + e.what());
            } catch (...) {
                Log::Exception("Routine failed with an unknown exception");
            }
        }
        Finish(entry);
    } else if (entry.finished) {
        Finish(entry);  // stopped from inside itself: its frame can go now
    } else {
        Arm(entry);
    }
}

void RoutineScheduler::Arm(Entry& entry) {
    const RoutineWait& wait = entry.handle.promise().wait;
    // Remembered so that ResumeFrame does not resume the routine again within the frame in which
    // it suspended.
    entry.suspendedFrame = _time.frameCount;
    switch (wait.kind) {
        // Counted from the moment of suspension: a 0.5 s wait begun at time 2.0 ends at 2.5.
        case RoutineWait::Kind::GameSeconds: entry.until = _time.time + wait.seconds; break;
        case RoutineWait::Kind::RealSeconds:
            entry.until = _time.realtimeSinceStartup + wait.seconds;
            break;
        default: entry.until = 0.0; break;
    }
}

bool RoutineScheduler::IsDue(const Entry& entry, bool fixedStep) const {
    const RoutineWait& wait = entry.handle.promise().wait;
    // Tested before the frame check, so a routine can go on at several physics steps within one
    // frame.
    if (fixedStep) return wait.kind == RoutineWait::Kind::FixedStep;
    // Even a wait of zero seconds therefore lasts until the next frame.
    if (_time.frameCount <= entry.suspendedFrame) return false;
    switch (wait.kind) {
        case RoutineWait::Kind::FixedStep: return false;
        case RoutineWait::Kind::GameSeconds: return _time.time + kTimeEpsilon >= entry.until;
        case RoutineWait::Kind::RealSeconds:
            return _time.realtimeSinceStartup + kTimeEpsilon >= entry.until;
        // An empty handle or an id no longer listed counts as not running, so the wait ends
        // instead of hanging.
        case RoutineWait::Kind::Routine: return !IsRunning({wait.routine});
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame: return true;
    }
    return true;
}

void RoutineScheduler::Finish(Entry& entry) {
    // Set before the frame is destroyed, so a destructor in it that calls Stop or StopAll passes
    // this entry by.
    entry.finished = true;
    if (entry.running) return;  // Resume() destroys the frame once it returns
    if (entry.handle) {
        entry.handle.destroy();
        entry.handle = {};
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& entry : _entries) {
        if (entry->id == handle.id && !entry->finished) {
            Finish(*entry);
            return;
        }
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& entry : _entries) {
        if (!entry->finished && entry->owner.Get() == &owner) Finish(*entry);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    if (!handle) return false;
    return std::any_of(_entries.begin(), _entries.end(), [&](const auto& entry) {
        return entry->id == handle.id && !entry->finished;
    });
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(
        _entries.begin(), _entries.end(), [](const auto& entry) { return !entry->finished; }));
}

void RoutineScheduler::ResumeFixedStep() {
    // Routines started during the loop land past `count`; Start has already run them to their
    // first wait, and they are considered from the next pass on.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *_entries[i];
        if (!entry.finished && IsDue(entry, true)) Resume(entry);
    }
    Sweep();
}

void RoutineScheduler::ResumeFrame() {
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *_entries[i];
        if (entry.finished) continue;
        Component* owner = entry.owner.Get();
        // An inactive object ends its routines for good, even those not yet due; activating it
        // again does not bring them back.
        if (owner == nullptr || !owner->GetGameObject().ActiveInHierarchy()) {
            Finish(entry);
            continue;
        }
        if (IsDue(entry, false)) Resume(entry);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    // A pass called from inside a routine must not shrink the list, since the outer loop still
    // indexes up to its own `count`.
    if (_depth > 0) return;
    std::erase_if(_entries, [](const auto& entry) { return entry->finished && !entry->running; });
}

}  // namespace engine
