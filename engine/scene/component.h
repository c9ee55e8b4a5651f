#pragma once

#include <type_traits>

#include "engine/routine/routine.h"
#include "engine/scene/component_type.h"
#include "engine/scene/object.h"

namespace engine {

class Collider;
class GameObject;
class Transform;
class World;

// Base of every component. The world calls, on the main thread:
//   Awake      once, when the component is attached to an active object, when
//              its object (made from a template) becomes active, or at the end of
//              the template's construction;
//   OnEnable   after Awake and whenever it becomes active and enabled again;
//   Start      once, before its first Update;
//   Update     every frame while active and enabled; LateUpdate after routines
//              and tweens;
// (a class that overrides none of Start, Update and LateUpdate stays out of
// the frame steps, so passive components cost the frame nothing);
//   OnDisable  when it stops being active and enabled;
//   OnDestroy  at the end of the frame in which it was destroyed.
// and, while active and enabled, between frames:
//   OnApplicationFocus  when the app's window gains or loses the focus;
//   OnApplicationPause  when the app is paused (minimised, or in the
//                       background) or resumed.
class Component : public Object {
public:
    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Inline in game_object.h: asked for every component and collider each frame.
    inline bool IsActiveAndEnabled() const;
    inline bool IsDestroyPending() const;

    template <class T>
    T* GetComponent() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Physics: a collider of this object entered a trigger, or a collider
    // entered this object's trigger.
    virtual void OnTriggerEnter(Collider& /*other*/) {}

    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

    // The class it was made as (GameObject::AddComponent sets it).
    ComponentType Type() const { return _type; }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;

    // Whether T, or a class between it and Component, overrides a frame step.
    // Asked here, where the hooks are accessible: an override that T keeps
    // private or protected makes the name inaccessible, and counts too.
    template <class T>
    static constexpr bool kStepsFrames = !requires {
        requires std::is_same_v<decltype(&T::Start), void (Component::*)()>;
        requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    };

    GameObject* _gameObject = nullptr;
    ComponentType _type = 0;
    bool _enabled = true;
    bool _steps = false;  // set from kStepsFrames when attached
    bool _awoken = false;
    bool _started = false;
    bool _destroyPending = false;
    // Whether OnEnable ran without a matching OnDisable yet.
    bool _enabledNotified = false;
};

// `component` as a T, or null: dynamic_cast by class number.
template <class T>
T* ComponentCast(Component* component) {
    if (component == nullptr) return nullptr;
    if constexpr (std::is_same_v<T, Component>) {
        return component;
    } else if constexpr (std::is_base_of_v<Component, T> && std::is_final_v<T>) {
        return component->Type() == ComponentTypeOf<T>() ? static_cast<T*>(component) : nullptr;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        return detail::IsKindOf<T>(*component, component->Type()) ? static_cast<T*>(component) : nullptr;
    } else {
        return dynamic_cast<T*>(component);  // an interface beside Component
    }
}

}  // namespace engine
