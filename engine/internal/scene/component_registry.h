#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace engine {

// The indices from the root down to `transform`: comparing two of them
// lexicographically gives the scene order of World::ForEachObject.
inline std::vector<int> ScenePath(const Transform& transform) {
    std::vector<int> path;
    for (const Transform* at = &transform; at != nullptr; at = at->Parent()) {
        path.push_back(at->SiblingIndex());
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// Sorts components by their objects' scene order (several on one object keep
// their relative order).
template <class T>
void SortInSceneOrder(std::vector<T*>& components) {
    if (components.size() < 2) return;
    std::vector<std::pair<std::vector<int>, T*>> keyed;
    keyed.reserve(components.size());
    for (T* component : components) keyed.emplace_back(ScenePath(component->GetTransform()), component);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) components[i] = keyed[i].second;
}

// The live components of one kind that the engine looks up every frame, so
// that it need not walk the whole scene for the few it wants. The kind adds
// and removes itself in matching callbacks (OnEnable/OnDisable or
// Awake/OnDestroy); members are in no particular order.
template <class T>
class ComponentRegistry final : public WorldSystem {
public:
    explicit ComponentRegistry(World& /*world*/) {}

    static void Add(T& component) { component.GetWorld().template System<ComponentRegistry>().Insert(component); }
    static void Remove(T& component) {
        if (auto* registry = component.GetWorld().template FindSystem<ComponentRegistry>()) {
            std::erase(registry->_members, &component);
        }
    }

    const std::vector<T*>& Members() const { return _members; }

private:
    void Insert(T& component) {
        if (std::find(_members.begin(), _members.end(), &component) == _members.end()) {
            _members.push_back(&component);
        }
    }

    std::vector<T*> _members;
};

}  // namespace engine
