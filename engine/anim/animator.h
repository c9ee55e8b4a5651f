#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"

namespace engine {

// At `time` seconds into a pass of its state, calls the owner's handler of `name`.
struct AnimationEvent {
    float time = 0.0f;
    std::string name;
};

struct AnimatorState {
    std::string name;
    float duration = 1.0f;
    bool loop = false;
    std::vector<AnimationEvent> events;
};

// Plays one named state at a time. States and their events are template
// content; the behaviour that owns the object binds the events to its own
// code by name, so templates need not know the behaviour's type.
//
// Every event fires exactly once per pass of its state: a looping state
// fires again on each loop, and a frame longer than the state runs each pass
// it covers in turn. A handler that plays another state, resets the animator
// or deactivates its object ends the frame's advance there.
class Animator final : public Component {
public:
    static constexpr float kMinLoopDuration = 0.001f;

    // The first state added is the default: the animator starts in it, and
    // returns to it on Reset and when disabled, so pooled objects come back fresh.
    void AddState(AnimatorState state);
    bool HasState(std::string_view name) const { return Find(name) != kNone; }
    // Handlers should belong to components of this object or its parents,
    // which live as long as the animator does.
    void SetEventHandler(std::string eventName, std::function<void()> handler);

    // Starts the state from its beginning, also when it is already playing.
    void Play(std::string_view stateName);
    void Reset();

    // Empty while no state was added.
    const std::string& CurrentStateName() const;
    // How far the current pass has come, 0 to 1; a finished state stays at 1.
    float NormalizedTime() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::size_t Find(std::string_view name) const;
    void Enter(std::size_t state);
    // Only a state with events needs the frame's advance; the time of any
    // other follows from the animation clock, so the many idle animators of
    // a crowd cost nothing a frame.
    bool CurrentHasEvents() const { return _current != kNone && !_states[_current].events.empty(); }
    void Advance(float seconds);
    // False when a handler interrupted the pass that was playing.
    bool FireUpTo(float time, std::uint64_t pass);
    void Fire(const std::string& eventName);

    std::vector<AnimatorState> _states;
    std::unordered_map<std::string, std::function<void()>> _handlers;
    std::vector<std::string> _reportedUnhandled;
    std::size_t _current = kNone;
    float _time = 0.0f;       // into the current pass, while the state has events
    double _enteredAt = 0.0;  // the animation clock when the state was entered or the animator enabled
    bool _live = false;       // enabled: its time runs
    std::size_t _nextEvent = 0;
    // Changes whenever a state is entered, so an advance sees it was interrupted.
    std::uint64_t _entries = 0;
};

}  // namespace engine
