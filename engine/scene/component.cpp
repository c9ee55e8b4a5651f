/*
 * Passes a component's requests on to its game object, and through that to the world and its
 * routine scheduler, so _gameObject must be set before the forwarding calls are used.
 */
#include "engine/scene/component.h"

#include <atomic>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

namespace detail {

ComponentType NextComponentType() {
    // Zero is left for a component not made through AddComponent.
    static std::atomic<ComponentType> next{0};
    return ++next;
}

}  // namespace detail

Transform& Component::GetTransform() const { return _gameObject->GetTransform(); }

World& Component::GetWorld() const { return _gameObject->GetWorld(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before Awake, on an inactive object or once destruction is pending, only the flag changes
    // and no notification goes out.
    if (_awoken && _gameObject->ActiveInHierarchy() && !_destroyPending) {
        GetWorld().NotifyEnabled(*this, enabled);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (!handle) return;
    GetWorld().Routines().Stop(handle);
    handle = {};
}

void Component::StopAllRoutines() { GetWorld().Routines().StopAll(*this); }

}  // namespace engine
