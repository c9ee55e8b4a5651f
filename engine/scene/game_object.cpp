/*
 * Creates objects, attaches components and keeps the cached active flag of a subtree right,
 * leaving the callbacks to the world.
 */
#include "engine/scene/game_object.h"

#include "engine/scene/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : _world(world), _name(std::move(name)) {}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = _transform->Parent();
    const bool active = _activeSelf && (parent == nullptr || parent->GetGameObject()._activeInHierarchy);
    if (active == _activeInHierarchy) return;
    _activeInHierarchy = active;
    // The early return above prunes the walk: a child with its own flag off stays inactive, so
    // nothing below it is visited.
    for (Transform* child : _transform->Children()) child->GetGameObject().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    const bool before = _activeInHierarchy;
    _activeSelf = active;
    // The whole subtree reads its new state before any callback runs.
    RefreshActiveInHierarchy();
    if (before != _activeInHierarchy) _world.PropagateActivation(*this, _activeInHierarchy);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& attached = *component;
    attached._gameObject = this;
    if (auto* transform = ComponentCast<Transform>(&attached)) _transform = transform;
    _components.push_back(std::move(component));
    // By now the component has its object and is in _components, so code the world runs from here
    // can look it up.
    _world.OnAttached(attached);
}

}  // namespace engine
