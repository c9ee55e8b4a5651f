#include "engine/physics/physics_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"

namespace engine {
void PhysicsSystem::Add(Collider& collider) {
    // Colliders of objects made inactive wake late; keep creation order anyway.
    auto at = std::lower_bound(_colliders.begin(), _colliders.end(), &collider,
                               [](const Collider* a, const Collider* b) {
                                   return a->CreationOrder() < b->CreationOrder();
                               });
    if (at != _colliders.end() && *at == &collider) return;
    _colliders.insert(at, &collider);
}

void PhysicsSystem::Remove(Collider& collider) { std::erase(_colliders, &collider); }

void PhysicsSystem::Add(Rigidbody& body) {
    if (std::find(_bodies.begin(), _bodies.end(), &body) == _bodies.end()) _bodies.push_back(&body);
}

void PhysicsSystem::Remove(Rigidbody& body) { std::erase(_bodies, &body); }

std::optional<RaycastHit> PhysicsSystem::Raycast(const glm::vec3& origin,
                                                 const glm::vec3& direction, float maxDistance,
                                                 LayerMask layerMask) const {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return std::nullopt;
    const Ray ray{origin, direction / length};

    std::optional<RaycastHit> nearest;
    for (Collider* collider : _colliders) {
        if (!InLayerMask(collider->Layer(), layerMask) || !collider->IsLive()) continue;
        const float reach = nearest ? nearest->distance : maxDistance;
        const std::optional<float> entry = collider->WorldBounds().RayEntry(ray, reach);
        // Strictly nearer, so that the older of two equally near colliders wins.
        if (entry && (!nearest || *entry < nearest->distance)) {
            nearest = RaycastHit{collider, ray.origin + ray.direction * *entry, *entry};
        }
    }
    return nearest;
}

std::vector<Collider*> PhysicsSystem::OverlapBox(const glm::vec3& center,
                                                 const glm::vec3& halfExtents,
                                                 LayerMask layerMask) const {
    const Bounds box = Bounds::FromCenter(center, glm::abs(halfExtents));
    std::vector<Collider*> found;
    for (Collider* collider : _colliders) {
        if (!InLayerMask(collider->Layer(), layerMask) || !collider->IsLive()) continue;
        if (collider->WorldBounds().Intersects(box)) found.push_back(collider);
    }
    return found;
}

void PhysicsSystem::Tick(FrameStage stage) {
    if (stage == FrameStage::Physics) StepContacts();
}

void PhysicsSystem::FindTouching(std::vector<Contact>& touching) const {
    std::vector<const GameObject*> moving;
    for (const Rigidbody* body : _bodies) {
        if (body->IsActiveAndEnabled() && !body->IsDestroyPending()) {
            moving.push_back(&body->GetGameObject());
        }
    }
    if (moving.empty()) return;
    std::sort(moving.begin(), moving.end());

    struct Entry {
        Collider* collider;
        Bounds bounds;
        bool moving;
    };
    std::vector<Entry> live;
    live.reserve(_colliders.size());
    for (Collider* collider : _colliders) {
        if (!collider->IsLive()) continue;
        const Bounds bounds = collider->WorldBounds();
        // A box with a NaN corner meets nothing, and would break the sort below.
        if (glm::any(glm::isnan(bounds.min)) || glm::any(glm::isnan(bounds.max))) continue;
        const bool isMoving =
            std::binary_search(moving.begin(), moving.end(), &collider->GetGameObject());
        live.push_back({collider, bounds, isMoving});
    }

    // Sort and sweep along the axis the boxes spread most on (the lane runs
    // along z, the row of a test may run along x): only boxes whose ranges on
    // it meet are compared. Each overlapping pair is met once; the sort by
    // key below fixes the order.
    glm::vec3 low(std::numeric_limits<float>::infinity());
    glm::vec3 high(-std::numeric_limits<float>::infinity());
    for (const Entry& entry : live) {
        low = glm::min(low, entry.bounds.min);
        high = glm::max(high, entry.bounds.max);
    }
    const glm::vec3 spread = high - low;
    const int axis = spread.z >= spread.x && spread.z >= spread.y ? 2 : (spread.y > spread.x ? 1 : 0);
    std::sort(live.begin(), live.end(),
              [axis](const Entry& a, const Entry& b) { return a.bounds.min[axis] < b.bounds.min[axis]; });
    for (std::size_t i = 0; i < live.size(); ++i) {
        const Entry& a = live[i];
        for (std::size_t j = i + 1; j < live.size() && live[j].bounds.min[axis] <= a.bounds.max[axis]; ++j) {
            const Entry& b = live[j];
            if (!a.moving && !b.moving) continue;
            if (!a.collider->isTrigger && !b.collider->isTrigger) continue;
            if (&a.collider->GetGameObject() == &b.collider->GetGameObject()) continue;
            if (!a.bounds.Intersects(b.bounds)) continue;
            Collider* first = a.collider;
            Collider* second = b.collider;
            if (second->CreationOrder() < first->CreationOrder()) std::swap(first, second);
            touching.push_back({{first->CreationOrder(), second->CreationOrder()}, first, second});
        }
    }
    std::sort(touching.begin(), touching.end(),
              [](const Contact& a, const Contact& b) { return a.key < b.key; });
}

void PhysicsSystem::StepContacts() {
    std::vector<Contact> touching;
    FindTouching(touching);

    std::vector<Contact> entered;
    std::vector<PairKey> keys;
    keys.reserve(touching.size());
    for (const Contact& contact : touching) {
        keys.push_back(contact.key);
        if (!std::binary_search(_touching.begin(), _touching.end(), contact.key)) {
            entered.push_back(contact);
        }
    }
    _touching = std::move(keys);

    // Contacts are found first and delivered after, so that handlers may move,
    // disable or destroy anything without disturbing the search.
    for (const Contact& contact : entered) {
        Collider* volume = contact.first;
        Collider* visitor = contact.second;
        if (!volume->isTrigger) std::swap(volume, visitor);  // the trigger's side hears first
        if (!volume->IsLive() || !visitor->IsLive()) {
            // An earlier handler this step took one of them out: no entry, and
            // none remembered, so coming back counts as entering.
            std::erase(_touching, contact.key);
            continue;
        }
        Deliver(*volume, *visitor);
        Deliver(*visitor, *volume);
    }
}

void PhysicsSystem::Deliver(Collider& receiver, Collider& other) {
    const auto& owned = receiver.GetGameObject().Components();
    std::vector<Component*> components;
    components.reserve(owned.size());
    for (const auto& component : owned) components.push_back(component.get());

    for (Component* component : components) {
        if (other.IsDestroyPending()) return;
        if (!component->IsActiveAndEnabled() || component->IsDestroyPending()) continue;
        try {
            component->OnTriggerEnter(other);
        } catch (const std::exception& e) {
            Log::Exception("OnTriggerEnter of '" + component->GetGameObject().Name() +
                           "' failed: " + e.what());
        } catch (...) {
            Log::Exception("OnTriggerEnter of '" + component->GetGameObject().Name() + "' failed");
        }
    }
}

}  // namespace engine
