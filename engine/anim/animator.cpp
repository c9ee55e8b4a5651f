/*
 * Plays named, timed states and calls handlers by event name as a state's time passes their marks.
 * Time is kept in two ways: a state with events is advanced by AnimationSystem and adds up its own
 * time, while one without is left alone and its time is worked out from the system's clock when
 * asked. Changes of state go through Enter, which restarts both kinds of time and counts the
 * entry, so that an advance in progress can tell when a handler has switched states under it.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/anim/animation_system.h"
#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// CurrentStateName returns a reference, so the case of no state needs a string that outlives the
// call.
const std::string kNoStateName;

}  // namespace

void Animator::AddState(AnimatorState state) {
    const std::string& owner = GetGameObject().Name();
    if (state.name.empty()) {
        Log::Error("Animator of '" + owner + "': a state without a name is ignored");
        return;
    }
    if (!std::isfinite(state.duration) || state.duration < 0.0f) {
        Log::Warning("Animator of '" + owner + "': state '" + state.name +
                     "' has a bad duration; it lasts 0 s");
        state.duration = 0.0f;
    }
    // Advance uses up one duration per pass, so a looping state of 0 s would never consume the
    // frame's time and would spin forever.
    if (state.loop && state.duration < kMinLoopDuration) {
        Log::Warning("Animator of '" + owner + "': looping state '" + state.name +
                     "' is too short to loop; it plays once");
        state.loop = false;
    }
    for (AnimationEvent& event : state.events) {
        if (std::isfinite(event.time) && event.time >= 0.0f && event.time <= state.duration) continue;
        Log::Warning("Animator of '" + owner + "': event '" + event.name + "' of state '" +
                     state.name + "' lies outside the state; it fires at the nearer end");
        // NaN has no nearer end and would pass through clamp unchanged, so it becomes 0.
        event.time = std::isnan(event.time) ? 0.0f : std::clamp(event.time, 0.0f, state.duration);
    }
    // FireUpTo stops at the first event that is still ahead, which needs them sorted by time; the
    // stable sort keeps events of equal time in the order given.
    std::stable_sort(state.events.begin(), state.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });

    const std::size_t existing = Find(state.name);
    if (existing != kNone) {
        Log::Warning("Animator of '" + owner + "': state '" + state.name + "' is replaced");
        _states[existing] = std::move(state);
        // The running time and next event index belong to the replaced state, so the new one
        // starts over.
        if (_current == existing) Enter(existing);
        return;
    }
    _states.push_back(std::move(state));
    if (_current == kNone) Enter(0);
}

void Animator::SetEventHandler(std::string eventName, std::function<void()> handler) {
    _handlers[std::move(eventName)] = std::move(handler);
}

// Playing the state that is already current restarts it from 0; an unknown name leaves the current
// one running.
void Animator::Play(std::string_view stateName) {
    const std::size_t state = Find(stateName);
    if (state == kNone) {
        Log::Warning("Animator of '" + GetGameObject().Name() + "' has no state '" +
                     std::string(stateName) + "'");
        return;
    }
    Enter(state);
}

void Animator::Reset() {
    if (!_states.empty()) Enter(0);
}

const std::string& Animator::CurrentStateName() const {
    return _current == kNone ? kNoStateName : _states[_current].name;
}

float Animator::NormalizedTime() const {
    if (_current == kNone) return 0.0f;
    const AnimatorState& state = _states[_current];
    // A state of 0 s counts as finished, which also keeps the division below from dividing by
    // zero.
    if (!(state.duration > 0.0f)) return 1.0f;
    float time = _time;
    if (!CurrentHasEvents()) {
        const auto* system = GetWorld().FindSystem<AnimationSystem>();
        const double elapsed = _live && system != nullptr ? system->_clock - _enteredAt : 0.0;
        const auto duration = static_cast<double>(state.duration);
        // For a 0.5 s state entered 1.2 s ago, a looping one is 0.2 s into its third pass, giving
        // 0.4; one that plays once is held at 0.5 s, giving 1.
        time = static_cast<float>(state.loop ? std::fmod(elapsed, duration) : std::min(elapsed, duration));
    }
    return time / state.duration;
}

void Animator::OnEnable() {
    _live = true;
    auto& system = GetWorld().System<AnimationSystem>();
    _enteredAt = system._clock;
    system.Add(*this, CurrentHasEvents());
}

void Animator::OnDisable() {
    // Cleared before Reset, so that Enter only rewinds to the first state and leaves the system
    // alone.
    _live = false;
    if (auto* system = GetWorld().FindSystem<AnimationSystem>()) system->Remove(*this);
    Reset();
}

std::size_t Animator::Find(std::string_view name) const {
    for (std::size_t i = 0; i < _states.size(); ++i) {
        if (_states[i].name == name) return i;
    }
    return kNone;
}

void Animator::Enter(std::size_t state) {
    _current = state;
    _time = 0.0f;
    _nextEvent = 0;
    // Counted even when the same state is entered again, which comparing state indices would miss.
    ++_entries;
    if (!_live) return;
    if (auto* system = GetWorld().FindSystem<AnimationSystem>()) {
        _enteredAt = system->_clock;
        system->SetAdvanced(*this, CurrentHasEvents());
    }
}

// Spends the frame's time across as many loops as it covers. With a 0.5 s loop at 0.4 s and a step
// of 0.25 s, events up to 0.5 s fire, the state rewinds, and the remaining 0.15 s fires events
// from the start up to 0.15 s. A finished state that does not loop comes back to its end each
// time, but its event index is already past them, so nothing fires twice.
void Animator::Advance(float seconds) {
    if (_current == kNone || !(seconds > 0.0f)) return;
    const std::uint64_t pass = _entries;
    float remaining = seconds;
    for (;;) {
        // Copied: a handler may add states and move the list.
        const float duration = _states[_current].duration;
        const bool loop = _states[_current].loop;
        const float end = _time + remaining;
        if (end < duration) {
            _time = end;
            FireUpTo(end, pass);
            return;
        }
        remaining = end - duration;
        _time = duration;
        if (!FireUpTo(duration, pass) || !loop) return;
        _time = 0.0f;
        _nextEvent = 0;
    }
}

// Returns false when a handler entered a state, or left the animator disabled or about to be
// destroyed; the caller must then stop, as its time and index no longer apply.
bool Animator::FireUpTo(float time, std::uint64_t pass) {
    while (_nextEvent < _states[_current].events.size() &&
           _states[_current].events[_nextEvent].time <= time) {
        // Copied, since a handler that adds a state can move or replace the event it came from.
        const std::string name = _states[_current].events[_nextEvent].name;
        // Moved on before the call: a handler that enters a state sets the index to 0, and a later
        // increment would skip that state's first event.
        ++_nextEvent;
        Fire(name);
        if (_entries != pass || !IsActiveAndEnabled() || IsDestroyPending()) return false;
    }
    return true;
}

void Animator::Fire(const std::string& eventName) {
    auto handler = _handlers.find(eventName);
    if (handler == _handlers.end() || !handler->second) {
        // Once per event name: a looping state would repeat it every pass.
        if (std::find(_reportedUnhandled.begin(), _reportedUnhandled.end(), eventName) ==
            _reportedUnhandled.end()) {
            _reportedUnhandled.push_back(eventName);
            Log::Warning("Animator of '" + GetGameObject().Name() + "': no handler for event '" +
                         eventName + "'");
        }
        return;
    }
    // Copied: the handler may replace itself.
    const std::function<void()> call = handler->second;
    // A throwing handler is logged and goes no further, so later events and other animators still
    // get their turn.
    try {
        call();
    } catch (const std::exception& e) {
        Log::Exception("Event '" + eventName + "' of '" + GetGameObject().Name() +
                       "' failed: " + e.what());
    } catch (...) {
        Log::Exception("Event '" + eventName + "' of '" + GetGameObject().Name() + "' failed");
    }
}

}  // namespace engine
