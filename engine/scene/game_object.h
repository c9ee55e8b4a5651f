#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class World;

// A scene object: a name, an active flag, a physics layer, a transform with
// ordered children, and components. Made and owned by a World.
class GameObject final : public Object {
public:
    // Makes an object in the current world.
    static GameObject& Create(std::string name, Transform* parent = nullptr);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool ActiveSelf() const { return _activeSelf; }
    // Kept up to date by SetActive and re-parenting: queries ask it for every
    // collider and component each frame.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    int Layer() const { return _layer; }
    void SetLayer(int layer) {
        if (layer == _layer) return;
        _layer = layer;
        ++s_layerChanges;
    }
    // Rises with every change of any object's layer, for indices by layer.
    static std::uint64_t LayerChanges() { return s_layerChanges; }

    Transform& GetTransform() const { return *_transform; }
    World& GetWorld() const { return _world; }
    bool IsDestroyPending() const { return _destroyPending; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        component->_type = ComponentTypeOf<T>();
        component->_steps = Component::kStepsFrames<T>;
        T& added = *component;
        Attach(std::move(component));
        return added;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& component : _components) {
            if (component->_destroyPending) continue;
            if (auto* found = ComponentCast<T>(component.get())) return found;
        }
        return nullptr;
    }

    template <class T>
    T& GetOrAddComponent() {
        if (T* found = GetComponent<T>()) return *found;
        return AddComponent<T>();
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : _components) {
            if (component->_destroyPending) continue;
            if (auto* typed = ComponentCast<T>(component.get())) found.push_back(typed);
        }
        return found;
    }

    // This object first, then its descendants depth first in child order.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        auto found = GetComponentsInChildren<T>(includeInactive);
        return found.empty() ? nullptr : found.front();
    }

    template <class T>
    T* GetComponentInParent() const {
        for (Transform* at = _transform; at != nullptr; at = at->Parent()) {
            if (T* found = at->GetGameObject().GetComponent<T>()) return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class World;
    friend class Transform;

    GameObject(World& world, std::string name);

    // Brings the cached flag of this object and its subtree in line with its
    // own and its parent's; a subtree whose root did not change is left alone.
    void RefreshActiveInHierarchy();

    void Attach(std::unique_ptr<Component> component);

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (T* typed : GetComponents<T>()) found.push_back(typed);
        for (Transform* child : _transform->Children()) {
            child->GetGameObject().CollectInChildren(found, includeInactive);
        }
    }

    static inline thread_local std::uint64_t s_layerChanges = 0;

    World& _world;
    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyPending = false;
    int _layer = 0;
    bool _persistent = false;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;  // the transform first
};

bool Component::IsActiveAndEnabled() const { return _enabled && _awoken && _gameObject->ActiveInHierarchy(); }

bool Component::IsDestroyPending() const { return _destroyPending || _gameObject->IsDestroyPending(); }

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace engine
