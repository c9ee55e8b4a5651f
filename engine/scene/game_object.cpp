#include "engine/scene/game_object.h"

#include "engine/scene/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : _world(world), _name(std::move(name)) {}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* at = _transform; at != nullptr; at = at->Parent()) {
        if (!at->GetGameObject()._activeSelf) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    const bool before = ActiveInHierarchy();
    _activeSelf = active;
    const bool after = ActiveInHierarchy();
    if (before != after) _world.PropagateActivation(*this, after);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& attached = *component;
    attached._gameObject = this;
    if (auto* transform = dynamic_cast<Transform*>(&attached)) _transform = transform;
    _components.push_back(std::move(component));
    _world.OnAttached(attached);
}

}  // namespace engine
